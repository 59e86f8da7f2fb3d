// The printer object on a PDF printer, read back as a user would read the
// printout; and the clipboard.
#include "support/forms_fixture.h"
#include "support/report_text.h"

#include "platform/forms/clipboard.h"
#include "platform/printer/printer.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace platform;

namespace {

// Prints through the shared printer object into a PDF in a temporary directory, then has pdftotext
// turn the file back into text for comparison. SetUp() registers and selects a printer for each
// test and TearDown() removes it, so a test starts with "Test PDF" as the current device.
// printed() reads whichever file pdf names, which makes sense only after EndDoc() has finished the
// document. The clipboard test at the end needs no printer and stands outside the fixture.
class PrinterTest : public FormsTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        pdf = dir.filePath("out.pdf");
        AddPdfPrinter("Test PDF", pdf);
        ASSERT_TRUE(SelectPrinter("test pdf")); // device names compare without case
    }
    void TearDown() override
    {
        // Printer() outlives the test, so a document left open by a failed check is dropped before
        // its printer goes.
        Printer().KillDoc();
        RemovePdfPrinter("Test PDF");
        FormsTest::TearDown();
    }
    // The printout's text, pages apart by form feeds.
    QString printed(bool layout = false)
    {
        QProcess p;
        QStringList args;
        if (layout) args << "-layout";
        // The "-" sends the text to standard output. If pdftotext cannot start, the wait returns
        // false and the check below fails.
        p.start("pdftotext", args << pdf << "-");
        EXPECT_TRUE(p.waitForFinished(-1));
        return reporttext::ReadLetters(QString::fromUtf8(p.readAllStandardOutput()));
    }
    QTemporaryDir dir;
    QString pdf;
};

TEST_F(PrinterTest, PagesOfTextReachTheFileAtEndDoc)
{
    PrinterObject &p = Printer();
    EXPECT_EQ(p.DeviceName(), "Test PDF");
    p.SetPaperSize(vbPRPSA4);
    p.SetOrientation(vbPRORPortrait);
    p.SetScaleMode(vbTwips);
    p.SetFontName("Arial");
    p.SetFontSize(9);
    p.SetFontBold(true);
    p.SetCurrentX(1440);
    p.SetCurrentY(1440);
    p.Print("Page " + QString::number(p.Page()) + " of 2");
    // Print() ends the line: the next one starts at 0, not back at the 1440 set before.
    EXPECT_EQ(p.CurrentX(), 0);
    EXPECT_GT(p.CurrentY(), 1440); // one line down
    p.NewPage();
    EXPECT_EQ(p.Page(), 2);
    p.Print("Page " + QString::number(p.Page()) + " of 2");
    p.EndDoc();

    // pdftotext ends each page with a form feed, so the empty piece after the last one is skipped.
    const QStringList pages = printed().split('\f', Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 2);
    EXPECT_EQ(pages[0].trimmed(), "Page 1 of 2");
    EXPECT_EQ(pages[1].trimmed(), "Page 2 of 2");
    EXPECT_EQ(p.Page(), 1); // the next document starts again
}

TEST_F(PrinterTest, PaperAndOrientationGiveThePageSizeInTwips)
{
    // Sizes are in twips, 1440 to the inch: A4 is 210 mm wide, 210 / 25.4 * 1440 = 11906, and
    // Letter 8.5 * 1440 = 12240. Landscape swaps the two sides.
    struct Case {
        int paper, orientation;
        double width, height;
    } cases[] = {
        {vbPRPSA4, vbPRORPortrait, 11906, 16838},
        {vbPRPSA4, vbPRORLandscape, 16838, 11906},
        {vbPRPSLetter, vbPRORPortrait, 12240, 15840},
    };
    PrinterObject &p = Printer();
    for (const Case &c : cases) {
        p.SetPaperSize(c.paper);
        p.SetOrientation(c.orientation);
        EXPECT_NEAR(p.Width(), c.width, 20) << c.paper << " " << c.orientation;
        EXPECT_NEAR(p.Height(), c.height, 20) << c.paper << " " << c.orientation;
        EXPECT_EQ(p.PaperSize(), c.paper);
        EXPECT_EQ(p.Orientation(), c.orientation);
        EXPECT_LE(p.ScaleWidth(), p.Width());
    }
    p.SetScaleMode(vbInches);
    p.SetPaperSize(vbPRPSLetter);
    p.SetOrientation(vbPRORPortrait);
    // Width() stays in twips even with the scale mode at inches, hence the conversion: 12240 /
    // 1440 = 8.5.
    EXPECT_NEAR(p.ScaleX(p.Width(), vbTwips, vbInches), 8.5, 0.01);
    EXPECT_NEAR(p.TwipsPerPixelX() * 1200, 1440, 1); // a 1200 dpi device
}

TEST_F(PrinterTest, KillDocSendsNothing)
{
    Printer().Print("draft");
    Printer().KillDoc();
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(PrinterTest, AnUnknownPrinterIsNotChosenAndAPrinterlessWorkstationRaises482)
{
    EXPECT_FALSE(SelectPrinter("Nowhere Printer"));
    EXPECT_EQ(Printer().DeviceName(), "Test PDF"); // the current one stays
    EXPECT_TRUE(Printers().contains("Test PDF"));

    // The two PDF printers are removed below; with others installed the list could not be emptied.
    if (Printers().size() > 2) GTEST_SKIP() << "this workstation has printers of its own";
    RemovePdfPrinter("Print to PDF");
    RemovePdfPrinter("Test PDF");
    // A new object, since the shared one already has "Test PDF" selected.
    PrinterObject lonely;
    try {
        lonely.Print("x");
        ADD_FAILURE() << "printed without a printer";
    } catch (const PrinterError &e) {
        EXPECT_EQ(e.Number(), 482);
    }
    // Put back for the tests that select it by name.
    AddPdfPrinter("Print to PDF");
}

TEST_F(PrinterTest, TheDesktopPdfPrinterAsksForTheFile)
{
    ASSERT_TRUE(SelectPrinter("Print to PDF"));
    const QString chosen = dir.filePath("asked.pdf");
    // The answer is queued before printing starts, so it is ready when the printer asks for a
    // file.
    dialogs.AnswerSaveFile(chosen);
    Printer().Print("Charge slip");
    Printer().EndDoc();
    pdf = chosen;
    EXPECT_TRUE(printed().contains("Charge slip"));
}

TEST(Clipboard, TextRichTextAndPicturesTravelTogether)
{
    Clipboard::Clear();
    EXPECT_FALSE(Clipboard::GetFormat(vbCFText));
    Clipboard::SetText("plain");
    // Each format is added beside those already held; the plain text is still there after the rich
    // text and the picture.
    Clipboard::SetText("{\\rtf1 plain}", vbCFRTF);
    QPixmap picture(8, 8);
    picture.fill(Qt::blue);
    Clipboard::SetData(picture);
    EXPECT_EQ(Clipboard::GetText(), "plain");
    EXPECT_EQ(Clipboard::GetText(vbCFRTF), "{\\rtf1 plain}");
    EXPECT_TRUE(Clipboard::GetFormat(vbCFBitmap));
    EXPECT_EQ(Clipboard::GetData().toImage().pixelColor(4, 4), QColor(Qt::blue));
    Clipboard::Clear();
    EXPECT_EQ(Clipboard::GetText(vbCFRTF), "");
    EXPECT_TRUE(Clipboard::GetData().isNull());
}

} // namespace
