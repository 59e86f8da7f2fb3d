// The rich-text box as the result windows use it: document and selection
// properties, formatting with Null for mixed selections, find, lines, files,
// the clipboard (its events as a window's control: richtextbox_form_test.cpp).
#include "metafile_bytes.h"
#include "platform/richtext/richtext_render.h"
#include "platform/richtext/richtextbox.h"
#include "platform/richtext/rtf_codec.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextTable>
#include <QUrl>
#include <QtEndian>
#include <gtest/gtest.h>

using platform::RichTextBox;
using richtext_test::placeableMetafile;
using richtext_test::put16;
using richtext_test::put32;

namespace {

// Works the rich-text box directly, for the most part without showing it, and checks it through
// its properties, its Qt document and the RTF it writes. A typical test loads text, selects by
// start and length, applies a setting and reads it back; several load TextRTF() into a second box
// to show that the content survives. Positions count characters of Text(), with a paragraph break
// as one. This sample has three paragraphs: left-aligned 10 point Arial with one bold word,
// centred 12 point Courier New, and a last one without a closing \par, so its text ends without a
// newline.
const QString kSample = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Courier "
                                       "New;}}\\pard\\fs20 plain \\b bold\\b0  tail\\par"
                                       "\\pard\\qc\\f1\\fs24 centred line\\par\\pard end}");

// sendEvent delivers at once, so the box has handled both events on return, and neither focus nor
// a shown window is needed. The character to type must come in text; the key code alone does not
// supply it.
void press(QWidget *w, int key, const QString &text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent down(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &up);
}

// The start goes first because the length is counted from it.
void select(RichTextBox &box, int start, int length)
{
    box.SetSelStart(start);
    box.SetSelLength(length);
}

} // namespace

TEST(RichTextBox, DocumentAndSelection)
{
    RichTextBox box;
    box.SetTextRTF(kSample);
    EXPECT_EQ(box.Text(), "plain bold tail\ncentred line\nend");
    EXPECT_EQ(box.SelStart(), 0) << "setting the RTF puts the caret at the start";
    EXPECT_EQ(box.TextLength(), box.Text().size());

    // "plain " takes positions 0 to 5, so the bold word is 6 to 9.
    select(box, 6, 4);
    EXPECT_EQ(box.SelText(), "bold");
    EXPECT_EQ(box.SelLength(), 4);
    box.SetSelText("BOLD\r\nNEW");
    EXPECT_EQ(box.Text(), "plain BOLD\nNEW tail\ncentred line\nend");
    // 6 + 4 for BOLD + 1 for the break + 3 for NEW = 14; the \r\n counts as one character.
    EXPECT_EQ(box.SelStart(), 14) << "the caret follows the inserted text";
    EXPECT_EQ(box.SelLength(), 0);

    // Whole-document RTF survives the box.
    RichTextBox other;
    other.SetTextRTF(box.TextRTF());
    EXPECT_EQ(other.Text(), box.Text());
    // Comparing the RTF itself also covers formatting, which equal text would not show.
    EXPECT_EQ(other.TextRTF(), box.TextRTF());

    // An empty document (a site without a logo) empties the box.
    RichTextBox logo;
    // Filled first, so that the empty result comes from the empty RTF and not from a new box.
    logo.SetTextRTF(box.TextRTF());
    logo.SetTextRTF("");
    EXPECT_EQ(logo.Text(), "");
    EXPECT_EQ(logo.TextLength(), 0);
    EXPECT_EQ(logo.formatRange(0, -1, QRect(0, 0, 9000, 9000), nullptr), 0);

    // Unescaped names spliced into RTF by a composer keep their letters.
    box.SetTextRTF(QStringLiteral("{\\rtf1 NAME: PE\u00d1A \u674e\\par}"));
    EXPECT_EQ(box.Text(), QStringLiteral("NAME: PE\u00d1A \u674e\n"));
}

