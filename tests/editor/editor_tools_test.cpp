// The formatting toolbar, the files and pictures, and the page indicator,
// driven as a writer uses them.

#include "fixture.h"
#include "platform/services/services.h"
#include "support/full_disk.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Drives the editor form through its toolbar, menu items and page labels, then checks the text
// box, the saved files, the captions and the messages. A typical test puts text and a selection in
// place, queues the answer a dialog will need, presses the control and reads the result back. The
// answer has to be queued before the press, because it is used up during the press itself. Files
// are written under the test's own folder, and the fixture puts the editor's shared seams back
// before and after a test.
class EditorToolsTest : public EditorTest {};

TEST_F(EditorToolsTest, TheToolbarHasSixteenButtonsInItsOrder)
{
    platform::Toolbar &t = *host().tbrFormatting;
    // An assertion, so that a wrong count ends the test here instead of failing again button by
    // button in the loop.
    ASSERT_EQ(t.ButtonCount(), 16);
    const QStringList keys = {"Font",        "",           "Bold",      "Italic",    "Underline", "",
                              "Image",       "Color",      "Lowercase", "Uppercase", "",          "AlignLeft",
                              "AlignCenter", "AlignRight", "Bullets",   ""};
    // Buttons are numbered from 1 and the list from 0: button 3 is compared with keys[2], "Bold".
    for (int i = 1; i <= 16; ++i)
        EXPECT_EQ(t.ButtonKey(i), keys[i - 1]) << i;
    EXPECT_EQ(t.ButtonCaption(QStringLiteral("Font")), QString(11, QLatin1Char(' ')));
}

TEST_F(EditorToolsTest, BoldTogglesAndShowsItsButton)
{
    text().SetText(QStringLiteral("kidney normal"));
    text().SetSelStart(0);
    // Start 0 and length 6 cover "kidney" and leave " normal" unselected.
    text().SetSelLength(6);
    host().tbrFormatting->PressButton(QStringLiteral("Bold"));
    // SelBold returns an optional. Comparing with a filled one means that an answer with no value
    // fails here, and fails the check for false below as well.
    EXPECT_EQ(text().SelBold(), std::optional<bool>(true));
    EXPECT_TRUE(host().tbrFormatting->ButtonValue(QStringLiteral("Bold")));
    host().tbrFormatting->PressButton(QStringLiteral("Bold"));
    EXPECT_EQ(text().SelBold(), std::optional<bool>(false));
    EXPECT_FALSE(host().tbrFormatting->ButtonValue(QStringLiteral("Bold")));
}

TEST_F(EditorToolsTest, OneAlignmentButtonStaysPressed)
{
    text().SetText(QStringLiteral("IMPRESSION"));
    platform::Toolbar &t = *host().tbrFormatting;
    // AlignLeft comes last, so its press has to undo the right alignment instead of finding the
    // text at the left already.
    struct Case {
        const char *key;
        int alignment;
    } cases[] = {{"AlignCenter", 2}, {"AlignRight", 1}, {"AlignLeft", 0}};
    for (const Case &c : cases) {
        t.PressButton(QString::fromLatin1(c.key));
        EXPECT_EQ(text().SelAlignment(), std::optional<int>(c.alignment)) << c.key;
        // The three buttons are read after a press, so one that stays down is caught as well as
        // one that does not go down: after AlignRight, AlignCenter must read false.
        for (const char *k : {"AlignLeft", "AlignCenter", "AlignRight"})
            EXPECT_EQ(t.ButtonValue(QString::fromLatin1(k)), QLatin1String(k) == QLatin1String(c.key))
                << c.key;
    }
}

