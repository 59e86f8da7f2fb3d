// The report viewer window as a user meets it after a report helper opened
// a report: printing (and what a print releases or marks), the consignment
// items, the spreadsheet export, its layout and its closing.
#include "viewer_fixture.h"

#include "common/checks.h"
#include "common/state.h"
#include "platform/report/report_document.h"
#include "reports/frmreport.h"
#include "reports/viewer_hooks.h"

#include "support/full_disk.h"
#include "support/print_service.h"
#include "support/printed_sheet.h"
#include "support/report_text.h"
#include "support/ui.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>

using common::Prog;

namespace {

const char *resultReport = R"(parameter RequestNum text
section report-header height=10
  field w=100 = "Result " & {?RequestNum}
)";

class FrmReportTest : public ViewerTest {
protected:
    FrmReportTest()
    {
        write(QStringLiteral("Reports/RadioResult.rpt"), resultReport);
        exec(
            "INSERT INTO RADIOLOGY..tbXRResult (RequestNum, HospNum, isReleased) VALUES ('XR-1', 'H1', '0')");
        exec("INSERT INTO RADIOLOGY..tbRadiology_UserLogin (logsequence, EmployeeID, LogInDate, Remarks) "
             "VALUES (1, '2001', '2026-12-10 08:00', '')");
        Prog.CurrentResultTable = QStringLiteral("tbXRResult");
        Prog.CurrentSectionForm = QStringLiteral("XRAY");
    }
    // The result XR-1 shown as result printing shows it, in `mode`; `user`
    // acts on the viewer.
    void showResult(const QString &mode, std::function<void(reports::frmReport &)> user)
    {
        ModFunc::LoadReport(requested(QStringLiteral("RadioResult.rpt")), QStringLiteral("RADIOLOGY"),
                            {QStringLiteral("XR-1")});
        dialogs.OnShow<reports::frmReport>([user](reports::frmReport &w) {
            user(w);
            if (w.IsLoaded()) ui::Click(w.cmdClose);
        });
        ModFunc::ShowReport(false, QStringLiteral("Result"), false, 1, mode, QString(),
                            QStringLiteral("XR-1"), QStringLiteral("H1"), QStringLiteral("IPD1"));
    }
    QString released()
    {
        return scalar("SELECT isReleased FROM RADIOLOGY..tbXRResult WHERE RequestNum = 'XR-1'");
    }
    int auditRows()
    {
        return scalar("SELECT COUNT(*) FROM BUILD_FILE..tbUserLog WHERE Activity = "
                      "'RELEASED VERIFIED RESULT{XR-1}; HOSPNUM:H1 ;IDNUM:IPD1'")
            .toInt();
    }
};

} // namespace

TEST_F(FrmReportTest, PrintReleasesAVerifiedResultOnlyWhenThePrinterWasChosen)
{
    showResult(QStringLiteral("PRINTRESULT"), [&](reports::frmReport &w) {
        cancelPrinter = true;
        ui::Click(w.cmdPrint); // the user cancels the printer choice
        EXPECT_EQ(released(), "0");
        EXPECT_EQ(auditRows(), 0);
        cancelPrinter = false;
        // The printer chosen, the user stops the print at its first page
        // with the Cancel of its progress: nothing printed, nothing
        // released, and nothing said of the user's own Cancel.
        dialogs.CancelProgressAt(1);
        ui::Click(w.cmdPrint);
        EXPECT_EQ(released(), "0");
        EXPECT_EQ(auditRows(), 0);
        EXPECT_FALSE(QFileInfo::exists(viewerPdf(1)));
        ui::Click(w.cmdPrint);
        EXPECT_EQ(released(), "1");
        EXPECT_EQ(auditRows(), 1);
        ui::Click(w.cmdPrint); // printed again: released still, a second row
        EXPECT_EQ(auditRows(), 2);
    });
    EXPECT_EQ(viewerPrints, 3);
    ASSERT_EQ(dialogs.Progress().size(), 3u);
    EXPECT_EQ(dialogs.Progress()[0].text, QStringLiteral("Printing RadioResult..."));
    EXPECT_EQ(scalar("SELECT EmployeeID || '/' || Module FROM BUILD_FILE..tbUserLog"), "2001/XRAY");
    // What went to the printer is the result.
    EXPECT_TRUE(reporttext::PdfText(viewerPdf(2)).contains("Result XR-1"));
}