TEST(RichTextBox, CharacterFormattingReadsNullWhenMixed)
{
    RichTextBox box;
    box.SetTextRTF(kSample);
    select(box, 6, 4); // "bold"
    EXPECT_EQ(box.SelBold(), true);
    select(box, 0, 10); // "plain bold"
    // nullopt stands for Null: the range holds both plain and bold characters. Italic is off
    // throughout, so it still reads as a definite false.
    EXPECT_EQ(box.SelBold(), std::nullopt);
    EXPECT_EQ(box.SelItalic(), false);
    EXPECT_EQ(box.SelFontName(), QString("Arial"));
    // \fs counts half points, so \fs20 reads as 10.
    EXPECT_EQ(box.SelFontSize(), 10.0);
    // The first paragraph and its break take 16 characters, so the last four selected are "cent"
    // in 12 point Courier New.
    select(box, 0, 20); // across into the Courier line
    EXPECT_EQ(box.SelFontName(), std::nullopt);
    EXPECT_EQ(box.SelFontSize(), std::nullopt);

    // A setter covers the whole selection, so properties that read Null before now have one value.
    box.SetSelBold(true);
    box.SetSelItalic(true);
    box.SetSelUnderline(true);
    box.SetSelStrikeThru(true);
    box.SetSelColor(QColor(200, 0, 0));
    box.SetSelFontName("Times New Roman");
    box.SetSelFontSize(8.5);
    EXPECT_EQ(box.SelBold(), true);
    EXPECT_EQ(box.SelItalic(), true);
    EXPECT_EQ(box.SelUnderline(), true);
    EXPECT_EQ(box.SelStrikeThru(), true);
    EXPECT_EQ(box.SelColor(), QColor(200, 0, 0));
    EXPECT_EQ(box.SelFontName(), QString("Times New Roman"));
    EXPECT_EQ(box.SelFontSize(), 8.5);

    // With no selection the setting applies to what is typed next.
    box.SetSelStart(box.TextLength());
    box.SetSelBold(false);
    // Italic is the telling half: the text before the caret is not italic, so a true below can
    // only come from this setting.
    box.SetSelItalic(true);
    press(&box, Qt::Key_Z, "z");
    select(box, box.TextLength() - 1, 1);
    EXPECT_EQ(box.SelText(), "z");
    EXPECT_EQ(box.SelBold(), false);
    EXPECT_EQ(box.SelItalic(), true);
}

TEST(RichTextBox, ParagraphFormatting)
{
    RichTextBox box;
    box.SetTextRTF(kSample);
    box.SetSelStart(0);
    EXPECT_EQ(box.SelAlignment(), 0);
    select(box, 0, 20);
    EXPECT_EQ(box.SelAlignment(), std::nullopt) << "left and centred paragraphs";
    box.SetSelAlignment(RichTextBox::AlignRight);
    // The plain numbers pin the values behind the names: 1 for right and 3 for justified.
    EXPECT_EQ(box.SelAlignment(), 1);
    box.SetSelAlignment(RichTextBox::AlignJustify);
    EXPECT_EQ(box.SelAlignment(), 3);

    box.SetSelIndent(720);
    box.SetSelHangingIndent(360);
    box.SetSelRightIndent(200);
    EXPECT_EQ(box.SelIndent(), 720);
    EXPECT_EQ(box.SelHangingIndent(), 360);
    EXPECT_EQ(box.SelRightIndent(), 200);
    const QTextBlockFormat f = box.document()->begin().blockFormat();
    // Qt keeps margins in pixels, at 15 twips each here. 720 + 360 = 1080 for the further lines,
    // and a text indent of -360 brings the first line back to 720.
    EXPECT_EQ(qRound(f.leftMargin() * 15), 1080) << "further lines stand at indent + hanging";
    EXPECT_EQ(qRound(f.textIndent() * 15), -360);
    // The left margin has to move along to 1440 + 360 = 1800, or the hanging indent would read
    // differently.
    box.SetSelIndent(1440);
    EXPECT_EQ(box.SelHangingIndent(), 360) << "moving the indent keeps the hanging indent";

    // The count comes first to make the slots that SetSelTabs then fills by index.
    box.SetSelTabCount(2);
    box.SetSelTabs(0, 1440);
    box.SetSelTabs(1, 4320);
    EXPECT_EQ(box.SelTabCount(), 2);
    EXPECT_EQ(box.SelTabs(0), 1440);
    EXPECT_EQ(box.SelTabs(1), 4320);

    EXPECT_EQ(box.SelBullet(), false);
    // The selection still spans 0 to 20, so the first two paragraphs get bullets and the last does
    // not.
    box.SetSelBullet(true);
    EXPECT_EQ(box.SelBullet(), true);
    select(box, 0, box.TextLength());
    EXPECT_EQ(box.SelBullet(), std::nullopt) << "the last paragraph has none";
    // Touches the first paragraph only; the second keeps its bullet.
    select(box, 0, 3);
    box.SetSelBullet(false);
    EXPECT_EQ(box.SelBullet(), false);

    // What was set survives the RTF.
    RichTextBox copy;
    copy.SetTextRTF(box.TextRTF());
    select(copy, 0, 20);
    EXPECT_EQ(copy.SelAlignment(), 3);
    // One value for both paragraphs, though only the second still has a bullet: the bullet must
    // not shift the indent.
    EXPECT_EQ(copy.SelIndent(), 1440);
    EXPECT_EQ(copy.SelTabs(1), 4320);
}