TEST_F(EditorToolsTest, CaseChangesTheSelectionOnly)
{
    text().SetText(QStringLiteral("Liver Normal"));
    host().tbrFormatting->PressButton(QStringLiteral("Uppercase")); // nothing selected
    EXPECT_EQ(text().Text(), QStringLiteral("Liver Normal"));
    // "Normal" starts at 6, after the five letters of "Liver" and the space.
    text().SetSelStart(6);
    text().SetSelLength(6);
    host().tbrFormatting->PressButton(QStringLiteral("Uppercase"));
    EXPECT_EQ(text().Text(), QStringLiteral("Liver NORMAL"));
    // The second selection stops before "NORMAL", whose capitals must survive the lower-casing.
    text().SetSelStart(0);
    text().SetSelLength(5);
    host().tbrFormatting->PressButton(QStringLiteral("Lowercase"));
    EXPECT_EQ(text().Text(), QStringLiteral("liver NORMAL"));
}

TEST_F(EditorToolsTest, FontAndColourComeFromTheirDialogs)
{
    text().SetText(QStringLiteral("text"));
    text().SetSelStart(0);
    text().SetSelLength(4);
    // Size and slant are both set, so that one press shows both reaching the selection.
    QFont chosen(QStringLiteral("DejaVu Serif"), 14);
    chosen.setItalic(true);
    // Stands in for the font dialog. It holds a reference to the local `chosen`, so it must not be
    // called after the test ends; the cancelling version below replaces it and captures nothing.
    host().tools->chooseFont = [&](const QFont &) { return std::optional<QFont>(chosen); };
    host().tbrFormatting->PressButton(QStringLiteral("Font"));
    EXPECT_EQ(text().SelFontSize(), std::optional<double>(14));
    EXPECT_EQ(text().SelItalic(), std::optional<bool>(true));
    // The press also stores the size, as text, in the user's settings, which the fixture has
    // pointed at the test's folder.
    EXPECT_EQ(platform::GetSetting(QStringLiteral("RADIOLOGY"), QStringLiteral("ResultEntry_Font_Settings"),
                                   QStringLiteral("FontSize")),
              QStringLiteral("14"));
    host().tools->chooseFont = [](const QFont &) {
        return std::optional<QFont>();
    }; // Cancel: nothing, silently
    host().tbrFormatting->PressButton(QStringLiteral("Font"));
    EXPECT_EQ(text().SelFontSize(), std::optional<double>(14));

    dialogs.AnswerColor(QColor(255, 0, 0));
    host().tbrFormatting->PressButton(QStringLiteral("Color"));
    EXPECT_EQ(text().SelColor(), std::optional<QColor>(QColor(255, 0, 0)));
    // An empty answer is a Cancel. It comes after the red was applied, so that there is a colour
    // to keep.
    dialogs.AnswerColor(std::nullopt);
    host().tbrFormatting->PressButton(QStringLiteral("Color"));
    EXPECT_EQ(text().SelColor(), std::optional<QColor>(QColor(255, 0, 0)));
}

// Save As to a full disk: told with the file and the cause; no file bears
// the name, and one of that name already there keeps what it held.
TEST_F(EditorToolsTest, SaveAsToAFullDiskIsToldAndKeepsTheFileThatWasThere)
{
    text().SetTextRTF(QStringLiteral("{\\rtf1\\ansi New text.\\par}"));
    const QString folder = dir.filePath(QStringLiteral("full"));
    QDir().mkpath(folder);
    const QString kept = folder + QStringLiteral("/kept.rtf");
    {
        // The inner block closes the file at its end, so the old text is on disk before the disk
        // is made full.
        QFile f(kept);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{\\rtf1 Old text.\\par}");
    }
    // Made after kept.rtf is written, or the setup would meet the full disk too. It lasts to the
    // end of the test, so the checks below run with it in place.
    FullDisk full(folder);
    // One name is new and one is taken, which covers both halves of the rule: nothing left behind,
    // nothing lost.
    for (const QString &path : {folder + QStringLiteral("/new.rtf"), kept}) {
        SCOPED_TRACE(path.toStdString());
        dialogs.AnswerSaveFile(path);
        // The two-argument arg() fills %1 with the file and %2 with the folder in one pass, so a
        // percent sign inside the path is not taken for a place marker.
        dialogs.Answer(
            QStringLiteral("The following error has occurred:\r\nError # 75 - The file %1 could not be "
                           "written: the disk holding %2 is full")
                .arg(path, folder));
        ui::Click(host().mnuSaveas);
    }
    // A save that failed without a word would leave its answer in the queue.
    EXPECT_EQ(dialogs.Pending(), 0u);
    // Hidden files are listed too, so that a leftover working file with a dot name would show.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({"kept.rtf"}));
    QFile f(kept);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "{\\rtf1 Old text.\\par}");
}

