// A report viewer left reading the rest of its rows while the user's session
// changes under it: the radiologist opens the census (5,000 lines) from the
// main window, page 1 shows and the rest is being read, and he logs off (or
// the idle lock logs him off) and logs in again. The viewer reads on, on the
// connection of the log-in that follows, to its last line: in the first
// log-in period and in a later one, on either server. The program runs in a
// process of its own, so that a crash (a read on a connection the session
// gave up) fails the test instead of ending the test program.
#include "startup_fixture.h"

#include "app/hooks.h"
#include "app/timer_logic.h"
#include "common/state.h"
#include "components/logindialog.h"
#include "platform/report/report_document.h"
#include "platform/report/report_viewer.h"
#include "reports/frmdaterange.h"
#include "reports/frmreport.h"

#include "support/child_process.h"
#include "support/demo_on_server.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>

using common::Prog;

namespace {

// The census: lines numbered from CensusFirst, in the order its query reads
// them, 69 to an A4 page (277 mm between the margins, 4 mm a line): 72 full
// pages and 32 lines with the total on the 73rd.
constexpr int CensusRows = 5000;
constexpr int CensusPages = 73;
constexpr qlonglong CensusFirst = 2000001;
constexpr const char *Census = R"(report "Census"
page A4 portrait margins=10
table t RADIOLOGY.dbo.tbRadiology_UserLogin
query
  SELECT logsequence, Remarks FROM {t} WHERE EmployeeID = 'CENSUS' ORDER BY logsequence
end
section details height=4
  field w=40 = {logsequence}
  field x=40 w=60 = {Remarks}
section report-footer height=6
  field w=100 = "Lines: " & Count({logsequence})
)";

enum class Leave { LogOff, IdleLock };

struct LeaveCase {
    Server server;
    Leave leave;
};

QString caseText(const LeaveCase &c)
{
    return QLatin1String(c.server == Server::Department ? "Department" : "Embedded") + QLatin1Char('/') +
           QLatin1String(c.leave == Leave::IdleLock ? "IdleLock" : "LogOff");
}

void PrintTo(const LeaveCase &c, std::ostream *os)
{
    *os << caseText(c).toStdString();
}

const char *const ChildVariable = "RAD_VIEWER_ACROSS_LOG_OFF";

