// The rich-text box as the result windows use it: document and selection
// properties, formatting with Null for mixed selections, find, lines, files,
// the clipboard and the event hooks.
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
#include <QMouseEvent>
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

const QString kSample = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Courier "
                                       "New;}}\\pard\\fs20 plain \\b bold\\b0  tail\\par"
                                       "\\pard\\qc\\f1\\fs24 centred line\\par\\pard end}");

void press(QWidget *w, int key, const QString &text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent down(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &up);
}

void select(RichTextBox &box, int start, int length)
{
    box.setSelStart(start);
    box.setSelLength(length);
}

} // namespace

TEST(RichTextBox, DocumentAndSelection)
{
    RichTextBox box;
    box.setTextRTF(kSample);
    EXPECT_EQ(box.text(), "plain bold tail\ncentred line\nend");
    EXPECT_EQ(box.selStart(), 0) << "setting the RTF puts the caret at the start";
    EXPECT_EQ(box.textLength(), box.text().size());

    select(box, 6, 4);
    EXPECT_EQ(box.selText(), "bold");
    EXPECT_EQ(box.selLength(), 4);
    box.setSelText("BOLD\r\nNEW");
    EXPECT_EQ(box.text(), "plain BOLD\nNEW tail\ncentred line\nend");
    EXPECT_EQ(box.selStart(), 14) << "the caret follows the inserted text";
    EXPECT_EQ(box.selLength(), 0);

    // Whole-document RTF survives the box.
    RichTextBox other;
    other.setTextRTF(box.textRTF());
    EXPECT_EQ(other.text(), box.text());
    EXPECT_EQ(other.textRTF(), box.textRTF());

    // An empty document (a site without a logo) empties the box.
    RichTextBox logo;
    logo.setTextRTF(box.textRTF());
    logo.setTextRTF("");
    EXPECT_EQ(logo.text(), "");
    EXPECT_EQ(logo.textLength(), 0);
    EXPECT_EQ(logo.formatRange(0, -1, QRect(0, 0, 9000, 9000), nullptr), 0);

    // Unescaped names spliced into RTF by a composer keep their letters.
    box.setTextRTF(QStringLiteral("{\\rtf1 NAME: PE\u00d1A \u674e\\par}"));
    EXPECT_EQ(box.text(), QStringLiteral("NAME: PE\u00d1A \u674e\n"));
}

TEST(RichTextBox, CharacterFormattingReadsNullWhenMixed)
{
    RichTextBox box;
    box.setTextRTF(kSample);
    select(box, 6, 4); // "bold"
    EXPECT_EQ(box.selBold(), true);
    select(box, 0, 10); // "plain bold"
    EXPECT_EQ(box.selBold(), std::nullopt);
    EXPECT_EQ(box.selItalic(), false);
    EXPECT_EQ(box.selFontName(), QString("Arial"));
    EXPECT_EQ(box.selFontSize(), 10.0);
    select(box, 0, 20); // across into the Courier line
    EXPECT_EQ(box.selFontName(), std::nullopt);
    EXPECT_EQ(box.selFontSize(), std::nullopt);

    box.setSelBold(true);
    box.setSelItalic(true);
    box.setSelUnderline(true);
    box.setSelStrikeThru(true);
    box.setSelColor(QColor(200, 0, 0));
    box.setSelFontName("Times New Roman");
    box.setSelFontSize(8.5);
    EXPECT_EQ(box.selBold(), true);
    EXPECT_EQ(box.selItalic(), true);
    EXPECT_EQ(box.selUnderline(), true);
    EXPECT_EQ(box.selStrikeThru(), true);
    EXPECT_EQ(box.selColor(), QColor(200, 0, 0));
    EXPECT_EQ(box.selFontName(), QString("Times New Roman"));
    EXPECT_EQ(box.selFontSize(), 8.5);

    // With no selection the setting applies to what is typed next.
    box.setSelStart(box.textLength());
    box.setSelBold(false);
    box.setSelItalic(true);
    press(&box, Qt::Key_Z, "z");
    select(box, box.textLength() - 1, 1);
    EXPECT_EQ(box.selText(), "z");
    EXPECT_EQ(box.selBold(), false);
    EXPECT_EQ(box.selItalic(), true);
}

