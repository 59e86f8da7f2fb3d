// The user-log viewer as an administrator uses it on the demo department:
// the search as the user types, the department it sends, one log-in's
// details, sorting, and the log printed.
#include "support/demo_suite.h"
#include "support/dialog_script.h"
#include "support/print_service.h"
#include "support/printed_sheet.h"
#include "support/report_text.h"
#include "support/statement_recorder.h"
#include "support/ui.h"

#include "app/hooks.h"
#include "common/section_setup.h"
#include "common/sections.h"
#include "common/state.h"
#include "platform/forms/keys.h"
#include "platform/services/services.h"
#include "platform/vb/vb.h"
#include "setup/frmuserlogs.h"

#include <QPrinter>
#include <QTemporaryDir>

using common::Prog;

namespace {

class UserLogsWindow : public DemoSuite {
protected:
    void SetUp() override
    {
        DemoSuite::SetUp();
        // The workstation's day is the department's, whose log-ins of today
        // lie before one in the morning: the window opens on them also when
        // the suite runs on past midnight.
        const QDate day = madeAt.date();
        platform::SetClock([day] { return QDateTime(day, QTime(12, 0)); });
        Prog.CurrentEmployeeCode = QStringLiteral("1001");
        ModFunc::LoadUserSections(true);
        StoredProcs::SelectSection(QStringLiteral("XR"));
        StoredProcs::LoadSectionSetup(QStringLiteral("XR"));
    }
    void open(std::function<void(frmUserLogs &)> user)
    {
        dialogs.OnShow<frmUserLogs>(user);
        frmUserLogs::Default().Show(platform::vbModal);
    }
    // The codes listed (column 1), top to bottom.
    static QString codes(frmUserLogs &w)
    {
        QStringList listed;
        for (int r = 1; r < w.gridLog->Rows(); ++r)
            listed << w.gridLog->TextMatrix(r, 1);
        return listed.join(QLatin1Char(' '));
    }
    static QString today() { return platform::vb::Date().toString(QStringLiteral("MM/dd/yyyy")); }
    ScriptedDialogs dialogs;
};

} // namespace

TEST_F(UserLogsWindow, EachKeySearchesWithTheTextBeforeItAndTheKeyFindsItsRow)
{
    StatementRecorder sent(*db);
    open([&](frmUserLogs &w) {
        EXPECT_EQ(w.Caption(), QStringLiteral("User Logs Viewer"));
        EXPECT_FALSE(w.frPrint->Visible());
        EXPECT_EQ(w.txtStartDate->Text(), today());
        EXPECT_EQ(w.txtEndDate->Text(), today());
        // Unified sections: the user's sections, the current one chosen.
        EXPECT_TRUE(w.optDepartment(1)->Visible());
        EXPECT_FALSE(w.optDepartment(0)->Visible());
        // The window opens in the search box: SEARCH works at once, and
        // back into the box from the list the box turns yellow again.
        EXPECT_TRUE(w.cmdSearch->Enabled());
        ui::Focus(w.gridLog);
        ui::Focus(w.txtSearch);
        EXPECT_EQ(w.txtSearch->BackColor(), 0xC0FFFF);
        EXPECT_TRUE(w.cmdSearch->Enabled());
        sent.clear();

        // "2" goes down on an empty box: everyone of X-ray today, and the
        // clerk's row is chosen for the "2".
        ui::Type(w.txtSearch, QStringLiteral("2"));
        EXPECT_EQ(codes(w), QStringLiteral("4001 3001 2001 1001"));
        EXPECT_EQ(w.gridLog->Row(), 3);
        EXPECT_EQ(w.gridLog->ColSel(), w.gridLog->Cols() - 1);
        // "0" goes down on "2": the clerk alone.
        ui::Type(w.txtSearch, QStringLiteral("0"));
        EXPECT_EQ(codes(w), QStringLiteral("2001"));
        EXPECT_EQ(w.gridLog->Row(), 1);
        ui::Type(w.txtSearch, QStringLiteral("01"));
        ui::Press(w.txtSearch, platform::vbKeyReturn);
        const QString search = QStringLiteral("Radiology..sp_Radiology_Search_User '1',");
        EXPECT_EQ(sent.containing(search),
                  (QStringList{search + "'','" + today() + "','" + today() + "','','XR'",
                               search + "'2','" + today() + "','" + today() + "','','XR'",
                               search + "'20','" + today() + "','" + today() + "','','XR'",
                               search + "'200','" + today() + "','" + today() + "','','XR'",
                               search + "'2001','" + today() + "','" + today() + "','','XR'"}));
        EXPECT_EQ(codes(w), QStringLiteral("2001"));

        // Backspace on a text shorter than two: the list of that text, its
        // first row chosen.
        w.txtSearch->SetText(QString());
        ui::Type(w.txtSearch, QStringLiteral("3"));
        EXPECT_EQ(w.gridLog->Row(), 2);
        ui::Press(w.txtSearch, platform::vbKeyBack);
        EXPECT_EQ(codes(w), QStringLiteral("3001"));
        EXPECT_EQ(w.gridLog->Row(), 1);
        EXPECT_EQ(w.txtSearch->Text(), QString());
        ui::Click(w.cmdClose);
    });
}