TEST_F(FrmReportTest, TheModeDecidesWhatPrintDoes)
{
    struct Case {
        const char *mode;
        bool printable;
        const char *releasedAfter;
    };
    const Case cases[] = {
        {"PRINTRESULT", true, "1"}, {"", true, "0"}, {"ANYTHING", true, "0"}, {"VIEWRESULTONLY", false, "0"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        exec("UPDATE RADIOLOGY..tbXRResult SET isReleased = '0'");
        const int before = viewerPrints;
        showResult(QString::fromLatin1(c.mode), [&](reports::frmReport &w) {
            EXPECT_EQ(w.cmdPrint->isEnabled(), c.printable);
            EXPECT_EQ(w.cmdPrint->ToolTipText().isEmpty(), c.printable);
            if (!c.printable) {
                EXPECT_EQ(w.cmdPrint->ToolTipText(),
                          "Please notify IT department for result printing access.");
            }
            ui::Click(w.cmdPrint);
            // The viewer's own print key goes the same way.
            ui::PressQt(w.crvReport, Qt::Key_P, Qt::ControlModifier);
        });
        EXPECT_EQ(viewerPrints - before, c.printable ? 2 : 0);
        EXPECT_EQ(released(), c.releasedAfter);
    }
}

TEST_F(FrmReportTest, AReleaseWhoseAuditRowFailsReleasesNothing)
{
    // A result table outside the section family is refused.
    Prog.CurrentResultTable = QStringLiteral("tbXRResult; DELETE FROM RADIOLOGY..tbXRResult");
    dialogs.Answer(QStringLiteral("unable to update as isReleased."));
    showResult(QStringLiteral("PRINTRESULT"), [&](reports::frmReport &w) { ui::Click(w.cmdPrint); });
    EXPECT_EQ(released(), "0");
    EXPECT_EQ(auditRows(), 0);

    // The audit row cannot be written: the release is taken back.
    Prog.CurrentResultTable = QStringLiteral("tbXRResult");
    exec("DROP TABLE BUILD_FILE..tbUserLog");
    dialogs.Answer(QStringLiteral("unable to update as isReleased."));
    showResult(QStringLiteral("PRINTRESULT"), [&](reports::frmReport &w) { ui::Click(w.cmdPrint); });
    EXPECT_EQ(viewerPrints, 2);
    EXPECT_EQ(released(), "0");
}

TEST_F(FrmReportTest, AtK7VAAPrintedWardRequestIsMarkedOnce)
{
    exec("INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, HospNum, Revenueid, RecordStatus) "
         "VALUES ('XR9001', 'H1', 'XR', '')");
    auto status = [this] {
        return scalar(
            "SELECT RecordStatus FROM STATION..tbNurseCommunicationFile WHERE RequestNum = 'XR9001'");
    };
    auto logRows = [this] {
        return scalar(
                   "SELECT COUNT(*) FROM RADIOLOGY..tbRadioLogRemarks WHERE Remark1 = 'XR9001' OR Remark1 = "
                   "'XR9999'")
            .toInt();
    };
    struct Case {
        const char *client, *requestNum;
        bool cancel;
        const char *statusAfter;
        int logRowsAfter;
        const char *numberAfter;
    };
    const Case cases[] = {
        {"K7VA", "XR9001", true, "", 0, "XR9001"},  // not printed: kept for the print
        {"K7VA", "XR9001", false, "P", 1, ""},      // printed: marked and logged
        {"K7VA", "XR9999", false, "P", 1, ""},      // no such request: nothing changes
        {"K7VA", "", false, "P", 1, ""},            // nothing to mark
        {"ZORP", "XR9001", false, "P", 1, "XR9001"} // another site neither reads nor clears it
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.client) + " " + c.requestNum);
        Prog.ClientCode = QString::fromLatin1(c.client);
        Prog.NurseCommRequestNum = QString::fromLatin1(c.requestNum);
        cancelPrinter = c.cancel;
        showResult(QString(), [](reports::frmReport &w) { ui::Click(w.cmdPrint); });
        EXPECT_EQ(status(), c.statusAfter);
        EXPECT_EQ(logRows(), c.logRowsAfter);
        EXPECT_EQ(Prog.NurseCommRequestNum, c.numberAfter);
    }
}