TEST_F(EditorToolsTest, SaveAsChoosesRtfByTheExtensionInAnyCase)
{
    text().SetTextRTF(QStringLiteral("{\\rtf1\\ansi {\\b Normal} chest.\\par}"));
    struct Case {
        const char *name;
        bool rtf;
    } cases[] = {{"a.rtf", true}, {"b.RTF", true}, {"c.txt", false}, {"d.doc", false}};
    for (const Case &c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        dialogs.AnswerSaveFile(path);
        ui::Click(host().mnuSaveas);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.name;
        // The kind is judged by the content: an RTF file opens with {\rtf, and plain text here
        // opens with "Normal".
        EXPECT_EQ(f.readAll().startsWith("{\\rtf"), c.rtf) << c.name;
    }
    EXPECT_EQ(dialogs.FileRequests().front().fileName,
              QStringLiteral(" SANTOS, ANA")); // from the 14th character

    // Open reads either back; the rich one keeps its bold.
    text().SetText(QString());
    // The box was emptied first, so the words found below must come from the file.
    dialogs.AnswerOpenFile(dir.filePath(QStringLiteral("b.RTF")));
    ui::Click(host().open);
    EXPECT_TRUE(text().Text().startsWith(QStringLiteral("Normal chest.")));
    // Position 1 is just after the "N", inside the bold word. Reading the file as plain text would
    // lose the bold here.
    text().SetSelStart(1);
    EXPECT_EQ(text().SelBold(), std::optional<bool>(true));
    dialogs.AnswerOpenFile(dir.filePath(QStringLiteral("c.txt")));
    ui::Click(host().open);
    EXPECT_TRUE(text().Text().startsWith(QStringLiteral("Normal chest.")));
    dialogs.AnswerOpenFile(std::nullopt); // a cancel changes nothing and says nothing
    ui::Click(host().open);
}

TEST_F(EditorToolsTest, PicturesGoInWithoutTheClipboardOrAWorkingFile)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString picture = dir.filePath(QStringLiteral("p.bmp"));
    ASSERT_TRUE(image.save(picture));
    // Points the program at the test's folder, so that a working picture left there would be found
    // by the search below.
    platform::SetProgramFolder(dir.path());
    // A known text is put on the clipboard first, so that a picture passing through it would show
    // as a change.
    QGuiApplication::clipboard()->setText(QStringLiteral("the user's clipboard"));
    text().SetText(QStringLiteral("ab"));
    text().SetSelStart(1);
    dialogs.AnswerOpenFile(picture);
    host().tbrFormatting->PressButton(QStringLiteral("Image"));
    // The second picture goes in by the form's own button instead of the toolbar. It needs its own
    // queued file, and the two together make the count of 2 below.
    dialogs.AnswerOpenFile(picture);
    ui::Click(host().cmdInsertImage);
    EXPECT_EQ(text().TextRTF().count(QStringLiteral("\\pict")), 2);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("the user's clipboard"));
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*_temppic.bmp")}).isEmpty());
    // A file that is no picture gives the tool's message.
    const QString notPicture = dir.filePath(QStringLiteral("x.bmp"));
    QFile f(notPicture);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("no picture");
    // Closing writes the bytes out before the editor opens the file.
    f.close();
    dialogs.AnswerOpenFile(notPicture);
    dialogs.Answer(QStringLiteral("Invalid picture"));
    host().tbrFormatting->PressButton(QStringLiteral("Image"));
}