// Typed, or committed whole by a dead key or an input method: each
// character is filtered against the text before it.
TEST_F(UserLogsWindow, TheSearchBoxTakesOnlyWhatASearchCanHold)
{
    open([&](frmUserLogs &w) {
        struct Case {
            const char *name;
            bool committed;
            QString typed, shown;
        } cases[] = {
            {"capitals", false, "dela cruz", "DELA CRUZ"},
            {"no apostrophe or wildcards", false, "o'b*r?i#en", "OBRIEN"},
            {"no leading comma or blank", false, ", santos", "SANTOS"},
            {"one comma only", false, "santos, m,aria", "SANTOS, MARIA"},
            {"dates and dots", false, "1.2-3/4", "1.2-3/4"},
            {"committed: capitals, no accented letter", true, "pe\u00f1a jos\u00e9", "PEA JOS"},
            {"committed: no apostrophe, no leading blank", true, " o'brien", "OBRIEN"},
            {"committed: one comma only", true, "santos, m,aria", "SANTOS, MARIA"},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            w.txtSearch->SetText(QString());
            if (c.committed)
                ui::Compose(w.txtSearch, c.typed);
            else
                ui::Type(w.txtSearch, c.typed);
            EXPECT_EQ(w.txtSearch->Text(), c.shown);
        }
        ui::Click(w.cmdClose);
    });
}

TEST_F(UserLogsWindow, TheDepartmentChoiceDecidesWhoseLogIsListed)
{
    StatementRecorder sent(*db);
    open([&](frmUserLogs &w) {
        auto search = [&] {
            sent.clear();
            ui::Click(w.cmdSearch);
            return sent.containing(QStringLiteral("sp_Radiology_Search_User")).value(0).section(',', -1);
        };
        ui::Focus(w.gridLog);
        ui::Focus(w.txtSearch);
        EXPECT_EQ(search(), QStringLiteral("'XR'"));
        EXPECT_EQ(codes(w), QStringLiteral("4001 3001 2001 1001"));
        ui::Click(w.optAllDept);
        EXPECT_EQ(search(), QStringLiteral("''"));
        EXPECT_EQ(codes(w), QStringLiteral("9001 4001 3002 3001 2001 1001"));
        ui::Click(w.optCommu);
        EXPECT_EQ(search(), QStringLiteral("'COMMU_MOD'"));
        EXPECT_EQ(codes(w), QStringLiteral("4001 2001"));
        // A section's button makes that section current for the program.
        int ct = 0;
        for (int i = 1; i <= 10; ++i)
            if (w.optDepartment(i)->Visible() && w.optDepartment(i)->Caption() == QLatin1String("CT")) ct = i;
        ASSERT_GT(ct, 0);
        ui::Click(w.optDepartment(ct));
        EXPECT_EQ(Prog.CurrentRevenueID, QStringLiteral("CT"));
        EXPECT_EQ(search(), QStringLiteral("'CT'"));
        EXPECT_EQ(codes(w), QStringLiteral("3002"));
        // Nobody: the list is emptied.
        w.txtSearch->SetText(QStringLiteral("ZZZ"));
        search();
        EXPECT_EQ(codes(w), QString());
        ui::Click(w.cmdClose);
    });
    EXPECT_EQ(Prog.CurrentRevenueID, QStringLiteral("CT"));
}