// A verified result printed from the window, by its Print and by the
// viewer's own print key, on a printer chosen in the print dialog: a queue
// of a real print service (a CUPS scheduler of the test's own). A queue
// that refuses jobs, the printer removed once chosen, or the service
// stopped: the user is told, naming the printer, that nothing was printed
// and the result is not released; no release or audit row is written. At
// the site that marks ward request forms, the form's mark does not wait
// for the queue. Once the queue takes the job, the result is released.
TEST_F(FrmReportTest, APrintThePrintServiceDidNotTakeReleasesNothingAndIsTold)
{
    reports::Hooks().printerChooser = {}; // the print dialog
    const QString printer = "Result-Laser";
    const QString notReleased = " The result is not released.";
    exec("INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, HospNum, Revenueid, RecordStatus) "
         "VALUES ('XR9002', 'H1', 'XR', '')");
    Prog.ClientCode = "K7VA";
    struct Case {
        const char *what;
        std::function<void(PrintService &)> change;
        QString told;
        bool listed = false; // the print dialog lists the printer still
    };
    const Case cases[] = {
        {"the queue refuses jobs", [&](PrintService &s) { s.RefuseJobs(printer, "paper jam"); },
         "The printer Result-Laser does not accept print jobs now (paper jam): nothing was printed. Print on "
         "another printer, or have this one put back in service and print again." +
             notReleased,
         true},
        {"the printer removed once chosen", [&](PrintService &s) { s.RemovePrinter(printer); },
         "The printer Result-Laser is no longer set up on this workstation: nothing was printed. Choose "
         "another printer and print again." +
             notReleased},
        {"the print service stopped once the printer was chosen", [&](PrintService &s) { s.Stop(); },
         "The print service that serves the printer Result-Laser does not answer (it is not running, or "
         "cannot be reached): nothing was printed. Have the print service started, then print again." +
             notReleased},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        PrintService cups;
        ASSERT_TRUE(cups.Running());
        cups.AddPrinter(printer);
        Prog.NurseCommRequestNum = "XR9002";
        exec("UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = '' WHERE RequestNum = 'XR9002'");
        showResult(QStringLiteral("PRINTRESULT"), [&](reports::frmReport &w) {
            dialogs.AnswerPrinter(printer, [&] { c.change(cups); });
            dialogs.Answer(c.told);
            ui::Click(w.cmdPrint);
            EXPECT_EQ(dialogs.MessageTexts().value(dialogs.MessageTexts().size() - 1), c.told);
            // The viewer's own print key goes the same way, the printer
            // still listed.
            if (c.listed) {
                dialogs.AnswerPrinter(printer);
                dialogs.Answer(c.told);
                ui::PressQt(w.crvReport, Qt::Key_P, Qt::ControlModifier);
            }
            EXPECT_EQ(dialogs.Pending(), 0u);
        });
        EXPECT_EQ(released(), "0");
        EXPECT_EQ(auditRows(), 0);
        EXPECT_EQ(
            scalar("SELECT RecordStatus FROM STATION..tbNurseCommunicationFile WHERE RequestNum = 'XR9002'"),
            "P");
        EXPECT_EQ(Prog.NurseCommRequestNum, "");
        if (cups.Running()) {
            EXPECT_EQ(cups.Jobs(printer), QStringList());
        }
        EXPECT_FALSE(QFile::exists(cups.PrintedFile(printer)));
    }

    PrintService cups;
    ASSERT_TRUE(cups.Running());
    cups.AddPrinter(printer);
    showResult(QStringLiteral("PRINTRESULT"), [&](reports::frmReport &w) {
        dialogs.AnswerPrinter(printer);
        ui::Click(w.cmdPrint);
    });
    EXPECT_EQ(released(), "1");
    EXPECT_EQ(auditRows(), 1);
    EXPECT_TRUE(cups.PrintedText(printer).contains("Result XR-1"));
    EXPECT_EQ(printedsheet::Outside(cups, printer), QStringList());
}

