#include "support/program_fixture.h"

#include "app/hooks.h"
#include "common/reports.h"
#include "platform/report/report_window.h"
#include "platform/services/services.h"
#include "reports/frmreport.h"

#include "support/ui.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QRegularExpression>

using common::CurrentReport;
using common::Prog;

namespace {

// The default text for write(). The third parameter is a date, so that conversion can succeed or
// fail, and the table names a database other than the one the tests ask for, so that redirection
// shows.
const char *threeParameters = R"(parameter A text
parameter B text
parameter C date
table tbPatient PATIENT_DATA.dbo.tbPatient
section report-header height=10
  field w=100 = "A=" & {?A}
)";

// The subreport has parameters and a table of its own, apart from the main report's single Slip;
// its Copy is a number, so a text value has to be converted.
const char *withSubreport = R"(parameter Slip text
section report-header height=10
  field w=100 = {?Slip}
begin subreport CHARGESLIP
parameter RefNum text
parameter Copy number
table tbXRRequest PATIENT_DATA.dbo.tbXRRequest
section report-header height=10
  field w=100 = {?RefNum}
end subreport
)";

// Gives each test an empty program folder and a printer that writes numbered PDF files there, so
// that printing can be counted and read back.
class ReportsTest : public ProgramTest {
protected:
    ReportsTest() : ProgramTest(QStringLiteral("2001"))
    {
        app::InstallProgramHooks(); // the report viewer window among them
        // Opening a file for writing creates no folders, so both levels must exist before write()
        // is used.
        QDir(program.path()).mkpath("Reports/customised");
        platform::SetProgramFolder(program.path());
        // The count goes up before the name is made, so the first job is print1.pdf, the number
        // pdfPages() takes. It counts printers asked for: 0 means that printing never got that
        // far.
        platform::Report::SetPrinterFactory([this] {
            ++prints;
            auto printer = std::make_unique<QPrinter>();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(program.filePath(QStringLiteral("print%1.pdf").arg(prints)));
            return printer;
        });
    }
    // An existing file is overwritten. The file closes on return, so a report can be loaded
    // straight after. A failed assertion leaves only this helper, not the test.
    void write(const QString &relative, const char *text = threeParameters)
    {
        QFile f(program.filePath(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // As every caller names a report.
    static QString requested(const QString &name) { return platform::ProgramFolder() + "\\Reports\\" + name; }
    int pdfPages(int print)
    {
        QFile f(program.filePath(QStringLiteral("print%1.pdf").arg(print)));
        if (!f.open(QIODevice::ReadOnly)) return 0;
        // The character after "Page" must not be an s, which keeps the page tree's "/Type /Pages"
        // out of the count. Reading as Latin-1 turns each byte into one character, so binary
        // streams do no harm. A missing file counts as 0 pages.
        return int(QString::fromLatin1(f.readAll()).count(QRegularExpression("/Type\\s*/Page[^s]")));
    }
    // The viewer window's buttons, read as the user sees them.
    void expectViewer(bool exportShown, bool consignmentShown = false, bool groupTree = false)
    {
        // Only queues the check, so it must come before the call that opens the viewer. The flags
        // are captured by value because the handler runs after this function has returned, and
        // clicking Close is what lets the opener go on.
        dialogs.OnShow("frmReport", [=](platform::Form &f) {
            auto &w = static_cast<reports::frmReport &>(f);
            EXPECT_EQ(w.crvReport->option(251), groupTree); // the statistical reports' flag
            EXPECT_EQ(!w.cmdExport->isHidden(), exportShown);
            EXPECT_EQ(!w.cmdCathAddCon->isHidden(), consignmentShown);
            ui::Click(w.cmdClose);
        });
    }

    QTemporaryDir program;
    int prints = 0;
};

} // namespace

TEST_F(ReportsTest, TheCustomisedCopyIsPreferred)
{
    write("Reports/ChargeSlip.rpt");
    ModFunc::LoadReport(requested("ChargeSlip.rpt"), "RADIOLOGY", {});
    ASSERT_NE(CurrentReport(), nullptr);
    EXPECT_FALSE(CurrentReport()->FilePath().contains("customised"));

    // The same path is asked for again; only the presence of a copy in the customised folder
    // changes which file is loaded.
    write("Reports/customised/ChargeSlip.rpt");
    ModFunc::LoadReport(requested("ChargeSlip.rpt"), "RADIOLOGY", {});
    ASSERT_NE(CurrentReport(), nullptr);
    EXPECT_TRUE(CurrentReport()->FilePath().contains("customised"));
    EXPECT_TRUE(Prog.ReportLoading);
}

TEST_F(ReportsTest, AMissingFileIsNamedAndNothingIsShownOrPrinted)
{
    dialogs.Answer("ChargeSlip.rpt not exists. Please contact IT Department.");
    ModFunc::LoadReport(requested("ChargeSlip.rpt"), "RADIOLOGY", {"1"});
    EXPECT_FALSE(Prog.ReportLoading);
    // After a failed load, showing does nothing, whether it is to print directly (third argument
    // true) or to open the viewer (false).
    ModFunc::ShowReport(false, "Charge Slip", true, 1, "", "", "", "", "");
    ModFunc::ShowReport(false, "Charge Slip", false, 1, "", "", "", "", "");
    EXPECT_EQ(prints, 0);

    dialogs.Answer("Census.rpt not exists.");
    ModFunc::OpenAndPrintReport(requested("Census.rpt"), "RADIOLOGY", {});
    EXPECT_FALSE(Prog.ReportLoading);
    EXPECT_EQ(prints, 0);
}

TEST_F(ReportsTest, ParametersGoInOrderAndTablesArePointedAtTheDatabase)
{
    write("Reports/Ledger.rpt");
    ModFunc::LoadReport(requested("Ledger.rpt"), "RADIOLOGY", {"first", "second"});
    // This reference is good only until the next report is loaded, which is why the later checks
    // ask for CurrentReport() again.
    platform::Report &r = *CurrentReport();
    EXPECT_EQ(r.ParameterFields(1).Value().toString(), "first");
    EXPECT_EQ(r.ParameterFields(2).Value().toString(), "second");
    // Two values for three fields leave the last one unset; that is no error at loading.
    EXPECT_FALSE(r.ParameterFields(3).HasCurrentValue());
    // Only the database part is replaced: PATIENT_DATA.dbo.tbPatient becomes
    // RADIOLOGY.dbo.tbPatient.
    EXPECT_EQ(r.Tables(1).Location(), "RADIOLOGY.dbo.tbPatient");
    EXPECT_EQ(r.Tables(1).LogOnDatabaseName(), "RADIOLOGY");

    // Elements past the last field are ignored; a date text reaches a date field as a date.
    ModFunc::OpenAndPrintReport(requested("Ledger.rpt"), "Patient_data", {"a", "b", "12/1/2026", "extra"});
    // The text is read month first: 12/1/2026 is the first of December, not the twelfth of
    // January.
    EXPECT_EQ(CurrentReport()->ParameterFields(3).Value().toDate(), QDate(2026, 12, 1));
    EXPECT_EQ(CurrentReport()->Tables(1).Location(), "Patient_data.dbo.tbPatient");
    EXPECT_EQ(prints, 1);
    EXPECT_TRUE(Prog.ReportLoading);

    // A location without a database part has nothing to replace, and this is an error instead of a
    // silent skip.
    platform::DatabaseTable bare("tbPatient", "tbPatient");
    EXPECT_THROW(ModFunc::SetReportTableLogOn(bare, "RADIOLOGY"), platform::ReportError);
}

TEST_F(ReportsTest, PrintingFailureNamesTheParameterWhoseTurnItWas)
{
    write("Reports/Ledger.rpt");
    // The first two values go in; the third cannot become a date, and the message is that value
    // itself. No printer has been asked for by then.
    dialogs.Answer("not a day");
    ModFunc::OpenAndPrintReport(requested("Ledger.rpt"), "RADIOLOGY", {"a", "b", "not a day"});
    EXPECT_FALSE(Prog.ReportLoading);
    EXPECT_EQ(prints, 0);
}

TEST_F(ReportsTest, DirectPrinting)
{
    write("Reports/ChargeSlip.rpt");
    ModFunc::LoadReport(requested("ChargeSlip.rpt"), "RADIOLOGY", {"x"});
    // A refusal for lack of access keeps the report loaded, so the next call can print it without
    // loading again.
    dialogs.Answer("Direct Printing Cancelled. (No Access)");
    ModFunc::ShowReport(false, "Result", true, 1, "VIEWRESULTONLY", "", "", "", "");
    EXPECT_EQ(prints, 0);
    ASSERT_NE(CurrentReport(), nullptr);

    ModFunc::ShowReport(false, "Charge Slip", true, 2, "", "", "", "", "");
    EXPECT_EQ(prints, 1);
    // Two copies of a one-page report come out as one job of two pages.
    EXPECT_EQ(pdfPages(1), 2);
    EXPECT_EQ(CurrentReport(), nullptr);
}

TEST_F(ReportsTest, ViewerButtonsFollowTheOpener)
{
    write("Reports/IncomeReport_Newer.rpt");
    ModFunc::LoadReport(requested("IncomeReport_Newer.rpt"), "RADIOLOGY", {});
    EXPECT_TRUE(Prog.ReportExportEnabled);
    expectViewer(true);
    ModFunc::ShowReport(false, "Income", false, 1, "", "", "", "", "");
    EXPECT_FALSE(Prog.ReportExportEnabled); // cleared by the viewer
    EXPECT_EQ(CurrentReport(), nullptr);

    // The same file as before, now through OpenAndShowReport with its flag false: the export
    // button depends on how the report was opened, not on the file alone.
    expectViewer(false);
    ModFunc::OpenAndShowReport("RADIOLOGY", requested("IncomeReport_Newer.rpt"), "Income", false, {});

    write("Reports/LogbookReport.rpt");
    // With the flag true the logbook gets both the export button and the group tree; with false,
    // below, it gets neither.
    expectViewer(true, false, true);
    ModFunc::OpenAndShowReport("RADIOLOGY", requested("LogbookReport.rpt"), "Logbook", true, {});
    write("Reports/customised/LogbookReport.rpt");
    expectViewer(false);
    ModFunc::OpenAndShowReport("RADIOLOGY", requested("LogbookReport.rpt"), "Logbook", false, {});

    write("Reports/CathlabInventoryReportNonConsignment.rpt");
    ModFunc::LoadReport(requested("CathlabInventoryReportNonConsignment.rpt"), "RADIOLOGY", {});
    expectViewer(false, true);
    ModFunc::ShowReport(false, "Cath Lab", false, 1, "", "", "", "", "");

    write("Reports/Census.rpt");
    ModFunc::LoadReport(requested("Census.rpt"), "RADIOLOGY", {});
    expectViewer(true);
    ModFunc::ShowReport(false, "Census Report", false, 1, "", "", "", "", "");
}

TEST_F(ReportsTest, PrintingAVerifiedResultFromTheViewerReleasesIt)
{
    exec("INSERT INTO RADIOLOGY..tbXRResult (RequestNum, HospNum, isReleased) VALUES ('XR-1', 'H1', '0')");
    // The release needs to know which result table to update, so this is set before the viewer
    // opens.
    Prog.CurrentResultTable = "tbXRResult";
    Prog.CurrentSectionForm = "XR";
    write("Reports/RadioResult.rpt");
    int printed = 0;
    bool printerCancelled = true;
    // Replaces real printing. It fails until printerCancelled is cleared, so one visit to the
    // viewer covers both a failed and a successful print.
    reports::frmReport::SetPrintAction([&](platform::Report &) {
        if (printerCancelled) throw platform::ReportError("cancelled");
        ++printed;
    });
    // Queries afresh on each call, so it can be used in the middle of the viewer's handler.
    auto released = [this] {
        return db->Execute("SELECT isReleased FROM RADIOLOGY..tbXRResult WHERE RequestNum = 'XR-1'").Text(0);
    };

    ModFunc::LoadReport(requested("RadioResult.rpt"), "RADIOLOGY", {});
    dialogs.Answer("cancelled");
    dialogs.OnShow("frmReport", [&](platform::Form &f) {
        auto &w = static_cast<reports::frmReport &>(f);
        ui::Click(w.cmdPrint); // the printer failed: nothing is released
        EXPECT_EQ(released(), "0");
        printerCancelled = false;
        ui::Click(w.cmdPrint);
        ui::Click(w.cmdClose);
    });
    // The last three arguments are the request, hospital and ID numbers, which come back in the
    // user log's line below.
    ModFunc::ShowReport(false, "Result", false, 1, "PRINTRESULT", "", "XR-1", "H1", "IPD1");
    EXPECT_EQ(printed, 1);
    EXPECT_EQ(released(), "1");
    EXPECT_EQ(db->Execute("SELECT Activity FROM BUILD_FILE..tbUserLog").Text(0),
              "RELEASED VERIFIED RESULT{XR-1}; HOSPNUM:H1 ;IDNUM:IPD1");

    ModFunc::LoadReport(requested("RadioResult.rpt"), "RADIOLOGY", {});
    dialogs.OnShow("frmReport", [](platform::Form &f) {
        auto &w = static_cast<reports::frmReport &>(f);
        EXPECT_FALSE(w.cmdPrint->isEnabled());
        EXPECT_EQ(w.cmdPrint->ToolTipText(), "Please notify IT department for result printing access.");
        ui::Click(w.cmdClose);
    });
    ModFunc::ShowReport(false, "Result", false, 1, "VIEWRESULTONLY", "", "XR-1", "H1", "IPD1");
}

TEST_F(ReportsTest, SubreportsGetTheHospitalTablesAndParameters)
{
    write("Reports/ChargeSlip.rpt", withSubreport);
    // Set before the report is prepared, since the subreport is expected to carry this name.
    Prog.HospitalName = "Quillmere Medical Center";
    ModFunc::LoadReport(requested("ChargeSlip.rpt"), "RADIOLOGY", {"S-1"});
    // Values go in by position: "2" becomes the number 2 for Copy, and the third has no field and
    // is dropped.
    ModFunc::PrepareSubreport("CHARGESLIP", "RADIOLOGY", {"S-1", "2", "ignored"});
    platform::Report &sub = CurrentReport()->OpenSubreport("CHARGESLIP");
    EXPECT_EQ(sub.HospitalName(), "Quillmere Medical Center");
    EXPECT_EQ(sub.Tables(1).Location(), "RADIOLOGY.dbo.tbXRRequest");
    EXPECT_EQ(sub.ParameterFields(1).Value().toString(), "S-1");
    EXPECT_EQ(sub.ParameterFields(2).Value().toDouble(), 2.0);
    // A name the report does not contain is an error, and so, below, is any name when no report is
    // loaded.
    EXPECT_THROW(ModFunc::PrepareSubreport("REQUESTFORM", "RADIOLOGY", {}), platform::ReportError);

    common::ReleaseCurrentReport();
    EXPECT_THROW(ModFunc::PrepareSubreport("CHARGESLIP", "RADIOLOGY", {}), platform::ReportError);
}

TEST_F(ReportsTest, FileExistsSeesHiddenFilesButNotFolders)
{
    write("Reports/.hidden.rpt");
    EXPECT_TRUE(ModFunc::FileExists(platform::ProgramFolder() + "\\Reports\\.hidden.rpt"));
    // The fixture has created this folder, so the answer is false because it is a folder and not
    // because nothing is there.
    EXPECT_FALSE(ModFunc::FileExists(platform::ProgramFolder() + "\\Reports\\customised"));
    EXPECT_FALSE(ModFunc::FileExists(""));
}

TEST_F(ReportsTest, AReportWhoseQueryFailsOpensNoViewer)
{
    write("Reports/Broken.rpt", R"(query
  SELECT Nothing FROM RADIOLOGY..tbNoSuchTable
end
section details height=5
  field w=50 = {Nothing}
)");
    // OpenAndShowReport turns the failure into this message and lets the report go. ShowReport,
    // further down, throws instead and leaves the telling to its caller.
    dialogs.Answer("Cannot open the report Broken.rpt.");
    ModFunc::OpenAndShowReport("RADIOLOGY", requested("Broken.rpt"), "Broken", false, {});
    EXPECT_FALSE(Prog.ReportLoading);
    EXPECT_EQ(CurrentReport(), nullptr);

    // Loading raises no message here: the query's failure comes out only when the report is shown.
    ModFunc::LoadReport(requested("Broken.rpt"), "RADIOLOGY", {});
    EXPECT_THROW(ModFunc::ShowReport(false, "Broken", false, 1, "", "", "", "", ""), platform::ReportError);
    for (platform::Form *f : platform::LoadedForms())
        EXPECT_NE(f->Name(), "frmReport");
}

TEST_F(ReportsTest, ExportToExcelWritesTheChosenFile)
{
    write("Reports/LogbookReport.rpt");
    ModFunc::LoadReport(requested("LogbookReport.rpt"), "RADIOLOGY", {"x"});
    const QString target = program.filePath("logbook.xls");
    // The replies are used in order, one for each click on the export button: first a cancelled
    // choice, then the target file.
    dialogs.AnswerSaveFile(std::nullopt).AnswerSaveFile(target);
    dialogs.OnShow("frmReport", [](platform::Form &f) {
        auto &w = static_cast<reports::frmReport &>(f);
        ui::Click(w.cmdExport); // cancelled: nothing written
        ui::Click(w.cmdExport);
        ui::Click(w.cmdClose);
    });
    ModFunc::ShowReport(false, "Logbook Report", false, 1, "", "", "", "", "");
    EXPECT_EQ(dialogs.FileRequests().back().filter, "Microsof Excel (*.xls)|*.xls");
    EXPECT_TRUE(QFileInfo::exists(target));
}