TEST_F(UserLogsWindow, ARowShowsItsDetailsAndTheHeaderSortsTheList)
{
    open([&](frmUserLogs &w) {
        ui::Focus(w.gridLog);
        ui::Focus(w.txtSearch);
        ui::Click(w.cmdSearch);
        ui::ClickCell(w.gridLog, 3, 2);
        EXPECT_EQ(w.txtUserid->Text(), QStringLiteral("JSD"));
        EXPECT_EQ(w.txtName->Text(), QStringLiteral("Dela Cruz, Juan Santos"));
        EXPECT_TRUE(w.txtLogin->Text().contains(QStringLiteral("12:10")) ||
                    w.txtLogin->Text().contains(QStringLiteral("0:10")))
            << w.txtLogin->Text().toStdString();
        EXPECT_FALSE(w.txtLogout->Text().isEmpty());
        EXPECT_EQ(w.txtActivities->Text(),
                  QStringLiteral("LogIn:Open frmOutPatient Form; Click Save; Exit frmOutPatient Form; "));
        EXPECT_TRUE(w.txtActivities->Locked());
        // Down shows the row that was current when the key went down.
        ui::Press(w.gridLog, platform::vbKeyDown);
        EXPECT_EQ(w.txtUserid->Text(), QStringLiteral("JSD"));
        ui::Click(w.cmdClear);
        EXPECT_EQ(w.txtName->Text(), QString());

        // A header click sorts by that column, a second the other way.
        ui::ClickCell(w.gridLog, 0, 1);
        EXPECT_EQ(codes(w), QStringLiteral("1001 2001 3001 4001"));
        ui::ClickCell(w.gridLog, 0, 1);
        EXPECT_EQ(codes(w), QStringLiteral("4001 3001 2001 1001"));

        // The communication log: the name from its fifth column, no dates.
        ui::Click(w.optCommu);
        ui::Click(w.cmdSearch);
        ui::ClickCell(w.gridLog, 1, 2);
        EXPECT_EQ(w.txtUserid->Text(), QStringLiteral("KRO"));
        EXPECT_EQ(w.txtName->Text(), QStringLiteral("O'Brien, Kevin Ross"));
        EXPECT_EQ(w.txtLogin->Text(), QString());
        EXPECT_EQ(w.txtActivities->Text(), QStringLiteral("Read request message of 2W;"));
        ui::Click(w.cmdClose);
    });
}