TEST_F(FrmReportTest, AddConsignmentOpensTheConsignmentItemsOverTheViewer)
{
    write(QStringLiteral("Reports/CathlabInventoryReportNonConsignment.rpt"), resultReport);
    int opened = 0;
    reports::Hooks().addConsignment = [&] { ++opened; };
    dialogs.OnShow<reports::frmReport>([&](reports::frmReport &w) {
        EXPECT_TRUE(w.cmdCathAddCon->isVisible());
        EXPECT_FALSE(w.cmdExport->isVisible());
        ui::Click(w.cmdCathAddCon);
        EXPECT_EQ(opened, 1);
        EXPECT_TRUE(w.isVisible()); // the viewer stays behind it
        EXPECT_NE(w.crvReport->reportSource(), nullptr);
        ui::Click(w.cmdClose);
    });
    ModFunc::OpenAndShowReport(QStringLiteral("RADIOLOGY"),
                               requested(QStringLiteral("CathlabInventoryReportNonConsignment.rpt")),
                               QStringLiteral("CathLabReport"), true, {});

    // Until the program installs the window, the command says it is not there.
    reports::ResetViewerHooks();
    dialogs.Answer(QStringLiteral("This command is not available yet."));
    dialogs.OnShow<reports::frmReport>([&](reports::frmReport &w) {
        ui::Click(w.cmdCathAddCon);
        ui::Click(w.cmdClose);
    });
    ModFunc::OpenAndShowReport(QStringLiteral("RADIOLOGY"),
                               requested(QStringLiteral("CathlabInventoryReportNonConsignment.rpt")),
                               QStringLiteral("CathLabReport"), true, {});
}

TEST_F(FrmReportTest, TheViewerFillsTheWindowBelowTheButtons)
{
    showResult(QString(), [](reports::frmReport &w) {
        EXPECT_EQ(w.Caption(), "Result");
        EXPECT_EQ(w.WindowState(), platform::vbMaximized);
        EXPECT_EQ(w.cmdClose->Left(), 210);
        EXPECT_EQ(w.cmdClose->Top(), 180);
        EXPECT_EQ(w.cmdPrint->Left(), 1830);
        EXPECT_EQ(w.cmdClose->Caption(), "&Close");
        EXPECT_EQ(w.cmdPrint->FontName(), "Arial");
        EXPECT_TRUE(w.cmdClose->Cancel());
        for (const auto &size : {QSize(900, 700), QSize(1400, 1000)}) {
            w.setWindowState(Qt::WindowNoState);
            w.resize(size);
            ui::Flush();
            const QRect viewer = w.crvReport->geometry();
            EXPECT_EQ(viewer.left(), platform::TwipsToPixels(210));
            EXPECT_EQ(viewer.top(), platform::TwipsToPixels(180 + 1080 + 100));
            EXPECT_EQ(viewer.right() + 1, w.Client()->width());
            EXPECT_EQ(viewer.height(), w.Client()->height() - platform::TwipsToPixels(1080 + 300));
        }
        // Too small for the viewer: left as it was, and laid out again after.
        w.resize(60, 40);
        ui::Flush();
        w.resize(1000, 800);
        ui::Flush();
        EXPECT_EQ(w.crvReport->geometry().right() + 1, w.Client()->width());
    });
}

