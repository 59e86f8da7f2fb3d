// The user-log viewer on a department that kept a year of log-ins (100,000
// rows of fifty users, with what each did): the administrator lists one
// user's log-ins of the whole year, and every X-ray user's log-ins of
// today. Goal: each under 100 ms.

#include "support/bench_support.h"

#include "common/section_setup.h"
#include "common/sections.h"
#include "common/session.h"
#include "common/state.h"
#include "server/dialect/dialect.h"
#include "server/engine/server.h"
#include "setup/frmuserlogs.h"

#include <QDateTime>

#include <cstdio>
#include <random>

namespace {

using common::Prog;

// Spread evenly over 365 days, this puts one log-in every 315 seconds or so, about 274 a day.
constexpr int LogIns = 100'000;
// Added to the six existing codes this gives fifty users, so each gets about 2,000 of the log-ins.
constexpr int ExtraUsers = 44; // beside the demo's six

// The demo department with fifty users and their year of log-ins, once
// per run.
void keepAYearOfLogIns()
{
    // The rows are inserted through the server's own session with native statements that are
    // prepared once and run many times.
    auto db = benchsupport::DemoConnection();
    auto session = db->session();
    const QStringList password{QStringLiteral("PASSWORD")}, radiology{QStringLiteral("RADIOLOGY")};
    auto employee = session->prepareNative(
        QStringLiteral("INSERT INTO PASSWORD.tbPasswordMain (EmployeeID, LastName, FirstName, MiddleName, "
                       "Initial, Position, OriginalDepartment, Password, UserRights, CanSetup, Status) "
                       "VALUES (?,?,'Staff','M','SM','Radiology Staff','IMG','','','0','A')"),
        password);
    auto rights = session->prepareNative(
        QStringLiteral("INSERT INTO RADIOLOGY.tbRadioUserRights (EmployeeID, RadioSectionID, EmployeeRights, "
                       "isActive, UpdatedBy) VALUES (?,?,'1|2|3',1,'1001')"),
        radiology);
    QStringList users = {"1001", "2001", "3001", "3002", "4001", "9001"};
    const char *const sections[] = {"XR", "CT", "US", "MR"};
    // One transaction covers the users and all their log-ins, so the 100,000 inserts do not each
    // pay for a commit of their own.
    session->beginTransaction();
    for (int i = 0; i < ExtraUsers; ++i) {
        const QString code = QString::number(5001 + i);
        employee->run({code, QStringLiteral("Staff%1").arg(i)});
        // The sections rotate with the index: 5001 gets XR, 5002 CT, 5003 US, 5004 MR and 5005 XR
        // again, which leaves eleven new users in each section.
        rights->run({code, QLatin1String(sections[i % 4])});
        users << code;
    }
    auto insert = session->prepareNative(
        QStringLiteral("INSERT INTO RADIOLOGY.tbRadiology_UserLogin (logsequence, EmployeeID, LogInDate, "
                       "LogOutDate, Remarks) VALUES (?,?,?,?,?)"),
        radiology);
    // The fixed seed repeats the same draws in each run. Each row draws first its duration and
    // then its user, so changing the order of the draws changes the data.
    std::mt19937 random(17);
    const QDateTime now = QDateTime::currentDateTime();
    // The LL suffix matters further down: year * i reaches about 3.15 million million, far beyond
    // 32 bits.
    const qint64 year = 365LL * 24 * 3600;
    for (int i = 0; i < LogIns; ++i) {
        // Oldest first, the last ones of today.
        const QDateTime in = now.addSecs(-year + year * i / LogIns);
        // Sessions last from 600 to 28,599 seconds, that is from ten minutes to just under eight
        // hours.
        const QDateTime out = in.addSecs(600 + int(random() % 28000));
        insert->run({20'000'000 + i, users[int(random() % users.size())], server::dialect::storageText(in),
                     server::dialect::storageText(out),
                     QStringLiteral("LogIn:Open frmOutPatient Form; Click Save; Exit frmOutPatient Form; "
                                    "Open frmResultEntry Form; Exit frmResultEntry Form; ")});
    }
    session->commit();
}

// The benchmark library may call a benchmark function several times with growing iteration counts,
// so the data and the window are made on the first call only. Both benchmarks call this before
// their timed loop, which keeps the preparation out of the measurement.
frmUserLogs &viewer()
{
    static bool ready = false;
    if (!ready) {
        ready = true;
        keepAYearOfLogIns();
        // The session and the employee code are in place before the sections and the section setup
        // are loaded, and the window is shown last.
        common::SetUserSession(std::make_shared<common::FixedUserSession>(benchsupport::DemoConnection(),
                                                                          QStringLiteral("1001")));
        Prog.CurrentEmployeeCode = QStringLiteral("1001");
        ModFunc::LoadUserSections(true);
        StoredProcs::SelectSection(QStringLiteral("XR"));
        StoredProcs::LoadSectionSetup(QStringLiteral("XR"));
        frmUserLogs::Default().Show();
    }
    return frmUserLogs::Default();
}

QString boxDate(const QDate &day)
{
    return day.toString(QStringLiteral("MM/dd/yyyy"));
}

void oneUserOverTheYear(benchmark::State &state)
{
    frmUserLogs &w = viewer();
    w.txtSearch->SetText(QStringLiteral("2001"));
    // A calendar year back reaches the day of the oldest log-in, or the day before it when a 29
    // February lies between.
    w.txtStartDate->SetText(boxDate(QDate::currentDate().addYears(-1)));
    w.txtEndDate->SetText(boxDate(QDate::currentDate()));
    for (auto _ : state)
        w.Search_Log();
    state.counters["rows"] = double(w.gridLog->Rows() - 1);
}

void sectionToday(benchmark::State &state)
{
    frmUserLogs &w = viewer();
    // The window is shared with the other benchmark, so each sets all three boxes itself and
    // neither depends on which ran first.
    w.txtSearch->SetText(QString());
    w.txtStartDate->SetText(boxDate(QDate::currentDate()));
    w.txtEndDate->SetText(boxDate(QDate::currentDate()));
    for (auto _ : state)
        w.Search_Log();
    state.counters["rows"] = double(w.gridLog->Rows() - 1);
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::RegisterBenchmark("UserLogs/OneUserOverTheYear", oneUserOverTheYear)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("UserLogs/SectionToday", sectionToday)->Unit(benchmark::kMillisecond);
    // The closing step unloads the window while the user session is still set, and only then drops
    // the session.
    return benchsupport::RunHeadless(argc, argv, [] {
        frmUserLogs::Default().Unload();
        common::SetUserSession({});
        std::printf("\nGoal: UserLogs/OneUserOverTheYear and UserLogs/SectionToday < 100 ms.\n");
    });
}