TEST_F(UserLogsWindow, TheLogIsPrintedAndShownAndTheVisitIsRemarked)
{
    app::InstallProgramHooks(); // the report viewer window among them
    Prog.HospitalName = QStringLiteral("Quillmere Medical Center");
    Prog.HospitalAddress = QStringLiteral("1 River Road");
    platform::SetProgramFolder(QStringLiteral(RAD_SOURCE_DIR "/runtime"));
    QTemporaryDir out;
    QStringList printed;
    platform::Report::SetPrinterFactory([&] {
        auto printer = std::make_unique<QPrinter>();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printed << out.filePath(QStringLiteral("print%1.pdf").arg(printed.size() + 1));
        printer->setOutputFileName(printed.last());
        return printer;
    });
    std::vector<reporttext::ShownReport> shown;
    reporttext::ReadReports(dialogs, [&](const reporttext::ShownReport &r) { shown.push_back(r); });
    // An open log-in of the administrator takes the window's remarks.
    db->Execute(QStringLiteral("INSERT INTO RADIOLOGY..tbRadiology_UserLogin (logsequence, EmployeeID, "
                               "LogInDate, Remarks) SELECT MAX(logsequence) + 1, '1001', getdate(), 'LogIn:' "
                               "FROM RADIOLOGY..tbRadiology_UserLogin"));
    const QString remarks = QStringLiteral("SELECT Remarks FROM RADIOLOGY..tbRadiology_UserLogin WHERE "
                                           "EmployeeID = '1001' AND LogOutDate IS NULL");
    // The suite's other tests list the demo's log-ins alone.
    struct DropOpenLogIn {
        ~DropOpenLogIn()
        {
            db->Execute(QStringLiteral("DELETE FROM RADIOLOGY..tbRadiology_UserLogin WHERE EmployeeID = "
                                       "'1001' AND LogOutDate IS NULL"));
        }
    } dropOpenLogIn;

    open([&](frmUserLogs &w) {
        // Nothing chosen: the panel stays and nothing prints.
        ui::Click(w.cmdPrint);
        EXPECT_TRUE(w.frPrint->Visible());
        EXPECT_FALSE(w.optSelect->Enabled());
        ui::Click(w.cmdPrint1);
        EXPECT_TRUE(w.frPrint->Visible());
        // One user's logs by date with the search box empty: refused.
        ui::Click(w.optUser);
        dialogs.Answer(QStringLiteral("Cannot Print Your Request because the User ID is blank."));
        ui::Click(w.cmdPrint1);
        EXPECT_EQ(dialogs.Messages().back().title, QStringLiteral("Message"));
        EXPECT_FALSE(w.frPrint->Visible());
        EXPECT_TRUE(printed.isEmpty());

        // The clerk's logs of the last three days.
        ui::Type(w.txtSearch, QStringLiteral("2001"));
        w.txtStartDate->SetText(platform::vb::Date().addDays(-2).toString(QStringLiteral("MM/dd/yyyy")));
        ui::Click(w.cmdPrint);
        ui::Click(w.optUser);
        ui::Click(w.cmdPrint1);
        EXPECT_FALSE(w.frPrint->Visible());
        // The viewer closed, the window is active again: today's dates.
        ui::Activate(w);
        EXPECT_EQ(w.txtStartDate->Text(), today());

        // Every log of the communication module.
        w.txtSearch->SetText(QString());
        ui::Click(w.optCommu);
        ui::Click(w.cmdPrint);
        ui::Click(w.optAll);
        ui::Click(w.cmdPrint1);
        ui::Click(w.cmdClose);
    });

    ASSERT_EQ(printed.size(), 2);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].caption, QStringLiteral("User Logs"));
    EXPECT_EQ(shown[0].parameters.mid(0, 2), (QStringList{"1", "2001"}));
    EXPECT_EQ(shown[0].parameters.value(4), QString());
    const QString clerk = reporttext::PdfText(printed[0]);
    for (const char *word : {"Quillmere Medical Center", "USER LOGS", "Dela Cruz, Juan Santos", "Click Save",
                             "Exit frmInPatient Form", "Exit frmCashAssessment Form", "Entries listed: 3"})
        EXPECT_TRUE(clerk.contains(QLatin1String(word))) << word << " not in\n" << clerk.toStdString();
    EXPECT_FALSE(clerk.contains(QStringLiteral("Navarro")));

    EXPECT_EQ(shown[1].parameters.mid(0, 5), (QStringList{"3", "", "", "", "COMMU"}));
    const QString commu = reporttext::PdfText(printed[1]);
    for (const char *word : {"Communication module: All dates", "Received ward request NR8002",
                             "Read request message of 2W", "Entries listed: 3"})
        EXPECT_TRUE(commu.contains(QLatin1String(word))) << word << " not in\n" << commu.toStdString();

    // The viewer leaves its own remark as it closes.
    EXPECT_EQ(
        scalar(remarks),
        QStringLiteral("LogIn:Open User Logs; Print User Logs; Print User Logs; Print User Logs;Click print "
                       "User Logs;Exit "
                       "Verification of Result;  Print User Logs;Click print ALL User Logs;Exit Verification "
                       "of Result;  Cancel;"));
}