TEST(RichTextBox, FindAndLines)
{
    RichTextBox box;
    box.SetText("Liver normal.\nKidneys normal. NORMAL spleen.\nabnormal");
    // The second line starts at 14 and the third at 45. An end of -1 searches to the end of the
    // text; any other end is exclusive, so "normal" at 6 to 11 is found with an end of 12. A start
    // of 31 is already past the N of NORMAL at 30, which leaves only "abnormal", with its match at
    // 47.
    struct Case {
        const char *name;
        const char *text;
        int start, end, options, expected;
    } cases[] = {
        {"first", "normal", 0, -1, 0, 6},
        {"from a start", "normal", 7, -1, 0, 22},
        {"at the start itself", "normal", 6, -1, 0, 6},
        {"ending exactly at the end", "normal", 0, 12, 0, 6},
        {"match case skips upper", "NORMAL", 0, -1, RichTextBox::FindMatchCase, 30},
        {"whole word skips abnormal", "normal", 31, -1, RichTextBox::FindWholeWord, -1},
        {"inside a word without whole word", "normal", 31, -1, 0, 47},
        {"beyond the end", "spleen", 0, 20, 0, -1},
        {"missing", "liverx", 0, -1, 0, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(box.Find(c.text, c.start, c.end, c.options), c.expected) << c.name;

    box.SetSelStart(0);
    // The position is returned but the selection stays as it was; the same search without the flag
    // selects the word.
    EXPECT_EQ(box.Find("spleen", 0, -1, RichTextBox::FindNoHighlight), 37);
    EXPECT_EQ(box.SelLength(), 0);
    EXPECT_EQ(box.Find("spleen"), 37);
    EXPECT_EQ(box.SelText(), "spleen");

    box.resize(600, 300);
    box.show(); // the box lays out at its width once shown
    EXPECT_EQ(box.GetLineFromChar(0), 0);
    // Position 14 is the K of "Kidneys", the first character after the break.
    EXPECT_EQ(box.GetLineFromChar(14), 1);
    EXPECT_EQ(box.GetLineFromChar(box.TextLength()), 2);
    // This is a single paragraph, so a line number above 3 can only come from wrapping.
    box.SetText(QString("word ").repeated(200)); // wraps at the box's width
    EXPECT_GT(box.GetLineFromChar(box.TextLength()), 3);
}

TEST(RichTextBox, SelRtfAndTheComposedTableSplice)
{
    RichTextBox box;
    box.SetTextRTF(kSample);
    select(box, 6, 4);
    // Carries the formatting along with the text, which is why the copy at the end of the document
    // is bold too.
    const QString piece = box.SelRTF();
    box.SetSelStart(box.TextLength());
    box.SetSelRTF(piece);
    EXPECT_TRUE(box.Text().endsWith("endbold"));
    select(box, box.TextLength() - 4, 4);
    EXPECT_EQ(box.SelBold(), true);

    // The table builder's splice: a placeholder character at the caret, then
    // its escape in the whole RTF replaced by the table's RTF.
    box.SetTextRTF(QStringLiteral("{\\rtf1 before after}"));
    // "before " is 7 characters long, so the caret stands just in front of "after".
    box.SetSelStart(7);
    box.SetSelText(QStringLiteral("\u20ac"));
    QString rtf = box.TextRTF();
    // The euro sign is byte 80 in Windows-1252, hence this escape. It must occur exactly once,
    // since replace() below changes each occurrence.
    ASSERT_EQ(rtf.count("\\'80"), 1);
    // The leading \par closes the "before" paragraph. The second row has no \trowd of its own and
    // takes over the cells defined for the first, giving 2 by 2.
    rtf.replace(
        "\\'80",
        "\\par \\trowd\\trqc\\trgaph108\\trleft36\\cellx1636\\cellx3236\\pard\\intbl \\cell \\cell\\row\r\n"
        "\\intbl \\cell \\cell\\row\r\n\\pard\r\n\\par\r\n");
    box.SetTextRTF(rtf);
    QTextTable *table = nullptr;
    // currentTable() is null outside a table, so the walk stops at the first block inside one.
    for (QTextBlock b = box.document()->begin(); b.isValid() && !table; b = b.next())
        table = QTextCursor(b).currentTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 2);
    EXPECT_TRUE(box.Text().startsWith("before "));
    EXPECT_TRUE(box.Text().endsWith("after"));
}

TEST(RichTextBox, FilesPicturesAndClipboard)
{
    QTemporaryDir dir;
    RichTextBox box;
    box.SetTextRTF(kSample);
    // The uneven 8 by 4 size makes the picture recognisable by \picw8\pich4 further down.
    QImage picture(8, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString png = dir.filePath("pic.png");
    ASSERT_TRUE(picture.save(png));
    box.SetSelStart(5);
    EXPECT_TRUE(box.insertPictureFromFile(png));
    EXPECT_FALSE(box.insertPictureFromFile(dir.filePath("missing.png")));
    EXPECT_FALSE(box.insertObjectFromFile(dir.filePath("missing.doc")));

    const QString rtfPath = dir.filePath("result.rtf");
    box.SaveFile(rtfPath);
    RichTextBox loaded;
    ASSERT_TRUE(loaded.LoadFile(rtfPath));
    // Equal RTF means the picture came through the file along with the text.
    EXPECT_EQ(loaded.TextRTF(), box.TextRTF());
    EXPECT_TRUE(loaded.TextRTF().contains("\\pngblip"));

    const QString txtPath = dir.filePath("result.txt");
    box.SetText(QStringLiteral("Pe\u00f1a\nline two"));
    box.SaveFile(txtPath, RichTextBox::TextFile);
    QFile txt(txtPath);
    ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
    // Written as one byte per character with \r\n breaks. The literal is split because "\xf1a"
    // would be read as one longer hex escape.
    EXPECT_EQ(txt.readAll(), QByteArray("Pe\xf1"
                                        "a\r\nline two"));
    ASSERT_TRUE(loaded.LoadFile(txtPath, RichTextBox::TextFile));
    EXPECT_EQ(loaded.Text(), QStringLiteral("Pe\u00f1a\nline two"));
    EXPECT_FALSE(loaded.LoadFile(dir.filePath("missing.rtf")));

    // Pasting RTF or a picture from the clipboard.
    auto *mime = new QMimeData;
    mime->setData("text/rtf", "{\\rtf1 {\\b pasted}}");
    QApplication::clipboard()->setMimeData(mime);
    box.SetText("[]");
    // Between the brackets, so the result shows that the paste went in at the caret.
    box.SetSelStart(1);
    box.pasteFromClipboard();
    EXPECT_EQ(box.Text(), "[pasted]");
    select(box, 1, 6);
    EXPECT_EQ(box.SelBold(), true);
    QApplication::clipboard()->setImage(picture);
    box.SetSelStart(0);
    box.pasteFromClipboard();
    EXPECT_TRUE(box.TextRTF().contains("\\picw8\\pich4"));
}

namespace {

// The pictures of the box's document in order: their images and sizes in twips.
std::vector<std::pair<QImage, QSize>> pictures(const RichTextBox &box)
{
    std::vector<std::pair<QImage, QSize>> found;
    for (QTextBlock b = box.document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) {
                // An image format holds only a name and a size; the picture itself is looked up in
                // the document's resources by that name. Sizes are in pixels, and 15 twips to the
                // pixel turns 6 by 4 into 90 by 60.
                const QTextImageFormat f = it.fragment().charFormat().toImageFormat();
                found.emplace_back(
                    box.document()->resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>(),
                    QSize(qRound(f.width() * 15), qRound(f.height() * 15)));
            }
    return found;
}

} // namespace

TEST(RichTextBox, MetafilesAndObjectsFromFiles)
{
    QTemporaryDir dir;
    QImage green(6, 4, QImage::Format_RGB32);
    green.fill(Qt::green);
    // Returns the full path. The QFile closes as the lambda ends, so the data is on disk before
    // the box reads it.
    auto write = [&](const char *name, const QByteArray &data) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
        return f.fileName();
    };
    const QString wmf = write("logo.wmf", placeableMetafile(green, 1440, 720));
    // A null image leaves this metafile without a bitmap, so only its size can be shown.
    const QString emptyWmf = write("blank.wmf", placeableMetafile(QImage(), 720, 720));
    QByteArray emf;
    // Starts the header record of an enhanced metafile. Its frame of 2540 by 1270 is in hundredths
    // of a millimetre, that is 1 by 0.5 inch or 1440 by 720 twips. The lengths must match what is
    // written: 56 bytes here, 4 from the two 16-bit values and 28 after them make the 88 of the
    // header.
    for (quint32 v : {1u, 88u, 0u, 0u, 95u, 47u, 0u, 0u, 2540u, 1270u, 0x464D4520u, 0x10000u, 108u, 2u})
        put32(emf, v);
    put16(emf, 1);
    put16(emf, 0);
    for (quint32 v : {0u, 0u, 0u, 1024u, 768u, 320u, 240u})
        put32(emf, v);
    // The closing record is 20 bytes, which brings the file to the 88 + 20 = 108 bytes and 2
    // records the header announces.
    for (quint32 v : {14u, 20u, 0u, 16u, 20u}) // end of file
        put32(emf, v);
    const QString emfFile = write("frame.emf", emf);
    const QString text = write("notes.txt", "not a picture");
    const QString bmp = dir.filePath("photo.bmp");
    ASSERT_TRUE(green.save(bmp));

    RichTextBox box;
    box.SetText("ab");
    box.SetSelStart(1);
    ASSERT_TRUE(box.insertPictureFromFile(wmf));
    // A picture takes one character position, so the next one goes in after it and the order of
    // insertion is kept.
    EXPECT_EQ(box.SelStart(), 2) << "the caret follows the picture";
    ASSERT_TRUE(box.insertPictureFromFile(emptyWmf));
    ASSERT_TRUE(box.insertObjectFromFile(bmp)) << "an object file that is a picture";
    ASSERT_TRUE(box.insertPictureFromFile(emfFile));
    EXPECT_FALSE(box.insertObjectFromFile(text));
    EXPECT_FALSE(box.insertPictureFromFile(text));
    // The two refused calls must leave nothing behind: 2 letters + 4 pictures = 6.
    EXPECT_EQ(box.Text().size(), 6) << "a, four pictures, b";

    auto shown = pictures(box);
    // Asserted, since the indexes below would run past the end of a shorter list.
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].first.pixel(2, 2), QColor(Qt::green).rgb()) << "the bitmap the metafile holds";
    EXPECT_EQ(shown[0].second, QSize(1440, 720)) << "the size the file gives, in twips";
    EXPECT_EQ(shown[1].second, QSize(720, 720)) << "a blank box of its size";
    EXPECT_EQ(shown[2].second, QSize(90, 60));
    EXPECT_EQ(shown[3].second, QSize(1440, 720)) << "an enhanced metafile's frame";
    // The metafiles are kept as metafiles, without the file's placeable header.
    const QString rtf = box.TextRTF();
    EXPECT_EQ(rtf.count(QLatin1String("\\wmetafile8")), 2);
    // The size is in hundredths of a millimetre: 1440 twips are one inch, or 2540.
    EXPECT_TRUE(rtf.contains(QLatin1String("\\picw2540\\pich1270")));
    EXPECT_FALSE(rtf.contains(QLatin1String("d7cdc69a")));
    EXPECT_EQ(rtf.count(QLatin1String("\\emfblip")), 1);
    RichTextBox again;
    again.SetTextRTF(rtf);
    EXPECT_EQ(again.TextRTF(), rtf);
}