// The program of the child: the main window on the server of the case.
class ViewerAcrossLogOffRun : public StartupTest {
protected:
    void writeCensus()
    {
        for (int from = 0; from < CensusRows; from += 500) {
            QStringList values;
            for (int i = from; i < from + 500; ++i)
                values << QStringLiteral("(%1, 'CENSUS', '2026-03-01T08:00:00', 'Bed %2')")
                              .arg(CensusFirst + i)
                              .arg(i + 1);
            exec(QStringLiteral("INSERT INTO RADIOLOGY..tbRadiology_UserLogin "
                                "(logsequence, EmployeeID, LogInDate, Remarks) VALUES ") +
                 values.join(QStringLiteral(", ")));
        }
        // The audit report by revenue, as the main window's menu opens it:
        // modeless, in a viewer of its own.
        QDir(program.path()).mkpath(QStringLiteral("Reports"));
        QFile file(program.filePath(QStringLiteral("Reports/RadioAuditZORP.rpt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Census);
    }
    // The report opened from the main window for February 2028, its viewer
    // shown; nullptr when none shows.
    reports::frmReport *openCensus(frmMain &main)
    {
        dialogs.OnShow<reports::frmDateRange>([](reports::frmDateRange &w) {
            auto typeDate = [](platform::MaskedEdit *box, const char *digits) {
                ui::Focus(box);
                box->setCursorPosition(0);
                ui::Type(box, QString::fromLatin1(digits));
            };
            typeDate(w.mskRange1, "02012028");
            typeDate(w.mskRange2, "02292028");
            ui::Click(w.cmdOk);
        });
        main.mnuReportAudit->Click();
        for (platform::Form *form : platform::LoadedForms())
            if (auto *viewer = dynamic_cast<reports::frmReport *>(form); viewer && viewer->isVisible())
                return viewer;
        return nullptr;
    }
    static QString status(const reports::frmReport &viewer)
    {
        QStringList texts;
        for (const QLabel *label : viewer.crvReport->findChildren<QLabel *>())
            if (label->isVisible() && !label->text().isEmpty()) texts << label->text();
        return texts.join(QStringLiteral(" / "));
    }
    void TearDown() override
    {
        app::SetIdleSource({});
        StartupTest::TearDown();
    }
};

TEST_F(ViewerAcrossLogOffRun, DISABLED_TheRadiologistLeavesWhileTheCensusIsRead)
{
    const QStringList c = servertest::childValue(ChildVariable).split(QLatin1Char('/'));
    ASSERT_EQ(c.size(), 2) << "started by ViewerAcrossLogOff";
    const Leave how = c[1] == QLatin1String("IdleLock") ? Leave::IdleLock : Leave::LogOff;
    if (c[0] == QLatin1String("Department")) useDepartmentServer();
    writeCensus();
    logInAs(QStringLiteral("3001"), QStringLiteral("radio"));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    app::InstallProgramHooks();

    for (int period = 1; period <= 2; ++period) {
        QPointer<reports::frmReport> viewer = openCensus(main);
        ASSERT_TRUE(viewer) << "period " << period << ": no viewer shows the census";
        platform::ReportViewer &shown = *viewer->crvReport;
        ASSERT_TRUE(ui::WaitUntil([&] { return shown.document()->rowsRead() > 0; }));
        ASSERT_FALSE(shown.document()->allRowsRead()) << "every row was read before the radiologist left";

        // He leaves as the case says, and logs in again: the log-in dialog
        // stays up while the viewer takes its turns.
        QString meanwhile;
        dialogs.OnShow<KESTRA_User::frmUserLogin>([&](KESTRA_User::frmUserLogin &w) {
            ui::WaitUntil([&] {
                return !viewer || shown.document()->waitsForLogIn() || shown.document()->allRowsRead();
            });
            if (viewer) meanwhile = status(*viewer);
            ui::Type(w.txtEmployeeCode, QStringLiteral("3001"));
            ui::Type(w.txtPassword, QStringLiteral("radio"));
            ui::Click(w.cmdOK);
        });
        if (how == Leave::LogOff) {
            ui::Click(main.cmdLogOff);
        } else {
            // Someone was at the keyboard a moment ago; then five minutes pass.
            Prog.RisIdleTimeLock = QStringLiteral("5");
            app::SetIdleSource([] { return app::IdleSample{1'000'000, 1'000'000}; });
            main.tmrIdle->fire();
            app::SetIdleSource([] { return app::IdleSample{1'000'000 + 300'000, 1'000'000}; });
            main.tmrIdle->fire();
            // Back at the keyboard.
            app::SetIdleSource([] { return app::IdleSample{2'000'000, 2'000'000}; });
        }
        ASSERT_TRUE(main.IsLoaded());
        ASSERT_EQ(Prog.CurrentEmployeeCode, QStringLiteral("3001"));
        ASSERT_TRUE(viewer) << "the same radiologist finds his viewer as he left it";
        servertest::childSays(QStringLiteral("period %1 while the log-in dialog was up: %2")
                                  .arg(period)
                                  .arg(meanwhile)
                                  .toUtf8()
                                  .constData());

        const bool ended = ui::WaitUntil([&] {
            return !viewer || shown.isComplete() || status(*viewer).contains(QLatin1String("failed"));
        });
        ASSERT_TRUE(viewer);
        const QByteArray said =
            ended && shown.isComplete()
                ? QStringLiteral("period %1: %2 rows, %3 pages")
                      .arg(period)
                      .arg(shown.document()->rowCount())
                      .arg(shown.pageCount())
                      .toUtf8()
                : QStringLiteral("period %1 stopped: %2").arg(period).arg(status(*viewer)).toUtf8();
        servertest::childSays(said.constData());
        ui::Click(viewer->cmdClose);
    }
}

class ViewerAcrossLogOff : public ::testing::TestWithParam<LeaveCase> {};

} // namespace

TEST_P(ViewerAcrossLogOff, TheViewerReadsOnToItsLastRowInTheFirstAndALaterLogInPeriod)
{
    servertest::ChildTest program(
        QStringLiteral("ViewerAcrossLogOffRun.DISABLED_TheRadiologistLeavesWhileTheCensusIsRead"),
        QString::fromLatin1(ChildVariable), caseText(GetParam()));
    for (int period = 1; period <= 2; ++period) {
        EXPECT_TRUE(program.waitFor(
            QStringLiteral("period %1: %2 rows, %3 pages").arg(period).arg(CensusRows).arg(CensusPages)))
            << "period " << period << ":\n"
            << program.output().toStdString();
        // The department server's read went with the connection the log-off
        // closed: while the log-in dialog was up it waited, in words, and
        // read nothing. (The embedded server's reads on, on a session of its
        // own.)
        if (GetParam().server == Server::Department) {
            EXPECT_TRUE(program.output().contains(
                QStringLiteral(
                    "period %1 while the log-in dialog was up: Reading rows waits for the log-in...")
                    .arg(period)))
                << program.output().toStdString();
        }
    }
    program.process().waitForFinished(-1);
    // A crash ends the program by a signal ("pure virtual method called").
    EXPECT_EQ(program.process().exitStatus(), QProcess::NormalExit) << program.output().toStdString();
    EXPECT_EQ(program.process().exitCode(), 0) << program.output().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Servers, ViewerAcrossLogOff,
    ::testing::Values(LeaveCase{Server::Embedded, Leave::LogOff},
                      LeaveCase{Server::Embedded, Leave::IdleLock},
                      LeaveCase{Server::Department, Leave::LogOff},
                      LeaveCase{Server::Department, Leave::IdleLock}),
    [](const ::testing::TestParamInfo<LeaveCase> &info) {
        return caseText(info.param).replace(QLatin1Char('/'), QLatin1Char('_')).toStdString();
    });