// A text of `lines` paragraphs, the caret on paragraph `line`.
void caretOnLine(platform::RichTextBox &box, int lines, int line)
{
    QStringList paragraphs;
    for (int i = 0; i < lines; ++i)
        paragraphs << QStringLiteral("line %1").arg(i);
    box.SetText(paragraphs.join(QLatin1Char('\n')));
    // Blocks are numbered from 0, so `line` must stay below `lines`; beyond that the block is
    // invalid and has no position to go to.
    QTextCursor c(box.document()->findBlockByNumber(line));
    box.SetSelStart(c.position());
}

TEST_F(EditorToolsTest, ThePageIndicatorCountsLinesPerPage)
{
    // The cases sit on both sides of a page's edge. The page is the line, counted from 0, divided
    // by the lines per page and rounded up, with 1 as the least: at 34 lines, 68 gives 2 and 69
    // gives 3; at 36, 73 gives 3.
    struct Case {
        const char *section;
        int line;
        const char *page;
    } cases[] = {
        {"XR", 0, "1"},  {"XR", 34, "1"}, {"XR", 35, "2"}, {"XR", 68, "2"}, {"XR", 69, "3"}, // 34 lines
        {"RI", 36, "1"}, {"RI", 37, "2"}, {"P4", 73, "3"},                                   // 36 lines
    };
    for (const Case &c : cases) {
        // The section is set before the caret moves, so that the indicator works out its page with
        // it.
        host().ReqRevenueID = QString::fromLatin1(c.section);
        caretOnLine(text(), 120, c.line);
        EXPECT_EQ(host().lblPageNum->Caption(), QLatin1String(c.page)) << c.section << " " << c.line;
        EXPECT_EQ(host().lblLineBreaks->Caption(), QString::number(c.line));
    }
    setLinesPerPage(QStringLiteral("10"));
    caretOnLine(text(), 120, 11);
    EXPECT_EQ(host().lblPageNum->Caption(), QStringLiteral("2"));
}

TEST_F(EditorToolsTest, DoubleClicksOnThePageIndicatorSendTheUserToIT)
{
    dialogs.Answer(QStringLiteral("Please contact IT Department for result template settings."));
    ui::DoubleClick(host().lblPageNum);
    dialogs.Answer(QStringLiteral("Please contact IT Department for template, page, formattin settings."));
    ui::DoubleClick(host().Label38);
    EXPECT_EQ(dialogs.Messages().back().icon, platform::MsgIcon::Information);
}

TEST_F(EditorToolsTest, ABadLinesPerPageSettingGivesAMessageNotACrash)
{
    // The caret is placed while the setting is still usable, so no message comes up before its
    // answer is queued.
    caretOnLine(text(), 5, 3);
    int caret = 0;
    for (const char *setting : {"0", "ten"}) {
        setLinesPerPage(QString::fromLatin1(setting));
        dialogs.Answer(QLatin1String(setting) == QLatin1String("0") ? QStringLiteral("Division by zero")
                                                                    : QStringLiteral("Type mismatch"));
        text().SetSelStart(caret++);
    }
    EXPECT_EQ(dialogs.Messages().back().title, QStringLiteral("Ruzivodaru Rozadev Azariz"));
}

TEST_F(EditorToolsTest, TheTemplateEditorCountsFortyThreeLines)
{
    // Set ahead of this test's first host() call, so that the flag is on when the test starts to
    // use the form.
    frmEditorHost::Default().TemplateEditor = true;
    host().ReqRevenueID = QStringLiteral("RI"); // no section counts there
    caretOnLine(text(), 100, 43);
    EXPECT_EQ(host().lblPageNum->Caption(), QStringLiteral("1"));
    caretOnLine(text(), 100, 44);
    EXPECT_EQ(host().lblPageNum->Caption(), QStringLiteral("2"));
    host().tbrFormatting->PressButton(QStringLiteral("Image")); // nothing there: no dialog
}

} // namespace