TEST_F(FrmReportTest, ExportWritesTheChosenWorkbookAndTellsAFailure)
{
    write(QStringLiteral("Reports/LogbookReport.rpt"), R"(parameter RequestNum text
query
  SELECT 'Chest PA' AS Exam, 350 AS Amount
end
section page-header height=6
  text x=0 w=60 "Examination"
section details height=6
  field x=0 w=60 = {Exam} & " of " & {?RequestNum}
)");
    const QString target = program.filePath(QStringLiteral("logbook.xls"));
    dialogs.AnswerSaveFile(std::nullopt)
        .AnswerSaveFile(program.filePath(QStringLiteral("no/such/folder/logbook.xls")))
        .Answer(QString())
        .AnswerSaveFile(target);
    // The workbook is made of the pages the window shows: the report's
    // query is not sent again for it.
    int queries = 0;
    db->SetStatementHook([&](const QString &sql) {
        if (sql.contains(QLatin1String("'Chest PA' AS Exam"))) ++queries;
    });
    int queriesShown = -1;
    dialogs.OnShow<reports::frmReport>([&](reports::frmReport &w) {
        queriesShown = queries;
        ui::Click(w.cmdExport); // cancelled: nothing, silently
        ui::Click(w.cmdExport); // a folder that is not there: told
        ui::Click(w.cmdExport);
        EXPECT_EQ(queries, queriesShown) << "the export rendered the report again";
        ui::Click(w.cmdClose);
    });
    ModFunc::LoadReport(requested(QStringLiteral("LogbookReport.rpt")), QStringLiteral("RADIOLOGY"),
                        {QStringLiteral("XR-9")});
    ModFunc::ShowReport(false, QStringLiteral("Logbook Report"), false, 1, QString(), QString(), QString(),
                        QString(), QString());
    db->SetStatementHook({});
    EXPECT_EQ(queriesShown, 1);
    EXPECT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages().front().icon, platform::MsgIcon::Critical);
    ASSERT_TRUE(QFileInfo::exists(target));
    EXPECT_EQ(dialogs.FileRequests().back().filter, "Microsof Excel (*.xls)|*.xls");
    // Read back: the column heading and the row.
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"),
                {QStringLiteral("-p"), target, QStringLiteral("xl/sharedStrings.xml")});
    ASSERT_TRUE(unzip.waitForFinished(-1));
    const QString strings = QString::fromUtf8(unzip.readAllStandardOutput());
    EXPECT_TRUE(strings.contains("Examination")) << strings.toStdString();
    EXPECT_TRUE(strings.contains("Chest PA of XR-9")) << strings.toStdString();
}

