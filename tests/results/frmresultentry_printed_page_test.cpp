// The printed result as a referring doctor reads it, printed from the result
// window on the demo department: no block printed over another on any page
// (preview and paper), the request's dates in one form beside their labels,
// a layout that leaves the text no room printing and releasing nothing, the
// report files printing every section's text, drafts marked as drafts, and a
// PDF that cannot be written being reported.

#include "result_entry_fixture.h"

#include "components/inhouse.h"
#include "components/program.h"
#include "platform/printer/printer.h"
#include "resultprint/frmpreview.h"
#include "resultprint/page_layout.h"
#include "support/ui.h"

#include <QPointer>
#include <QRegularExpression>

using common::Prog;
using namespace platform;
using resultprint::frmPreview;
using resultprint::Placement;

namespace {

const char *boxName(int box)
{
    static const char *const names[] = {"body",           "header",     "end of report", "signatories",
                                        "co-signatories", "disclaimer", "draft notice",  "print date",
                                        "patient",        "request",    "logo 1",        "logo 2",
                                        "page footer"};
    return box >= 0 && box <= resultprint::kPageFooter ? names[box] : "?";
}

// Fails for every two lines of different blocks that share ink on a page;
// answers the pages seen.
int expectNoOverlap(const std::vector<Placement> &placed, const std::string &what)
{
    int pages = 0;
    for (size_t i = 0; i < placed.size(); ++i) {
        pages = std::max(pages, placed[i].page);
        for (size_t j = i + 1; j < placed.size(); ++j) {
            const Placement &a = placed[i], &b = placed[j];
            if (a.page != b.page || a.box == b.box || !a.ink.intersects(b.ink)) continue;
            ADD_FAILURE() << what << ", page " << a.page << ": " << boxName(a.box) << " (" << a.ink.x() << ","
                          << a.ink.y() << " " << a.ink.width() << "x" << a.ink.height() << ") over "
                          << boxName(b.box) << " (" << b.ink.x() << "," << b.ink.y() << " " << b.ink.width()
                          << "x" << b.ink.height() << ")";
        }
    }
    return pages;
}

bool placedOn(const std::vector<Placement> &placed, int page, int box)
{
    return std::any_of(placed.begin(), placed.end(),
                       [&](const Placement &p) { return p.page == page && p.box == box; });
}

class PrintedPageTest : public ResultEntryTest {
protected:
    void SetUp() override
    {
        ResultEntryTest::SetUp();
        platform::AddPdfPrinter(QStringLiteral("Ward Laser"), paper());
        platform::SelectPrinter(QStringLiteral("Ward Laser"));
        Prog.RisSetting38 = 3; // the composed pages, previewed
    }
    void TearDown() override
    {
        ResultEntryTest::TearDown();
        platform::RemovePdfPrinter(QStringLiteral("Ward Laser"));
    }
    QString paper() { return out.filePath(QStringLiteral("paper.pdf")); }
    QString released(const QString &request, const QString &table = QStringLiteral("tbXRResult"))
    {
        return scalar(QStringLiteral("SELECT ISNULL(isReleased,'') FROM RADIOLOGY..%1 WHERE RequestNum = %2")
                          .arg(table, platform::SqlLiteral(request)));
    }
    // Prints the open preview on the workstation's printer; the paper's text.
    QString printPreview()
    {
        dialogs.Answer("Do you want to Print this to PDF?", vbNo);
        ui::Click(frmPreview::Default().btnPreview(0));
        return pdfText(paper());
    }
    // A CT request of the demo patient with a verified result.
    void ctResult(const QString &text)
    {
        exec("INSERT INTO RADIOLOGY..tbCTRequest (RequestNum, RevenueID, HospNum, IdNum, Code, Description, "
             "TransDate, LastName, FirstName, RequestDoctorCode) VALUES ('8290001', 'CT', 'H009504', "
             "'003168OPD', 'CT001', 'CT Brain Plain', '2026-12-11 08:00:00', 'Miranda', 'Joy', 'D004')");
        exec(QStringLiteral("INSERT INTO RADIOLOGY..tbCTResult (RequestNum, RevenueID, HospNum, Idnum, "
                            "Interpretation, ResultDate, VerifyDate, VerifyByID, RadCode, isReleased) VALUES "
                            "('8290001', 'CT', 'H009504', '003168OPD', %1, '2026-12-11 10:00:00', "
                            "'2026-12-11 10:00:00', 'D001', 'D001', '0')")
                 .arg(platform::SqlLiteral(text)));
    }
};

// The demo result, a draft of 90 lines and a page printed at an A4 site: on
// the preview's pages and on paper no two blocks share ink, and each page
// keeps its body and its closing blocks apart from the page footer.
TEST_F(PrintedPageTest, NoBlockPrintsOverAnotherOnAnyPage)
{
    struct Case {
        const char *what, *request, *status, *client;
        int lines;
        bool verifyAndPrint;
    } cases[] = {
        {"the demo result", "8200003", "V", "DEMO", 0, false},
        {"a draft of 90 lines", "8200002", "Y", "DEMO", 90, false},
        {"a page at ZORP", "8200003", "V", "ZORP", 0, false},
        {"a verified long result at ZORP", "8200002", "Y", "ZORP", 70, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Prog.ClientCode = c.client;
        QPointer<frmResultEntry> w = open(c.request, c.status);
        ASSERT_NE(w, nullptr);
        if (c.lines > 0) {
            QString body = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs22 ";
            for (int i = 1; i <= c.lines; ++i)
                body += QString("Finding line %1 of the report.\\par ").arg(i, 3, 10, QChar('0'));
            w->txtInterpretation->SetTextRTF(body + "}");
        }
        if (c.verifyAndPrint)
            ui::Press(w->txtInterpretation, vbKeyF4);
        else
            ui::Click(w->cmdPrint1);
        frmPreview &preview = frmPreview::Default();
        ASSERT_TRUE(preview.Visible());
        const std::vector<Placement> previewed = resultprint::LastPlacements();
        const int previewPages = expectNoOverlap(previewed, std::string(c.what) + ", preview");
        EXPECT_EQ(previewPages, preview.tabPreview->Tabs());
        for (int page = 1; page <= previewPages; ++page)
            EXPECT_TRUE(placedOn(previewed, page, resultprint::Body)) << page;

        const QString text = printPreview();
        const std::vector<Placement> printed = resultprint::LastPlacements();
        const int pages = expectNoOverlap(printed, std::string(c.what) + ", paper");
        EXPECT_EQ(c.lines > 60 ? pages > 1 : pages == 1, true) << pages;
        for (int page = 1; page <= pages; ++page) {
            EXPECT_TRUE(placedOn(printed, page, resultprint::Body)) << page;
            EXPECT_TRUE(placedOn(printed, page, resultprint::kPageFooter)) << page;
            EXPECT_TRUE(placedOn(printed, page, resultprint::Header)) << page;
        }
        EXPECT_TRUE(placedOn(printed, pages, resultprint::Signatories));
        // The header's two rules each stand on one line of their own.
        int rules = 0;
        for (auto it = QRegularExpression("_{40,}").globalMatch(text); it.hasNext(); it.next())
            ++rules;
        EXPECT_EQ(rules, 2 * pages) << text.toStdString();
        // Each date on the line of its label, all three in one form.
        for (const char *label : {"DATE REQUESTED", "DATE OF PROCEDURE", "DATE FINALIZED"}) {
            const QRegularExpression line(QString(label) + R"(\s*:\s*(\S*))");
            const auto m = line.match(text);
            ASSERT_TRUE(m.hasMatch()) << label << "\n" << text.toStdString();
            if (QString(label) != "DATE FINALIZED" || QString(c.status) == "V" || c.verifyAndPrint) {
                EXPECT_TRUE(QRegularExpression(R"(^\d\d/\d\d/\d{4}$)").match(m.captured(1)).hasMatch())
                    << label << ": " << m.captured(1).toStdString();
            }
        }
        if (c.lines > 0) {
            for (int i = 1; i <= c.lines; ++i)
                EXPECT_EQ(text.count(QString("Finding line %1 ").arg(i, 3, 10, QChar('0'))), 1) << i;
        }
        if (w) w->Unload();
        QFile::remove(paper());
    }
}

// A layout row that leaves the body no room: neither the preview nor the
// paper prints a page without the result, and nothing is released.
TEST_F(PrintedPageTest, ALayoutWithoutRoomForTheTextPrintsAndReleasesNothing)
{
    const QString message = "The result text does not fit in the page layout of this section. Nothing was "
                            "printed; please have the section's print layout corrected.";
    // The paper's layout only: the preview opens, its Print refuses.
    exec("UPDATE RADIOLOGY..tbRadioPrintAlignment SET DTopMargin = 14000 WHERE Mode = '1'");
    QPointer<frmResultEntry> w = open("8200002", "Y");
    ASSERT_NE(w, nullptr);
    ui::Press(w->txtInterpretation, vbKeyF4); // Verify & Print
    frmPreview &preview = frmPreview::Default();
    ASSERT_TRUE(preview.Visible());
    dialogs.Answer("Do you want to Print this to PDF?", vbNo);
    dialogs.Answer(message);
    ui::Click(preview.btnPreview(0));
    EXPECT_TRUE(preview.IsLoaded()) << "left open";
    EXPECT_FALSE(QFile::exists(paper()));
    EXPECT_NE(released("8200002"), "1");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM BUILD_FILE..tbUserLog WHERE Activity LIKE 'RELEASED VERIFIED%'"),
              "0");
    preview.Unload();

    // Both layouts: no preview at all.
    exec("UPDATE RADIOLOGY..tbRadioPrintAlignment SET DTopMargin = 14000");
    QPointer<frmResultEntry> again = open("8200003", "V");
    ASSERT_NE(again, nullptr);
    dialogs.Answer(message);
    ui::Click(again->cmdPrint1);
    EXPECT_FALSE(frmPreview::Default().Visible());
    EXPECT_NE(released("8200003"), "1");
}

// A CT result printed through the formatted result report prints its own
// text with its radiologist and signature; a result with no text prints
// nothing and is not released.
TEST_F(PrintedPageTest, EverySectionsFormattedResultPrintsItsOwnText)
{
    Prog.SetupResultFormatted = true;
    Prog.RightPrintResult = true;
    Prog.RisSetting29 = true; // the radiologist's signature
    ctResult("{\\rtf1\\ansi No intracranial haemorrhage. The ventricles are normal.\\par}");
    results::OpenRequest r{"8290001", "CT", "1", "H009504", "V", {}, {}};
    StoredProcs::SelectSection(QStringLiteral("CT"));
    QPointer<frmResultEntry> w = results::OpenResultEntryWindow(r);
    ASSERT_NE(w, nullptr);
    ui::Click(w->cmdPrint1);
    ASSERT_EQ(printed.size(), 1);
    const QString page = pdfText(printed.last());
    EXPECT_TRUE(page.contains("No intracranial haemorrhage.")) << page.toStdString();
    EXPECT_TRUE(page.contains("Santos")) << page.toStdString();
    EXPECT_TRUE(page.contains("Radiologist"));
    EXPECT_FALSE(page.contains("DRAFT"));
    w->Unload();

    // The same request with its text gone: nothing printed, nothing released.
    exec("UPDATE RADIOLOGY..tbCTResult SET Interpretation = '{\\rtf1\\ansi \\par}', isReleased = '0'");
    QPointer<frmResultEntry> blank = results::OpenResultEntryWindow(r);
    ASSERT_NE(blank, nullptr);
    dialogs.Answer("This result has no text to print. Save the result first.");
    ui::Click(blank->cmdPrint1);
    EXPECT_EQ(printed.size(), 1);
    EXPECT_EQ(released("8290001", "tbCTResult"), "0");
}

// The report engine's result report: a draft is marked as one and signed by
// no one; the birth date and the exam date print.
TEST_F(PrintedPageTest, TheResultReportMarksADraftAndPrintsTheDates)
{
    Prog.RisSetting38 = 0; // the report engine
    Prog.RightPrintResult = true;
    exec("UPDATE RADIOLOGY..tbXRResult SET ExamDate = '2026-12-11 09:20:00', ResultDate = NULL, VerifyByID = "
         "NULL "
         "WHERE RequestNum = '8200002'");
    exec("UPDATE PATIENT_DATA..tbMaster SET BirthDate = '1990-04-02' WHERE HospNum = 'H009504'");
    const QString birth =
        scalar("SELECT CONVERT(VARCHAR(10), BirthDate, 101) FROM PATIENT_DATA..tbMaster WHERE "
               "HospNum = 'H009504'");
    ASSERT_EQ(birth, "04/02/1990");
    QPointer<frmResultEntry> w = open("8200002", "Y");
    ASSERT_NE(w, nullptr);
    w->dtpExamDate->SetValue(QDateTime(QDate(2026, 12, 11), QTime(9, 20)));
    ui::Click(w->cmdPrint1);
    ASSERT_EQ(printed.size(), 1);
    const QString page = pdfText(printed.last());
    EXPECT_TRUE(page.contains("Unofficial Result")) << page.toStdString();
    EXPECT_TRUE(page.contains("DRAFT - NOT VERIFIED"));
    EXPECT_FALSE(
        page.contains(QRegularExpression("^\\s*Radiologist\\s*$", QRegularExpression::MultilineOption)));
    EXPECT_TRUE(page.contains(QRegularExpression("Birth Date:\\s+" + QRegularExpression::escape(birth))))
        << page.toStdString();
    EXPECT_TRUE(page.contains(QRegularExpression("Exam Date:\\s+12/11/2026"))) << page.toStdString();
}

// A stored version printed from the versions panel prints that version's
// text: through the formatted report, and through the result report when
// the report's user is the verifier who logged in for the print.
TEST_F(PrintedPageTest, AStoredVersionPrintsItsTextWhateverTheSetUp)
{
    Prog.RightPrintResult = true;
    for (const bool formatted : {true, false}) {
        SCOPED_TRACE(formatted ? "formatted" : "login ID");
        Prog.SetupResultFormatted = formatted;
        Prog.SetupLoginID = !formatted;
        Prog.AuthorizedEmployeeCode = "3002"; // who logged in for an earlier verification
        printed.clear();
        QPointer<frmResultEntry> w = open("8200003", "V");
        ASSERT_NE(w, nullptr);
        ui::Click(w->cmdView);
        w->grdVersions->SetRow(1);
        w->grdVersions->DblClick();
        const QString version = w->SelectedVersion;
        ASSERT_FALSE(version.isEmpty());
        const QString old =
            scalar("SELECT Interpretation FROM RADIOLOGY..tbXrResultHistory WHERE HistoryID = " + version);
        resultprint::ResultDocument doc;
        doc.setRtf(resultprint::Body, old);
        const QString firstWords = doc.plainText(resultprint::Body).simplified().left(30);
        ASSERT_FALSE(firstWords.isEmpty());
        ui::Click(w->cmdPrintVersion);
        ASSERT_EQ(printed.size(), 1);
        const QString page = pdfText(printed.last()).simplified();
        EXPECT_TRUE(page.contains(firstWords)) << firstWords.toStdString() << "\n" << page.toStdString();
        EXPECT_FALSE(page.contains("Vertebral heights")) << "the current text printed instead";
        w->Unload();
    }
}

// An addendum to the released 8200004 keeps its first text as version 1, in
// history row 3 (rows 1 and 2 are the versions of 8200003): "Print Result"
// of version 1 prints that first text, through the result report and
// through the formatted one, not the amended text.
TEST_F(PrintedPageTest, AVersionPrintsItsOwnTextWhenItsNumberIsNotItsHistoryRow)
{
    Prog.RightPrintResult = true;
    QPointer<frmResultEntry> w = open("8200004", "Re");
    ASSERT_NE(w, nullptr);
    w->txtInterpretation->SetText(
        "CHEST PA\nSmall left pleural effusion.\nIMPRESSION: Left pleural effusion.");
    ui::Press(w->txtInterpretation, vbKeyF3);
    ASSERT_TRUE(w.isNull() || !w->IsLoaded());
    ASSERT_EQ(scalar("SELECT HistoryID FROM RADIOLOGY..tbXrResultHistory WHERE RequestNum = '8200004' AND "
                     "Version = 1"),
              "3");
    for (const bool formatted : {false, true}) {
        SCOPED_TRACE(formatted ? "formatted result report" : "result report");
        Prog.SetupResultFormatted = formatted;
        printed.clear();
        QPointer<frmResultEntry> v = open("8200004");
        ASSERT_NE(v, nullptr);
        ui::Click(v->cmdView);
        ASSERT_EQ(v->grdVersions->Rows(), 2);
        ASSERT_EQ(v->grdVersions->TextMatrix(1, 1), "1");
        ui::DoubleClickCell(v->grdVersions, 1, 1);
        ASSERT_EQ(v->SelectedVersion, "1");
        ui::Click(v->cmdPrintVersion);
        ASSERT_EQ(printed.size(), 1);
        const QString page = pdfText(printed.last()).simplified();
        EXPECT_TRUE(
            page.contains("The lungs are clear. The heart is normal in size. IMPRESSION: Normal chest."))
            << page.toStdString();
        EXPECT_FALSE(page.contains("pleural effusion")) << page.toStdString();
        v->Unload();
    }
}

// The request block dates the request by the request: 8200003 was requested
// on 12/10, done on 12/10 and its result finalized on 12/12.
TEST_F(PrintedPageTest, TheDateRequestedIsTheRequestsOwn)
{
    exec("UPDATE RADIOLOGY..tbXRResult SET ResultDate = '2026-12-12 09:30:00' WHERE RequestNum = '8200003'");
    QPointer<frmResultEntry> w = open("8200003", "V");
    ASSERT_NE(w, nullptr);
    ui::Click(w->cmdPrint1);
    ASSERT_TRUE(frmPreview::Default().Visible());
    const QString text = printPreview().simplified();
    EXPECT_TRUE(text.contains("DATE REQUESTED : 12/10/2026 DATE OF PROCEDURE : 12/10/2026 DATE FINALIZED : "
                              "12/12/2026"))
        << text.toStdString();
}

// The disclaimer under the signatories prints whole on paper, as in the
// preview, whatever fonts the workstation has.
TEST_F(PrintedPageTest, TheDisclaimerPrintsWhole)
{
    QPointer<frmResultEntry> w = open("8200003", "V");
    ASSERT_NE(w, nullptr);
    ui::Click(w->cmdPrint1);
    ASSERT_TRUE(frmPreview::Default().Visible());
    const QString text = printPreview().simplified();
    EXPECT_TRUE(text.contains("*The above mentioned report is subjective medical opinion only based on the "
                              "objective imaging findings and should be correlated with the durovidl, "
                              "biochemical, microbiological and other parameters before it can be used as a "
                              "basis for management."))
        << text.toStdString();
}

// A PDF that cannot be written is reported and releases nothing; at a site
// whose print mode follows the result text, print mode 4 checks for a table
// too and prints along one path only.
TEST_F(PrintedPageTest, AnUnwritablePdfIsReportedAndTheTableCheckRunsInModeFour)
{
    QPointer<frmResultEntry> w = open("8200003", "V");
    ASSERT_NE(w, nullptr);
    ui::Click(w->cmdPrint1);
    frmPreview &preview = frmPreview::Default();
    ASSERT_TRUE(preview.Visible());
    dialogs.Answer("Do you want to Print this to PDF?", vbYes);
    dialogs.AnswerSaveFile(out.filePath("no such folder/result.pdf"));
    dialogs.Answer(
        QStringLiteral("The file %1 could not be written: the folder %2 does not exist. Nothing was "
                       "printed; choose another folder, or make room on that disk, and print again.")
            .arg(out.filePath("no such folder/result.pdf"), out.filePath("no such folder")));
    ui::Click(preview.btnPreview(0));
    EXPECT_TRUE(preview.IsLoaded());
    EXPECT_NE(released("8200003"), "1");
    preview.Unload();

    components::Program.KestraClasses = std::make_shared<KESTRAClasses::clsKESTRA>();
    Prog.ClientSwitch3 = true;
    Prog.RisSetting38 = 4;
    ui::Click(w->cmdPrint1); // the demo result holds a table
    EXPECT_TRUE(frmPreview::Default().Visible());
    EXPECT_EQ(Prog.RisSetting38, 3);
    EXPECT_TRUE(printed.isEmpty()) << "printed by the component as well";
}

} // namespace