TEST(RichTextBox, FormatRangeFollowsEdits)
{
    RichTextBox box;
    box.SetText("one\ntwo\nthree");
    const QRect oneLine(0, 0, 9000, 1);
    // The rectangle is 1 twip high, yet the first line is still taken, so the call returns 4, the
    // position after "one" and its break.
    EXPECT_EQ(box.formatRange(0, -1, oneLine, nullptr), 4);
    box.SetSelStart(0);
    box.SetSelText("longer ");
    // "longer one" and its break make 11; a layout kept from before the edit would still give 4.
    EXPECT_EQ(box.formatRange(0, -1, oneLine, nullptr), 11) << "the cached layout was dropped on the edit";
    box.releaseFormatCache();
    // After the release the layout has to be built anew, and a page with room for the text returns
    // its full length.
    EXPECT_EQ(box.formatRange(0, -1, QRect(0, 0, 9000, 9000), nullptr), box.TextLength());
}

// A text set before the box shows has the scroll bar exactly when it is
// longer than the box, however many paragraphs it has; the bar stays the
// text's to show and hide.
TEST(RichTextBox, ScrollBarOfATextSetBeforeShowing)
{
    // The size is in half points as \fs expects, so 1 means a font of half a point.
    auto paragraphs = [](int count, int halfPoints) {
        QString rtf = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}");
        for (int i = 0; i < count; ++i)
            rtf += QStringLiteral("\\pard\\fs%1 Line %2\\par").arg(halfPoints).arg(i);
        return rtf + QLatin1Char('}');
    };
    const struct {
        const char *what;
        QString rtf;
        bool scrolls;
    } cases[] = {
        {"a long result", paragraphs(400, 20), true},
        {"a short result", paragraphs(3, 20), false},
        {"many paragraphs in a tiny font that fit", paragraphs(40, 1), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        window.resize(400, 300);
        // Declared after its parent, so it is destroyed first and takes itself off the window; in
        // the other order the window would delete an object on the stack.
        RichTextBox box(&window);
        box.setGeometry(0, 0, 400, 300);
        // Set before the window is shown, which is the case under test: the bar has to be right at
        // the first showing.
        box.SetTextRTF(c.rtf);
        window.show();
        QApplication::processEvents();
        EXPECT_EQ(box.verticalScrollBar()->isVisible(), c.scrolls);
        // The policy must be back at as-needed; a bar forced on or off would pass the check above
        // but ignore later edits.
        EXPECT_EQ(box.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        // The bar follows later edits as it would have.
        box.SetSelStart(0);
        // Selects the whole text, so the next call leaves one short line and the long case must
        // lose its bar.
        box.SetSelLength(box.TextLength());
        box.SetSelText(QStringLiteral("short"));
        QApplication::processEvents();
        EXPECT_FALSE(box.verticalScrollBar()->isVisible());
    }
}