// The workbook chosen lies on a full disk: Export to Excel tells it, naming
// the file and the cause, and no workbook bears its name.
TEST_F(FrmReportTest, AnExportToAFullDiskIsToldAndLeavesNoWorkbook)
{
    write(QStringLiteral("Reports/LogbookReport.rpt"), R"(query
  SELECT 'Chest PA' AS Exam
end
section details height=6
  field x=0 w=60 = {Exam}
)");
    const QString folder = program.filePath(QStringLiteral("full"));
    FullDisk full(folder);
    const QString target = folder + QStringLiteral("/logbook.xls");
    dialogs.AnswerSaveFile(target).Answer(
        QStringLiteral("The file %1 could not be written: the disk holding %2 is full").arg(target, folder));
    dialogs.OnShow<reports::frmReport>([](reports::frmReport &w) {
        ui::Click(w.cmdExport);
        ui::Click(w.cmdClose);
    });
    ModFunc::LoadReport(requested(QStringLiteral("LogbookReport.rpt")), QStringLiteral("RADIOLOGY"), {});
    ModFunc::ShowReport(false, QStringLiteral("Logbook Report"), false, 1, QString(), QString(), QString(),
                        QString(), QString());
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(FrmReportTest, ClosingNotesTheExitAndTakesTheExportOfferBack)
{
    write(QStringLiteral("Reports/IncomeReport_Newer.rpt"), resultReport);
    ModFunc::LoadReport(requested(QStringLiteral("IncomeReport_Newer.rpt")), QStringLiteral("RADIOLOGY"), {});
    ASSERT_TRUE(Prog.ReportExportEnabled);
    dialogs.OnShow<reports::frmReport>([](reports::frmReport &w) {
        EXPECT_TRUE(w.cmdExport->isVisible());
        EXPECT_TRUE(w.cmdExport->isEnabled());
        // A report window frees itself once closed: look at it through a
        // guard after the key.
        const QPointer<reports::frmReport> window(&w);
        ui::Press(w.cmdPrint, platform::vbKeyEscape); // Esc closes it
        EXPECT_TRUE(window.isNull() || !window->IsLoaded());
    });
    ModFunc::ShowReport(false, QStringLiteral("Income"), false, 1, QString(), QString(), QString(), QString(),
                        QString());
    EXPECT_FALSE(Prog.ReportExportEnabled);
    EXPECT_EQ(scalar("SELECT Remarks FROM RADIOLOGY..tbRadiology_UserLogin WHERE logsequence = 1"),
              "Exit Verification of Result; ");
}

// A long report closed while the viewer reads the rest of its rows: the read
// ends with the window, and another workstation's save on those rows goes
// through at once.
TEST_F(FrmReportTest, ClosingWhileTheRowsAreReadEndsTheReadAndHoldsNoSaveBack)
{
    for (int from = 0; from < 20000; from += 500) {
        QStringList values;
        for (int i = from; i < from + 500; ++i)
            values << QStringLiteral("(%1, 'LOGBOOK', '2026-03-01T08:00:00', 'Ward A')").arg(900001 + i);
        exec(QStringLiteral(
                 "INSERT INTO RADIOLOGY..tbRadiology_UserLogin (logsequence, EmployeeID, LogInDate, "
                 "Remarks) VALUES ") +
             values.join(QStringLiteral(", ")));
    }
    write(QStringLiteral("Reports/Logbook.rpt"), R"(table t RADIOLOGY.dbo.tbRadiology_UserLogin
query
  SELECT logsequence, Remarks FROM {t} WHERE EmployeeID = 'LOGBOOK' ORDER BY logsequence
end
section details height=4
  field w=40 = {logsequence}
section report-footer height=6
  field w=100 = "Lines: " & Count({logsequence})
)");
    bool readingWhenClosed = false;
    QPointer<platform::ReportViewer> viewer;
    dialogs.OnShow<reports::frmReport>([&](reports::frmReport &w) {
        viewer = w.crvReport;
        // Shown afresh, as the window showed it (the window's activation
        // let it read on meanwhile, as far as the platform took).
        viewer->ViewReport();
        auto reading = [&] {
            const platform::ReportDocument *doc = viewer->document();
            return doc && !doc->allRowsRead() && doc->rowsRead() > 0;
        };
        for (int turns = 0; turns < 1000 && !reading(); ++turns)
            QApplication::processEvents();
        readingWhenClosed = reading();
        ui::Click(w.cmdClose);
    });
    ModFunc::LoadReport(requested(QStringLiteral("Logbook.rpt")), QStringLiteral("RADIOLOGY"), {});
    ModFunc::ShowReport(false, QStringLiteral("Logbook"), false, 1, QString(), QString(), QString(),
                        QString(), QString());
    EXPECT_TRUE(readingWhenClosed) << "the rest of the rows were read at once after the first page";
    EXPECT_TRUE(viewer.isNull() || !viewer->document());
    auto another = openAnother();
    platform::Transaction save(*another);
    EXPECT_NO_THROW(another->Execute(QStringLiteral(
        "UPDATE RADIOLOGY..tbRadiology_UserLogin SET Remarks = 'Ward B' WHERE EmployeeID = 'LOGBOOK'")));
    EXPECT_NO_THROW(save.Commit());
}