// A workstation with no printer at all: Qt's printer is then one without a
// name, or a PDF printer without a file. The log's Print says there is no
// printer, not that "the printer  cannot print", and prints nothing. A
// print service (a CUPS scheduler of the test's own) that lists no printer,
// one whose default queue refuses jobs, and one that is not running are
// each told in their words, and nothing is printed or shown.
// The log printed on the workstation's printer, a laser that cannot print
// half an inch at the top and the bottom of its sheets: every word of it
// lies where the printer prints.
TEST_F(UserLogsWindow, TheLogPrintedOnALaserLiesWhereItPrints)
{
    app::InstallProgramHooks();
    Prog.HospitalName = QStringLiteral("Quillmere Medical Center");
    platform::SetProgramFolder(QStringLiteral(RAD_SOURCE_DIR "/runtime"));
    PrintService cups;
    ASSERT_TRUE(cups.Running());
    cups.AddPrinter("Admin-Laser", /*makeDefault=*/true);
    platform::Report::SetPrinterFactory({});
    std::vector<reporttext::ShownReport> shown;
    reporttext::ReadReports(dialogs, [&](const reporttext::ShownReport &r) { shown.push_back(r); });
    open([&](frmUserLogs &w) {
        ui::Type(w.txtSearch, QStringLiteral("2001"));
        ui::Click(w.cmdPrint);
        ui::Click(w.optUser);
        ui::Click(w.cmdPrint1);
        ui::Click(w.cmdClose);
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_TRUE(cups.PrintedText("Admin-Laser").contains("Quillmere Medical Center"));
    EXPECT_EQ(printedsheet::Outside(cups, "Admin-Laser"), QStringList());
}

TEST_F(UserLogsWindow, WithNoPrinterThePrintSaysSoAndPrintsNothing)
{
    app::InstallProgramHooks();
    platform::SetProgramFolder(QStringLiteral(RAD_SOURCE_DIR "/runtime"));
    const QString noPrinter = "No printer is installed on this workstation: nothing was printed. Install a "
                              "printer, or print to a PDF file.";
    enum class Service { NoPrinter, Refusing, Stopped };
    const struct {
        const char *what;
        bool pdfWithoutFile;
        Service service;
        QString told;
    } cases[] = {
        {"a PDF printer without a file", true, Service::NoPrinter, noPrinter},
        {"a print service with no printer", false, Service::NoPrinter, noPrinter},
        {"the default queue refuses jobs", false, Service::Refusing,
         "The printer Admin-Laser does not accept print jobs now (toner low): nothing was printed. Print on "
         "another printer, or have this one put back in service and print again."},
        {"the print service is not running", false, Service::Stopped,
         "The print service of this workstation does not answer (it is not running, or cannot be reached), "
         "so "
         "no printer can be found: nothing was printed. Have the print service started, then print again."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        PrintService cups;
        ASSERT_TRUE(cups.Running());
        if (c.service != Service::NoPrinter) cups.AddPrinter("Admin-Laser", /*makeDefault=*/true);
        if (c.service == Service::Refusing) cups.RefuseJobs("Admin-Laser", "toner low");
        if (c.service == Service::Stopped) cups.Stop();
        platform::Report::SetPrinterFactory([&]() -> std::unique_ptr<QPrinter> {
            if (!c.pdfWithoutFile) return std::make_unique<QPrinter>(QPrinter::HighResolution);
            auto printer = std::make_unique<QPrinter>();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(QString());
            return printer;
        });
        open([&](frmUserLogs &w) {
            ui::Type(w.txtSearch, QStringLiteral("2001"));
            ui::Click(w.cmdPrint);
            ui::Click(w.optUser);
            dialogs.Answer(c.told);
            ui::Click(w.cmdPrint1);
            EXPECT_EQ(dialogs.Pending(), 0u);
            EXPECT_EQ(dialogs.MessageTexts().value(dialogs.MessageTexts().size() - 1).trimmed(), c.told);
            ui::Click(w.cmdClose);
        });
        if (cups.Running() && c.service == Service::Refusing) {
            EXPECT_EQ(cups.Jobs("Admin-Laser"), QStringList());
        }
        EXPECT_FALSE(QFile::exists(cups.PrintedFile("Admin-Laser")));
    }
    platform::Report::SetPrinterFactory({});
}