TEST(RichTextBox, ParagraphFormatting)
{
    RichTextBox box;
    box.setTextRTF(kSample);
    box.setSelStart(0);
    EXPECT_EQ(box.selAlignment(), 0);
    select(box, 0, 20);
    EXPECT_EQ(box.selAlignment(), std::nullopt) << "left and centred paragraphs";
    box.setSelAlignment(RichTextBox::AlignRight);
    EXPECT_EQ(box.selAlignment(), 1);
    box.setSelAlignment(RichTextBox::AlignJustify);
    EXPECT_EQ(box.selAlignment(), 3);

    box.setSelIndent(720);
    box.setSelHangingIndent(360);
    box.setSelRightIndent(200);
    EXPECT_EQ(box.selIndent(), 720);
    EXPECT_EQ(box.selHangingIndent(), 360);
    EXPECT_EQ(box.selRightIndent(), 200);
    const QTextBlockFormat f = box.document()->begin().blockFormat();
    EXPECT_EQ(qRound(f.leftMargin() * 15), 1080) << "further lines stand at indent + hanging";
    EXPECT_EQ(qRound(f.textIndent() * 15), -360);
    box.setSelIndent(1440);
    EXPECT_EQ(box.selHangingIndent(), 360) << "moving the indent keeps the hanging indent";

    box.setSelTabCount(2);
    box.setSelTabs(0, 1440);
    box.setSelTabs(1, 4320);
    EXPECT_EQ(box.selTabCount(), 2);
    EXPECT_EQ(box.selTabs(0), 1440);
    EXPECT_EQ(box.selTabs(1), 4320);

    EXPECT_EQ(box.selBullet(), false);
    box.setSelBullet(true);
    EXPECT_EQ(box.selBullet(), true);
    select(box, 0, box.textLength());
    EXPECT_EQ(box.selBullet(), std::nullopt) << "the last paragraph has none";
    select(box, 0, 3);
    box.setSelBullet(false);
    EXPECT_EQ(box.selBullet(), false);

    // What was set survives the RTF.
    RichTextBox copy;
    copy.setTextRTF(box.textRTF());
    select(copy, 0, 20);
    EXPECT_EQ(copy.selAlignment(), 3);
    EXPECT_EQ(copy.selIndent(), 1440);
    EXPECT_EQ(copy.selTabs(1), 4320);
}

TEST(RichTextBox, FindAndLines)
{
    RichTextBox box;
    box.setText("Liver normal.\nKidneys normal. NORMAL spleen.\nabnormal");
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
        EXPECT_EQ(box.find(c.text, c.start, c.end, c.options), c.expected) << c.name;

    box.setSelStart(0);
    EXPECT_EQ(box.find("spleen", 0, -1, RichTextBox::FindNoHighlight), 37);
    EXPECT_EQ(box.selLength(), 0);
    EXPECT_EQ(box.find("spleen"), 37);
    EXPECT_EQ(box.selText(), "spleen");

    box.resize(600, 300);
    box.show(); // the box lays out at its width once shown
    EXPECT_EQ(box.getLineFromChar(0), 0);
    EXPECT_EQ(box.getLineFromChar(14), 1);
    EXPECT_EQ(box.getLineFromChar(box.textLength()), 2);
    box.setText(QString("word ").repeated(200)); // wraps at the box's width
    EXPECT_GT(box.getLineFromChar(box.textLength()), 3);
}

