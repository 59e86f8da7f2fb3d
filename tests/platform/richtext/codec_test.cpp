// Reader and writer on the corpus: each feature survives read, write, read.
#include "document_dump.h"
#include "platform/richtext/rtf_codec.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <gtest/gtest.h>

using richtext_test::dumpDocument;
using richtext_test::roundTrip;

namespace {

// RAD_SOURCE_DIR must be a string literal, since it is joined to the path at compile time. The
// corpus is then found whatever directory the test runs in.
QString corpusDir()
{
    return QStringLiteral(RAD_SOURCE_DIR "/tests/platform/richtext/corpus");
}

// Uses EXPECT because a gtest ASSERT cannot stand in a function that returns a value. A file that
// does not open is recorded as a failure and the test goes on with empty bytes.
QByteArray corpus(const char *name)
{
    QFile f(corpusDir() + u'/' + QString::fromLatin1(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

QString text(const QTextDocument &doc)
{
    // The raw text keeps U+00A0 and U+2028 as they are, where toPlainText would turn them into a
    // space and a newline. With only U+2029 replaced, a newline in the result means a paragraph
    // end and nothing else.
    QString t = doc.toRawText();
    t.replace(QChar(0x2029), u'\n');
    return t;
}

// The character format of the first fragment that holds `needle`.
QTextCharFormat formatOf(const QTextDocument &doc, const QString &needle)
{
    // The needle must lie within one fragment: text that runs across a change of format is not
    // found. The first match in document order counts, so a needle has to be chosen with the
    // earlier text in mind.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().text().contains(needle)) return it.fragment().charFormat();
    ADD_FAILURE() << "no fragment holds " << needle.toStdString();
    return {};
}

// Searches whole paragraphs, so unlike formatOf it finds text that crosses a change of format. The
// walk enters table cells too. When nothing matches, the failure is recorded and an invalid block
// returned, so the caller's checks still run.
QTextBlock blockOf(const QTextDocument &doc, const QString &needle)
{
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (b.text().contains(needle)) return b;
    ADD_FAILURE() << "no block holds " << needle.toStdString();
    return {};
}

// Rounds to whole twips, so lengths that were turned into pixels by the reader compare exactly
// with the integers of the RTF source. A negative value, as for a hanging indent, keeps its sign.
int twips(qreal px)
{
    return qRound(px * platform::rtf::kTwipsPerPixel);
}

// What every written document must look like to another reader.
void expectPlainRtf(const QByteArray &rtf)
{
    ASSERT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    int depth = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        ASSERT_GT(static_cast<unsigned char>(c), 0) << "NUL at " << i;
        ASSERT_LT(static_cast<unsigned char>(c), 0x80) << "non-ASCII at " << i;
        if (c == '\\') {
            ++i;
            continue;
        }
        if (c == '{') ++depth;
        if (c == '}') {
            // Checked at each closing brace, since a total alone would accept "}{", which also
            // ends at 0.
            ASSERT_GE(--depth, 0) << "unbalanced at " << i;
        }
    }
    EXPECT_EQ(depth, 0);
}

} // namespace

TEST(RtfCorpus, EveryFileSurvivesReadWriteRead)
{
    const QStringList files = QDir(corpusDir()).entryList({"*.rtf"}, QDir::Files);
    // Without a minimum, an empty or misplaced corpus directory would pass with nothing tested.
    ASSERT_GE(files.size(), 8);
    for (const QString &name : files) {
        SCOPED_TRACE(name.toStdString());
        const auto trip = roundTrip(corpus(name.toLatin1().constData()));
        // Compared as std::string so that gtest prints a readable difference.
        EXPECT_EQ(trip.first.toStdString(), trip.second.toStdString());
        expectPlainRtf(trip.written);
        // Writing what was read back gives the same bytes: the writer is stable.
        QTextDocument again;
        platform::rtf::read(trip.written, &again);
        EXPECT_EQ(platform::rtf::write(again), trip.written);
    }
}

TEST(RtfReader, FontsAndSizes)
{
    QTextDocument doc;
    // The result tells whether the bytes were RTF at all: PlainTextIsReadAsText expects false for
    // plain text, which is still put in the document.
    ASSERT_TRUE(platform::rtf::read(corpus("fonts.rtf"), &doc));
    EXPECT_EQ(formatOf(doc, "Arial twelve").fontFamilies().toStringList(), QStringList{"Arial"});
    EXPECT_EQ(formatOf(doc, "Times ten").fontFamilies().toStringList(), QStringList{"Times New Roman"});
    EXPECT_EQ(formatOf(doc, "Times ten").fontPointSize(), 10.0);
    EXPECT_EQ(formatOf(doc, "Courier eight").fontFamilies().toStringList(), QStringList{"Courier New"});
    EXPECT_EQ(formatOf(doc, "spacer").fontPointSize(), 2.0);
    // RTF counts font sizes in half points, so 0.5 is the smallest size above zero it can state.
    EXPECT_EQ(formatOf(doc, "hairline").fontPointSize(), 0.5);
    EXPECT_EQ(formatOf(doc, "big").fontPointSize(), 24.0);
    EXPECT_EQ(formatOf(doc, "default after").fontFamilies().toStringList(), QStringList{"Arial"});
    EXPECT_EQ(formatOf(doc, "default after").fontPointSize(), 12.0);
}

TEST(RtfReader, CharacterFormatting)
{
    QTextDocument doc;
    platform::rtf::read(corpus("charfmt.rtf"), &doc);
    // Each row states all four flags, so an attribute that leaks from a neighbouring run fails as
    // surely as one that is missing.
    struct Case {
        const char *text;
        bool b, i, u, s;
    } cases[] = {
        {"plain", false, false, false, false},    {"bold", true, false, false, false},
        {"italic", false, true, false, false},    {"underline", false, false, true, false},
        {"double", false, false, true, false},    {"struck", false, false, false, true},
        {"all three", true, true, true, false},   {"grouped bold", true, false, false, false},
        {"not bold", false, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const QTextCharFormat f = formatOf(doc, c.text);
        // Compared with a threshold, as a font weight is a number and not a flag; 600 is demi-bold
        // in Qt.
        EXPECT_EQ(f.fontWeight() >= 600, c.b);
        EXPECT_EQ(f.fontItalic(), c.i);
        EXPECT_EQ(f.fontUnderline(), c.u);
        EXPECT_EQ(f.fontStrikeOut(), c.s);
    }
    EXPECT_EQ(formatOf(doc, "red ").foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(formatOf(doc, "green").foreground().color(), QColor(0, 128, 0));
    // The automatic colour must leave the foreground unset, which reads as NoBrush. An explicit
    // black would look the same on white but would no longer follow the default text colour.
    EXPECT_EQ(formatOf(doc, "auto").foreground().style(), Qt::NoBrush);
    EXPECT_EQ(formatOf(doc, "grey back").background().color(), QColor(102, 102, 102));
    EXPECT_EQ(formatOf(doc, "2").verticalAlignment(), QTextCharFormat::AlignSuperScript);
    EXPECT_EQ(formatOf(doc, "red in group").foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(formatOf(doc, "back").foreground().style(), Qt::NoBrush);
}

TEST(RtfReader, ParagraphFormatting)
{
    QTextDocument doc;
    platform::rtf::read(corpus("paragraphs.rtf"), &doc);
    // The mask drops the vertical bits, which share the same flags value.
    EXPECT_EQ(blockOf(doc, "left").blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(blockOf(doc, "right").blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(blockOf(doc, "centre").blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(blockOf(doc, "justified").blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignJustify);
    const QTextBlockFormat hanging = blockOf(doc, "hanging").blockFormat();
    // The left margin holds for the whole paragraph and the indent is added on its first line,
    // which so starts at 720 - 360 = 360 twips while the others start at 720.
    EXPECT_EQ(twips(hanging.leftMargin()), 720);
    EXPECT_EQ(twips(hanging.rightMargin()), 360);
    EXPECT_EQ(twips(hanging.textIndent()), -360);
    const QTextBlockFormat spaced = blockOf(doc, "spaced").blockFormat();
    EXPECT_EQ(twips(spaced.topMargin()), 120);
    EXPECT_EQ(twips(spaced.bottomMargin()), 240);
    const QTextBlockFormat half = blockOf(doc, "one and a half").blockFormat();
    EXPECT_EQ(half.lineHeightType(), QTextBlockFormat::ProportionalHeight);
    // Proportional spacing in RTF counts 240 to a line, so one and a half lines are 360 and 360 /
    // 240 gives 150 per cent.
    EXPECT_DOUBLE_EQ(half.lineHeight(), 150.0);
    // RTF tells these two kinds apart by the sign of \sl, positive for at least and negative for
    // exactly. The height itself must come out positive in both.
    EXPECT_EQ(blockOf(doc, "at least").blockFormat().lineHeightType(), QTextBlockFormat::MinimumHeight);
    EXPECT_EQ(twips(blockOf(doc, "at least").blockFormat().lineHeight()), 300);
    EXPECT_EQ(blockOf(doc, "exactly").blockFormat().lineHeightType(), QTextBlockFormat::FixedHeight);
    EXPECT_EQ(twips(blockOf(doc, "exactly").blockFormat().lineHeight()), 280);
    const auto tabs = blockOf(doc, "a\tb\tc\td").blockFormat().tabPositions();
    ASSERT_EQ(tabs.size(), 4);
    // In order of position, as they stand on the line.
    EXPECT_EQ(twips(tabs[0].position), 1440);
    EXPECT_EQ(tabs[0].type, QTextOption::LeftTab);
    EXPECT_EQ(twips(tabs[1].position), 3600);
    EXPECT_EQ(tabs[1].type, QTextOption::CenterTab);
    EXPECT_EQ(twips(tabs[2].position), 5760);
    EXPECT_EQ(tabs[2].type, QTextOption::RightTab);
    EXPECT_EQ(tabs[3].type, QTextOption::DelimiterTab);
    // A line break inside a paragraph is U+2028 and must not start a new block.
    EXPECT_TRUE(blockOf(doc, "first line").text().contains(QChar(0x2028)));
    // Qt keeps a page break as a property of the block that starts the new page, so the paragraph
    // before the break stays at Auto.
    EXPECT_EQ(blockOf(doc, "before break").blockFormat().pageBreakPolicy(), QTextFormat::PageBreak_Auto);
    EXPECT_EQ(blockOf(doc, "after break").blockFormat().pageBreakPolicy(),
              QTextFormat::PageBreak_AlwaysBefore);
    EXPECT_EQ(blockOf(doc, "own page").blockFormat().pageBreakPolicy(), QTextFormat::PageBreak_AlwaysBefore);
    // Text that ends without a closing \par must still arrive as the last block.
    EXPECT_EQ(doc.lastBlock().text(), "last paragraph without mark");
}

// Paragraphs one after the other, each with its own alignment, margins and
// first format: what a paragraph's start carries (the format typed text there
// takes, and the height of its line) is the format of its first run.
TEST(RtfReader, EveryParagraphKeepsItsOwnFormats)
{
    QTextDocument doc;
    // Heading switches back to \b0\fs20 before its \par, so a reader that took the paragraph's
    // format from its mark would give 10 points and no bold where 14 and bold are expected. After
    // \i0 and the like, the first space ends the control word and the second belongs to the text.
    platform::rtf::read(QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}"
                                   "{\\colortbl ;\\red192\\green0\\blue0;}"
                                   "\\pard\\qc\\b\\fs28 Heading\\b0\\fs20\\par"
                                   "\\pard\\li720 plain \\b bold\\b0\\par"
                                   "\\pard\\qr\\i italic first\\i0  then plain\\par"
                                   "\\pard\\sb240\\cf1 red first\\cf0  then plain\\par"
                                   "\\pard\\fi-360\\li360\\f1 times first\\f0  then plain\\par"
                                   "\\pard\\sa120 plain again\\par"
                                   "\\pard\\qj\\fs24 twelve last}"),
                        &doc);
    struct Case {
        const char *paragraph;
        Qt::Alignment align;
        int li, fi, sb, sa; // twips
        const char *family; // of the paragraph's start
        qreal size;         // points
        bool bold, italic;
        QColor colour; // invalid: none
    } cases[] = {
        {"Heading", Qt::AlignHCenter, 0, 0, 0, 0, "Arial", 14, true, false, {}},
        {"plain bold", Qt::AlignLeft, 720, 0, 0, 0, "Arial", 10, false, false, {}},
        {"italic first then plain", Qt::AlignRight, 0, 0, 0, 0, "Arial", 10, false, true, {}},
        {"red first then plain", Qt::AlignLeft, 0, 0, 240, 0, "Arial", 10, false, false, QColor(192, 0, 0)},
        {"times first then plain", Qt::AlignLeft, 360, -360, 0, 0, "Times New Roman", 10, false, false, {}},
        {"plain again", Qt::AlignLeft, 0, 0, 0, 120, "Arial", 10, false, false, {}},
        {"twelve last", Qt::AlignJustify, 0, 0, 0, 0, "Arial", 12, false, false, {}},
    };
    // Six \par words end six paragraphs, and the text after the last one makes the seventh.
    ASSERT_EQ(doc.blockCount(), 7);
    QTextBlock b = doc.begin();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.paragraph);
        // Fatal, because the blocks are walked in step with the table: one paragraph too many or
        // too few would set every later row against the wrong block.
        ASSERT_EQ(b.text(), c.paragraph);
        const QTextBlockFormat bf = b.blockFormat();
        EXPECT_EQ(bf.alignment() & Qt::AlignHorizontal_Mask, c.align);
        EXPECT_EQ(twips(bf.leftMargin()), c.li);
        EXPECT_EQ(twips(bf.textIndent()), c.fi);
        EXPECT_EQ(twips(bf.topMargin()), c.sb);
        EXPECT_EQ(twips(bf.bottomMargin()), c.sa);
        // The block's own character format is stored apart from its fragments, so it can be wrong
        // while each run looks right.
        const QTextCharFormat start = b.charFormat();
        EXPECT_EQ(start.fontFamilies().toStringList(), QStringList{c.family});
        EXPECT_EQ(start.fontPointSize(), c.size);
        EXPECT_EQ(start.fontWeight() >= 600, c.bold);
        EXPECT_EQ(start.fontItalic(), c.italic);
        if (c.colour.isValid())
            EXPECT_EQ(start.foreground().color(), c.colour);
        else
            EXPECT_EQ(start.foreground().style(), Qt::NoBrush);
        b = b.next();
    }
    // The runs after each paragraph's first keep theirs.
    EXPECT_EQ(formatOf(doc, "bold").fontWeight(), QFont::Bold);
    // The trailing space matters: this is the run before the bold word, and it must not have taken
    // on the bold that follows it.
    EXPECT_EQ(formatOf(doc, "plain ").fontWeight(), QFont::Normal);
    for (const char *rest : {" then plain", "plain again"}) {
        SCOPED_TRACE(rest);
        const QTextCharFormat f = formatOf(doc, rest);
        EXPECT_EQ(f.fontFamilies().toStringList(), QStringList{"Arial"});
        EXPECT_EQ(f.fontPointSize(), 10.0);
        EXPECT_FALSE(f.fontItalic());
        EXPECT_EQ(f.foreground().style(), Qt::NoBrush);
    }
    EXPECT_EQ(formatOf(doc, "times first").fontFamilies().toStringList(), QStringList{"Times New Roman"});
    EXPECT_EQ(formatOf(doc, "red first").foreground().color(), QColor(192, 0, 0));
}

TEST(RtfReader, BulletsAndNumbering)
{
    QTextDocument doc;
    platform::rtf::read(corpus("bullets.rtf"), &doc);
    const QTextBlock first = blockOf(doc, "first bullet");
    // Fatal here and below, since the list is dereferenced next.
    ASSERT_NE(first.textList(), nullptr);
    EXPECT_EQ(first.textList()->format().style(), QTextListFormat::ListDisc);
    EXPECT_EQ(first.text(), "first bullet"); // the fallback marker text is not doubled
    // The same list object, not merely an equal format: neighbouring bullets must join one list.
    EXPECT_EQ(blockOf(doc, "second bullet").textList(), first.textList());
    const QTextBlock numbered = blockOf(doc, "numbered two");
    ASSERT_NE(numbered.textList(), nullptr);
    EXPECT_EQ(numbered.textList()->format().style(), QTextListFormat::ListDecimal);
    // itemNumber counts from 0, so 1 is the second item.
    EXPECT_EQ(numbered.textList()->itemNumber(numbered), 1);
    EXPECT_EQ(blockOf(doc, "no bullet").textList(), nullptr);
    EXPECT_NE(blockOf(doc, "word list item").textList(), nullptr);
    EXPECT_EQ(blockOf(doc, "word list item").text(), "word list item");
}

TEST(RtfReader, Tables)
{
    QTextDocument doc;
    platform::rtf::read(corpus("table.rtf"), &doc);
    // Gathers the tables in document order. Each cell brings up its table again, so a table
    // already in the list is passed over.
    QList<QTextTable *> tables;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (QTextTable *t = QTextCursor(b).currentTable(); t && !tables.contains(t)) tables.append(t);
    ASSERT_EQ(tables.size(), 2);
    QTextTable *built = tables[0];
    EXPECT_EQ(built->rows(), 2);
    EXPECT_EQ(built->columns(), 3);
    EXPECT_EQ(built->format().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(built->format().border(), 0);
    const auto widths = built->format().columnWidthConstraints();
    ASSERT_EQ(widths.size(), 3);
    // Column widths are held as pixel lengths and so go through twips like the margins.
    for (const QTextLength &w : widths)
        EXPECT_EQ(twips(w.rawValue()), 1600);
    EXPECT_EQ(twips(built->format().leftMargin()), 36);
    EXPECT_EQ(twips(built->format().cellPadding()), 108);

    QTextTable *findings = tables[1];
    EXPECT_EQ(findings->rows(), 2);
    EXPECT_EQ(findings->columns(), 2);
    EXPECT_EQ(findings->format().border(), 1.0) << "a hairline shows as one pixel";
    // \brdrw10 is 10 twips, half a point. The 1.0 used for display must not replace that width
    // when the document is written.
    EXPECT_TRUE(platform::rtf::write(doc).contains("\\clbrdrt\\brdrs\\brdrw10")) << "and is written as read";
    const QTextTableCell cell = findings->cellAt(0, 1);
    QTextCursor c = cell.firstCursorPosition();
    c.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
    // selectedText gives U+2029 between paragraphs, which shows that the cell holds two blocks and
    // not one with a line break.
    EXPECT_EQ(c.selectedText(), QStringLiteral("Finding\u2029second line"));
    // The cursor stands at the end of the selection, in "second line", so the block before it is
    // "Finding".
    EXPECT_EQ(c.block().previous().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_TRUE(formatOf(doc, "Exam").fontWeight() >= 600);
    EXPECT_EQ(findings->cellAt(1, 0).firstCursorPosition().block().text(), "Chest");
    // The formats of the cells must end with the table and not pass to the paragraph after it.
    EXPECT_EQ(blockOf(doc, "after the table").blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignLeft);
    EXPECT_EQ(QTextCursor(blockOf(doc, "after the table")).currentTable(), nullptr);
}

TEST(RtfReader, EscapesAndUnicode)
{
    QTextDocument doc;
    platform::rtf::read(corpus("escapes.rtf"), &doc);
    const QString expected =
        QStringLiteral("Jos\u00e9 Pe\u00f1a \u20ac 5 \u20ac \uf0f0 \u4f60\n"
                       "two \u2014 skipped\u2122none\n"
                       "slash \\ braces { } tilde a\u00a0b \u2014\u2013\u2022\u2018\u2019\u201c\u201d\n"
                       "surrogates \U0001F600 end");
    EXPECT_EQ(text(doc).toStdString(), expected.toStdString());
}

TEST(RtfReader, SkipsDestinationsAndUnknownWords)
{
    QTextDocument doc;
    platform::rtf::read(corpus("destinations.rtf"), &doc);
    // The newline at the end stands for the empty block that a final \par leaves after it.
    EXPECT_EQ(text(doc), "shown text field result done\n");
}

TEST(RtfReader, HiddenTextCapitalsAndNestedTablesOfAWordProcessor)
{
    QTextDocument doc;
    platform::rtf::read(corpus("wordprocessor.rtf"), &doc);
    const QString all = text(doc);
    // Hidden text is not shown, so it is not printed either; a hidden
    // paragraph mark joins its paragraph to the next.
    EXPECT_FALSE(all.contains("dictated")) << all.toStdString();
    EXPECT_FALSE(all.contains("radiologist hid")) << all.toStdString();
    EXPECT_TRUE(all.contains("IMPRESSION: no acute findings.\n")) << all.toStdString();
    // The next block follows at once, so the hidden paragraph leaves no empty line in its place.
    EXPECT_EQ(blockOf(doc, "capital letters").next().text(), "Before the table");
    EXPECT_EQ(blockOf(doc, "After the table").text(), "After the table joined to the line above.");

    EXPECT_EQ(formatOf(doc, "capital letters").fontCapitalization(), QFont::AllUppercase);
    EXPECT_EQ(formatOf(doc, "small capitals").fontCapitalization(), QFont::SmallCaps);
    EXPECT_EQ(formatOf(doc, "on").fontCapitalization(), QFont::AllUppercase);
    // MixedCase is the normal state: the capitals have been switched off again.
    EXPECT_EQ(formatOf(doc, " and off").fontCapitalization(), QFont::MixedCase);
    // The text keeps its own case; capitals are how it is shown.
    EXPECT_TRUE(all.contains("capital letters and small capitals"));
    const QByteArray written = platform::rtf::write(doc);
    // The space after the word keeps \caps0 from matching. \scaps cannot satisfy this check
    // either, since its backslash stands before the s.
    EXPECT_TRUE(written.contains("\\caps ")) << written.constData();
    EXPECT_TRUE(written.contains("\\scaps ")) << written.constData();

    // The nested table is read into its cell once; its plain fallback is not
    // read a second time.
    EXPECT_EQ(all.count("Inner one"), 1) << all.toStdString();
    EXPECT_EQ(all.count("Inner two"), 1) << all.toStdString();
    QTextTable *table = QTextCursor(blockOf(doc, "Outer two")).currentTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->columns(), 2);
    // The current table in the inner text is the outer one: the nested table's text is laid into
    // the cell and no QTextTable is made for it.
    EXPECT_EQ(QTextCursor(blockOf(doc, "Inner one")).currentTable(), table);
}

TEST(RtfReader, ControlWordsAreCaseSensitive)
{
    QTextDocument doc;
    platform::rtf::read(corpus("casetrap.rtf"), &doc);
    const QTextCharFormat rule = formatOf(doc, "____________");
    EXPECT_TRUE(rule.fontUnderline());
    EXPECT_FALSE(rule.fontWeight() >= 600) << "\\B must not read as \\b";
    EXPECT_TRUE(formatOf(doc, "INSTITUTION").fontWeight() >= 600);
    EXPECT_EQ(formatOf(doc, "INSTITUTION").fontPointSize(), 12.0);
    EXPECT_EQ(blockOf(doc, "INSTITUTION").blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
    QTextDocument upper;
    // None of these words is known in capitals, so each is skipped along with the space that ends
    // it. No paragraph starts at \Par or \PAR, and x and y end up side by side.
    platform::rtf::read(QByteArray("{\\rtf1 \\I\\UL\\Par x\\PAR y}"), &upper);
    EXPECT_EQ(text(upper), "xy");
    EXPECT_FALSE(formatOf(upper, "x").fontItalic());
}

TEST(RtfReader, CodePagesOfFonts)
{
    QTextDocument doc;
    // \ansicpg1252 by default; \'80 is the euro sign there, not a C1 control.
    platform::rtf::read(QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\'80\\'93q\\'94}"), &doc);
    EXPECT_EQ(text(doc), QStringLiteral("\u20ac\u201cq\u201d"));
    // Which code pages QStringDecoder offers depends on how Qt was built, so this part runs only
    // where 1251 is there.
    if (QStringDecoder("windows-1251").isValid()) {
        platform::rtf::read(QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset204 Arial;}}\\f0 \\'cf\\'f0}"),
                            &doc);
        // \fcharset204 is the Russian character set, code page 1251, where CF is U+041F and F0 is
        // U+0440. The font's character set has to win over the document's default, under which the
        // same bytes would be Latin letters. The text of the first read is gone, as each read
        // replaces the content.
        EXPECT_EQ(text(doc), QStringLiteral("\u041f\u0440"));
    }
}

TEST(RtfWriter, WritesNonAsciiAndSpecialCharactersReadably)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    const QString sample = QStringLiteral("Pe\u00f1a {x} \\ \u20ac \u4f60 \U0001F600\ttab\u2028line");
    c.insertText(sample);
    const QByteArray rtf = platform::rtf::write(doc);
    expectPlainRtf(rtf);
    EXPECT_TRUE(rtf.contains("Pe\\'f1a \\{x\\} \\\\ \\'80 \\u20320?"));
    QTextDocument back;
    platform::rtf::read(rtf, &back);
    // Raw text, so that U+2028 is compared as itself and not as a newline.
    EXPECT_EQ(back.toRawText(), sample);
}

TEST(RtfEscape, MakesNamesSafeToSplice)
{
    // A space closes \tab and \par, or the b and c that follow would be read as part of the word.
    // The pair \r\n counts as one break, so it gives a single \par.
    struct Case {
        const char *name;
        QString in;
        QString out;
    } cases[] = {
        {"plain", "SANTOS, JUAN", "SANTOS, JUAN"},
        {"braces and slash", "A{B}C\\D", "A\\{B\\}C\\\\D"},
        {"latin", QStringLiteral("PE\u00d1A"), "PE\\'d1A"},
        {"outside 1252", QStringLiteral("\u4f60"), "\\u20320?"},
        {"tab and break", "a\tb\r\nc", "a\\tab b\\par c"},
        {"control dropped", QStringLiteral("a\u0001b"), "ab"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(platform::rtf::escape(c.in), c.out) << c.name;

    // A composer splices a name into a frame: the name reads back unchanged.
    const QString name = QStringLiteral("O'BRIEN {JR} \\ PE\u00d1A \u674e");
    // The name holds each kind of character that needs care: braces and a backslash, a letter
    // within code page 1252 and one outside it. Left unescaped, its braces would open and close a
    // group and vanish from the text.
    const QString rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}"
                        "\\pard\\b NAME\\b0 \\tab : " +
                        platform::rtf::escape(name) + "\\par }";
    QTextDocument doc;
    platform::rtf::read(rtf, &doc);
    // Only the first block is compared, because the closing \par leaves an empty one behind it.
    EXPECT_EQ(doc.begin().text(), "NAME\t: " + name);
}

TEST(RtfCodec, SelectionAndInsertion)
{
    QTextDocument doc;
    platform::rtf::read(corpus("charfmt.rtf"), &doc);
    QTextCursor c(&doc);
    // Six characters into the paragraph, past "plain ", and four more select the word. The
    // assertion below catches a corpus file whose text has shifted.
    c.setPosition(blockOf(doc, "bold").position() + 6);
    c.setPosition(c.position() + 4, QTextCursor::KeepAnchor);
    ASSERT_EQ(c.selectedText(), "bold");
    const QByteArray piece = platform::rtf::writeSelection(c);
    QTextDocument target;
    QTextCursor t(&target);
    t.insertText("[]");
    t.setPosition(1);
    ASSERT_TRUE(platform::rtf::insert(piece, t));
    // A piece goes in within the line: no paragraph break may come along with it, and the brackets
    // must stay on either side.
    EXPECT_EQ(target.toPlainText(), "[bold]");
    EXPECT_TRUE(formatOf(target, "bold").fontWeight() >= 600);

    // A composed table spliced at the caret keeps the text around it.
    QTextDocument box;
    platform::rtf::read(QByteArray("{\\rtf1 before after}"), &box);
    QTextCursor at(&box);
    // Position 7 is just after "before ", in the middle of the paragraph.
    at.setPosition(7);
    // \cellx gives right edges measured from the margin, with the row starting at \trleft36, so
    // the cells are 1636 - 36 = 1600 and 3236 - 1636 = 1600 twips wide.
    platform::rtf::insert(QByteArray("{\\rtf1 \\par \\trowd\\trgaph108\\trleft36\\cellx1636\\cellx3236\\pard"
                                     "\\intbl \\cell \\cell\\row\r\n\\pard\r\n\\par\r\n}"),
                          at);
    // The leading \par puts a break at position 7, so the new paragraph starts at 8 and position 9
    // falls inside the table.
    EXPECT_NE(QTextCursor(box.findBlock(9)).currentTable(), nullptr);
    EXPECT_TRUE(box.toPlainText().startsWith("before "));
    EXPECT_TRUE(box.toPlainText().endsWith("after"));
}

TEST(RtfReader, PlainTextIsReadAsText)
{
    QTextDocument doc;
    // False means the input was not RTF, not that nothing was read: the text is in the document
    // all the same.
    EXPECT_FALSE(platform::rtf::read(QByteArray("just text\nsecond"), &doc));
    EXPECT_EQ(doc.toPlainText(), "just text\nsecond");
    EXPECT_FALSE(platform::rtf::read(QByteArray("caf\xe9"), &doc)); // not UTF-8: code page 1252
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("caf\u00e9"));
}

TEST(RtfReader, MergedCellsAndRowsOfDifferentCells)
{
    QTextDocument doc;
    platform::rtf::read(corpus("merged.rtf"), &doc);
    QTextTable *table = QTextCursor(blockOf(doc, "wide")).currentTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 4);
    EXPECT_EQ(table->columns(), 3);
    // cellAt takes grid positions, and a position covered by a merged cell yields that cell. The
    // columns below are therefore counted on the grid, not by the cells a row has.
    auto textAt = [&](int r, int c) { return table->cellAt(r, c).firstCursorPosition().block().text(); };
    EXPECT_EQ(table->cellAt(0, 0).columnSpan(), 2) << "\\clmgf with \\clmrg";
    // "c" is the second cell of its row but stands in grid column 2, since the first covers
    // columns 0 and 1.
    EXPECT_EQ(textAt(0, 2), "c");
    EXPECT_EQ(textAt(1, 1), "b");
    EXPECT_EQ(table->cellAt(1, 0).format().background().color(), QColor(217, 217, 217)) << "\\clcbpat";
    EXPECT_EQ(table->cellAt(1, 1).format().background().style(), Qt::NoBrush);
    EXPECT_EQ(table->cellAt(2, 0).rowSpan(), 2) << "\\clvmgf with \\clvmrg";
    EXPECT_EQ(textAt(2, 0), "tall");
    // No merge word is needed for this: the grid takes its columns from the cell edges of all
    // rows, so a cell that reaches past an edge set by another row spans both columns.
    EXPECT_EQ(table->cellAt(2, 1).columnSpan(), 2) << "one wide cell in a row of narrower ones";
    EXPECT_EQ(textAt(2, 1), "x");
    // Column 0 of this row is still covered by "tall", so the row's own text starts at column 1.
    EXPECT_EQ(textAt(3, 1), "y");
    EXPECT_EQ(textAt(3, 2), "z");
    const auto widths = table->format().columnWidthConstraints();
    // Three widths for the three grid columns, although some rows have fewer cells.
    ASSERT_EQ(widths.size(), 3);
    EXPECT_EQ(twips(widths[0].rawValue()), 2000);
    EXPECT_EQ(twips(widths[2].rawValue()), 2000);
}