TEST(RichTextBox, KeyboardAndMouseHooks)
{
    RichTextBox box;
    int changes = 0, selChanges = 0, clicks = 0;
    std::vector<int> keyDowns;
    box.onChange = [&] { ++changes; };
    box.onSelChange = [&] { ++selChanges; };
    box.onClick = [&] { ++clicks; };
    box.onKeyDown = [&](int &code, int shift) {
        keyDowns.push_back(code * 10 + shift);
        if (code == 0x2E) code = 0; // swallow Delete
    };
    box.onKeyPress = [&](int &ascii) {
        if (ascii == 'x')
            ascii = 0;
        else if (ascii >= 'a' && ascii <= 'z')
            ascii -= 32;
    };
    press(&box, Qt::Key_A, "a");
    press(&box, Qt::Key_X, "x");
    press(&box, Qt::Key_B, "b", Qt::ShiftModifier);
    EXPECT_EQ(box.text(), "AB");
    press(&box, Qt::Key_Home);
    press(&box, Qt::Key_Delete);
    EXPECT_EQ(box.text(), "AB") << "Delete was dropped in KeyDown";
    EXPECT_EQ(keyDowns.front(), 0x41 * 10);
    EXPECT_EQ(keyDowns[2], 0x42 * 10 + 1);
    EXPECT_GE(changes, 2);
    EXPECT_GE(selChanges, 3);

    box.setLocked(true);
    press(&box, Qt::Key_C, "c");
    EXPECT_EQ(box.text(), "AB") << "a locked box takes no typing";
    box.setLocked(false);

    double x = -1, y = -1;
    int buttons = -1;
    box.onMouseMove = [&](int button, int, double tx, double ty) {
        buttons = button;
        x = tx;
        y = ty;
    };
    const int dpi = box.logicalDpiX();
    QMouseEvent move(QEvent::MouseMove, QPointF(dpi, dpi / 2.0),
                     box.viewport()->mapToGlobal(QPoint(dpi, dpi / 2)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(box.viewport(), &move);
    EXPECT_EQ(buttons, 0);
    EXPECT_NEAR(x, 1440.0, 1e-6) << "one inch";
    EXPECT_NEAR(y * box.logicalDpiY() / dpi, 720.0, 1e-6);

    QMouseEvent down(QEvent::MouseButtonPress, QPointF(5, 5), box.viewport()->mapToGlobal(QPoint(5, 5)),
                     Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box.viewport(), &down);
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(5, 5), box.viewport()->mapToGlobal(QPoint(5, 5)),
                   Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(box.viewport(), &up);
    EXPECT_EQ(clicks, 1);
}

TEST(RichTextBox, SelRtfAndTheComposedTableSplice)
{
    RichTextBox box;
    box.setTextRTF(kSample);
    select(box, 6, 4);
    const QString piece = box.selRTF();
    box.setSelStart(box.textLength());
    box.setSelRTF(piece);
    EXPECT_TRUE(box.text().endsWith("endbold"));
    select(box, box.textLength() - 4, 4);
    EXPECT_EQ(box.selBold(), true);

    // The table builder's splice: a placeholder character at the caret, then
    // its escape in the whole RTF replaced by the table's RTF.
    box.setTextRTF(QStringLiteral("{\\rtf1 before after}"));
    box.setSelStart(7);
    box.setSelText(QStringLiteral("\u20ac"));
    QString rtf = box.textRTF();
    ASSERT_EQ(rtf.count("\\'80"), 1);
    rtf.replace(
        "\\'80",
        "\\par \\trowd\\trqc\\trgaph108\\trleft36\\cellx1636\\cellx3236\\pard\\intbl \\cell \\cell\\row\r\n"
        "\\intbl \\cell \\cell\\row\r\n\\pard\r\n\\par\r\n");
    box.setTextRTF(rtf);
    QTextTable *table = nullptr;
    for (QTextBlock b = box.document()->begin(); b.isValid() && !table; b = b.next())
        table = QTextCursor(b).currentTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 2);
    EXPECT_TRUE(box.text().startsWith("before "));
    EXPECT_TRUE(box.text().endsWith("after"));
}

TEST(RichTextBox, FilesPicturesAndClipboard)
{
    QTemporaryDir dir;
    RichTextBox box;
    box.setTextRTF(kSample);
    QImage picture(8, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString png = dir.filePath("pic.png");
    ASSERT_TRUE(picture.save(png));
    box.setSelStart(5);
    EXPECT_TRUE(box.insertPictureFromFile(png));
    EXPECT_FALSE(box.insertPictureFromFile(dir.filePath("missing.png")));
    EXPECT_FALSE(box.insertObjectFromFile(dir.filePath("missing.doc")));

    const QString rtfPath = dir.filePath("result.rtf");
    ASSERT_TRUE(box.saveFile(rtfPath));
    RichTextBox loaded;
    ASSERT_TRUE(loaded.loadFile(rtfPath));
    EXPECT_EQ(loaded.textRTF(), box.textRTF());
    EXPECT_TRUE(loaded.textRTF().contains("\\pngblip"));

    const QString txtPath = dir.filePath("result.txt");
    box.setText(QStringLiteral("Pe\u00f1a\nline two"));
    ASSERT_TRUE(box.saveFile(txtPath, RichTextBox::TextFile));
    QFile txt(txtPath);
    ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
    EXPECT_EQ(txt.readAll(), QByteArray("Pe\xf1"
                                        "a\r\nline two"));
    ASSERT_TRUE(loaded.loadFile(txtPath, RichTextBox::TextFile));
    EXPECT_EQ(loaded.text(), QStringLiteral("Pe\u00f1a\nline two"));
    EXPECT_FALSE(loaded.loadFile(dir.filePath("missing.rtf")));

    // Pasting RTF or a picture from the clipboard.
    auto *mime = new QMimeData;
    mime->setData("text/rtf", "{\\rtf1 {\\b pasted}}");
    QApplication::clipboard()->setMimeData(mime);
    box.setText("[]");
    box.setSelStart(1);
    box.pasteFromClipboard();
    EXPECT_EQ(box.text(), "[pasted]");
    select(box, 1, 6);
    EXPECT_EQ(box.selBold(), true);
    QApplication::clipboard()->setImage(picture);
    box.setSelStart(0);
    box.pasteFromClipboard();
    EXPECT_TRUE(box.textRTF().contains("\\picw8\\pich4"));
}

namespace {

// The pictures of the box's document in order: their images and sizes in twips.
std::vector<std::pair<QImage, QSize>> pictures(const RichTextBox &box)
{
    std::vector<std::pair<QImage, QSize>> found;
    for (QTextBlock b = box.document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) {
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
    auto write = [&](const char *name, const QByteArray &data) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
        return f.fileName();
    };
    const QString wmf = write("logo.wmf", placeableMetafile(green, 1440, 720));
    const QString emptyWmf = write("blank.wmf", placeableMetafile(QImage(), 720, 720));
    QByteArray emf;
    for (quint32 v : {1u, 88u, 0u, 0u, 95u, 47u, 0u, 0u, 2540u, 1270u, 0x464D4520u, 0x10000u, 108u, 2u})
        put32(emf, v);
    put16(emf, 1);
    put16(emf, 0);
    for (quint32 v : {0u, 0u, 0u, 1024u, 768u, 320u, 240u})
        put32(emf, v);
    for (quint32 v : {14u, 20u, 0u, 16u, 20u}) // end of file
        put32(emf, v);
    const QString emfFile = write("frame.emf", emf);
    const QString text = write("notes.txt", "not a picture");
    const QString bmp = dir.filePath("photo.bmp");
    ASSERT_TRUE(green.save(bmp));

    RichTextBox box;
    box.setText("ab");
    box.setSelStart(1);
    ASSERT_TRUE(box.insertPictureFromFile(wmf));
    EXPECT_EQ(box.selStart(), 2) << "the caret follows the picture";
    ASSERT_TRUE(box.insertPictureFromFile(emptyWmf));
    ASSERT_TRUE(box.insertObjectFromFile(bmp)) << "an object file that is a picture";
    ASSERT_TRUE(box.insertPictureFromFile(emfFile));
    EXPECT_FALSE(box.insertObjectFromFile(text));
    EXPECT_FALSE(box.insertPictureFromFile(text));
    EXPECT_EQ(box.text().size(), 6) << "a, four pictures, b";

    auto shown = pictures(box);
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].first.pixel(2, 2), QColor(Qt::green).rgb()) << "the bitmap the metafile holds";
    EXPECT_EQ(shown[0].second, QSize(1440, 720)) << "the size the file gives, in twips";
    EXPECT_EQ(shown[1].second, QSize(720, 720)) << "a blank box of its size";
    EXPECT_EQ(shown[2].second, QSize(90, 60));
    EXPECT_EQ(shown[3].second, QSize(1440, 720)) << "an enhanced metafile's frame";
    // The metafiles are kept as metafiles, without the file's placeable header.
    const QString rtf = box.textRTF();
    EXPECT_EQ(rtf.count(QLatin1String("\\wmetafile8")), 2);
    EXPECT_TRUE(rtf.contains(QLatin1String("\\picw2540\\pich1270")));
    EXPECT_FALSE(rtf.contains(QLatin1String("d7cdc69a")));
    EXPECT_EQ(rtf.count(QLatin1String("\\emfblip")), 1);
    RichTextBox again;
    again.setTextRTF(rtf);
    EXPECT_EQ(again.textRTF(), rtf);
}

TEST(RichTextBox, FormatRangeFollowsEdits)
{
    RichTextBox box;
    box.setText("one\ntwo\nthree");
    const QRect oneLine(0, 0, 9000, 1);
    EXPECT_EQ(box.formatRange(0, -1, oneLine, nullptr), 4);
    box.setSelStart(0);
    box.setSelText("longer ");
    EXPECT_EQ(box.formatRange(0, -1, oneLine, nullptr), 11) << "the cached layout was dropped on the edit";
    box.releaseFormatCache();
    EXPECT_EQ(box.formatRange(0, -1, QRect(0, 0, 9000, 9000), nullptr), box.textLength());
}
