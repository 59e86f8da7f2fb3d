// Every report family's first page, opened the way the clerk opens it for a
// month, with the server telling the plan of each statement the opening
// runs (the report's query, its subreports', a procedure filling a work
// table): none may read a table that grows with the department's work
// whole, to join it or sort it, for one page of one month. On the
// department server the department is as busy as a hospital of a million
// patients (pgtest::Template::Busy), or is that hospital's own when
// RADIOLOGY_PG_HOSPITAL names it (pgtest::hospitalDepartment: each opening
// then prints its verdict; bench_reports_month times the first pages
// there), and the server tells its plans itself
// (PlanWatch); on the embedded server, whose plans do not hang on the rows
// it holds, SQLite explains each statement (SqlitePlanWatch).
//
// Each file of the report folder's families has its row in Families below,
// naming the case of this suite that opens a report of it; a family
// without its row, or a row naming no case of the suite, fails the
// inventory.

#include "common/institution.h"
#include "common/session.h"
#include "common/state.h"
#include "platform/forms/forms.h"
#include "platform/services/services.h"
#include "reports/frmborrowreport.h"
#include "reports/frmdaily.h"
#include "reports/frmdaterange.h"
#include "reports/frmreport.h"
#include "reports/report_window.h"
#include "server/connection/embedded_connection.h"
#include "server/connection/pg_connection.h"
#include "server/pg/session.h"

#include "support/dialog_script.h"
#include "support/pg_test.h"
#include "support/plan_watch.h"
#include "support/program_fixture.h"
#include "support/sqlite_plan_watch.h"
#include "support/ui.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <optional>

using common::Prog;

namespace report_plans_test {

// Each family of the report folder, and the case below that opens a report
// of it.
const std::map<QString, QString> Families = {
    {"RequestLists.rpt", "TheMonthsLogbook"},  {"Counts.rpt", "TheMonthsCounts"},
    {"FilmsAndStock.rpt", "TheMonthsFilms"},   {"Charges.rpt", "TheMonthsCharges"},
    {"Turnaround.rpt", "TheMonthsTurnaround"}, {"DoctorsFees.rpt", "TheMonthsDoctorsFees"},
    {"FilmLoans.rpt", "TheFilmsOnLoan"},       {"WorkTableCensus.rpt", "TheDaysCensus"},
};

// Which server the department is on.
enum class On { Embedded, Department };
std::string onName(const ::testing::TestParamInfo<On> &info)
{
    return info.param == On::Embedded ? "Embedded" : "Department";
}

class ReportPlans : public ::testing::TestWithParam<On> {
protected:
    static void TearDownTestSuite()
    {
        busy_.reset();
        demo_.reset();
    }
    void SetUp() override
    {
        if (GetParam() == On::Department) {
            const std::optional<server::pg::Settings> fullSize = pgtest::hospitalDepartment();
            if (!busy_ && !fullSize) busy_ = std::make_unique<pgtest::Database>(pgtest::Template::Busy);
            pg = std::make_shared<server::PgConnection>(fullSize ? *fullSize : busy_->settings());
            tellVerdicts = fullSize.has_value();
            pg->Open();
            db = pg;
        } else {
            if (!demo_) demo_ = std::make_unique<QTemporaryDir>();
            embedded = std::make_shared<server::EmbeddedConnection>(demo_->path());
            embedded->Open();
            db = embedded;
        }
        common::SetUserSession(std::make_shared<common::FixedUserSession>(db, QStringLiteral("2001")));
        Prog.CurrentEmployeeCode = QStringLiteral("2001");
        platform::SetProgramFolder(QStringLiteral(RAD_SOURCE_DIR "/runtime"));
        common::LoadHospitalInfo();
        Prog.CurrentRevenueID = QStringLiteral("XR");
        Prog.CurrentSectionName = QStringLiteral("X-Ray");
        Prog.CurrentSectionForm = QStringLiteral("XRAY");
        Prog.CurrentGtype = QStringLiteral("2");
        // A whole month well inside the busy department's years, whatever
        // day of its own month the test runs on.
        const QDate month = QDate::currentDate().addMonths(-2);
        platform::SetClock(
            [month] { return QDateTime(QDate(month.year(), month.month(), 15), QTime(10, 0)); });
        platform::SetReportWindowFactory(reports::NewReportViewerWindow);
        dialogs.OnShow<reports::frmReport>([this](reports::frmReport &viewer) {
            ++reportsShown;
            ui::Click(viewer.cmdClose);
        });
    }
    void TearDown() override
    {
        platform::DestroyAllForms();
        ResetProgram();
        db.reset();
        pg.reset();
        embedded.reset();
    }

    // The faults of the plans of what `open` runs, and a report shown.
    QStringList faultsOf(const std::function<void()> &open)
    {
        const int before = reportsShown;
        QStringList faults;
        if (pg) {
            PlanWatch watch(pg->session()->link());
            open();
            EXPECT_GT(watch.plans().size(), 0u) << "no plan was read";
            faults = watch.faults();
            if (tellVerdicts) {
                faults = PlanWatch::onTablesHolding(pg->session()->link(), faults, pgtest::BusyRows);
                // A month of a million patients' hospital is costed above
                // the JIT threshold by its rows alone (the logbook's cursor
                // over the month, the films' sums of it), and the program's
                // sessions compile nothing by JIT: there its reads are
                // judged, and a plan compiled by JIT still fails.
                faults.removeIf(&PlanWatch::costedOnly);
                std::printf("%-5s  %s, %zu statements%s%s\n", faults.isEmpty() ? "index" : "WHOLE",
                            ::testing::UnitTest::GetInstance()->current_test_info()->name(),
                            watch.plans().size(), faults.isEmpty() ? "" : "\n    ",
                            qPrintable(faults.join(QStringLiteral("\n    "))));
            }
        } else {
            SqlitePlanWatch watch(*embedded);
            open();
            EXPECT_GT(watch.statements().size(), 0u) << "no statement was read";
            faults = watch.faults();
        }
        EXPECT_EQ(reportsShown, before + 1) << "no report was shown";
        return faults;
    }
    // The launcher of `code` with the month in its boxes, and Ok.
    QStringList faultsOfLauncher(const char *code)
    {
        reports::frmDateRange::Default().ReportCode = QString::fromLatin1(code);
        reports::frmDateRange &launcher = ui::Open<reports::frmDateRange>();
        const QStringList faults = faultsOf([&] { ui::Click(launcher.cmdOk); });
        launcher.Unload();
        return faults;
    }

    static inline std::unique_ptr<pgtest::Database> busy_;
    static inline std::unique_ptr<QTemporaryDir> demo_;
    std::shared_ptr<platform::Connection> db;
    std::shared_ptr<server::PgConnection> pg;
    std::shared_ptr<server::EmbeddedConnection> embedded;
    ScriptedDialogs dialogs;
    int reportsShown = 0;
    bool tellVerdicts = false; // on the hospital's own department
};

// The X-ray logbook: the month's requests, the first 200 in the order of
// their day.
TEST_P(ReportPlans, TheMonthsLogbook)
{
    EXPECT_EQ(faultsOfLauncher("LOGBOOK"), QStringList());
}

// The month's requests counted per exam, verified and not.
TEST_P(ReportPlans, TheMonthsCounts)
{
    EXPECT_EQ(faultsOfLauncher("STATISCALREPORTS"), QStringList());
}

// The films the month's requests used, given back on the day a request was
// cancelled, and those spoilt; and the stock cards' postings.
TEST_P(ReportPlans, TheMonthsFilms)
{
    EXPECT_EQ(faultsOfLauncher("FILMINVENT"), QStringList());
    EXPECT_EQ(faultsOfLauncher("STAT"), QStringList());
}

// The audit of the month's charges: the in-patients' and out-patients'
// bills.
TEST_P(ReportPlans, TheMonthsCharges)
{
    EXPECT_EQ(faultsOfLauncher("AUDIT"), QStringList());
}

// The month's results with the minutes each took against its target.
TEST_P(ReportPlans, TheMonthsTurnaround)
{
    EXPECT_EQ(faultsOfLauncher("TURN AROUND TIME - DETAILED"), QStringList());
}

// The doctors' fees and contributions of the month.
TEST_P(ReportPlans, TheMonthsDoctorsFees)
{
    EXPECT_EQ(faultsOfLauncher("DOCCONTRIBUTION"), QStringList());
}

// The film folders out on loan, in the first order offered.
TEST_P(ReportPlans, TheFilmsOnLoan)
{
    reports::frmBorrowReport &options = ui::Open<reports::frmBorrowReport>();
    EXPECT_EQ(faultsOf([&] { ui::Click(options.cmdView); }), QStringList());
}

// The day's census of the in-patients: the work table the procedure fills,
// and the report read from it.
TEST_P(ReportPlans, TheDaysCensus)
{
    Prog.CurrentReportCode = QStringLiteral("IN");
    frmDaily &daily = ui::Open<frmDaily>();
    EXPECT_EQ(faultsOf([&] { ui::Click(daily.cmdOk); }), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Servers, ReportPlans, ::testing::Values(On::Embedded, On::Department), onName);

// The inventory: every family of the report folder has its row, and every
// row names a case of ReportPlans.
TEST(ReportPlansInventory, EveryFamilyHasItsRowAndEachRowItsCase)
{
    const QStringList files = QDir(QStringLiteral(RAD_SOURCE_DIR "/runtime/Reports/families"))
                                  .entryList({QStringLiteral("*.rpt")}, QDir::Files);
    EXPECT_GE(files.size(), 8);
    QSet<QString> cases;
    const ::testing::UnitTest &unit = *::testing::UnitTest::GetInstance();
    for (int s = 0; s < unit.total_test_suite_count(); ++s) {
        const ::testing::TestSuite &suite = *unit.GetTestSuite(s);
        if (QLatin1String(suite.name()) != QLatin1String("Servers/ReportPlans")) continue;
        for (int t = 0; t < suite.total_test_count(); ++t)
            cases.insert(QString::fromLatin1(suite.GetTestInfo(t)->name()).section(QLatin1Char('/'), 0, 0));
    }
    for (const QString &file : files) {
        const auto it = Families.find(file);
        if (it == Families.end())
            ADD_FAILURE() << "no row for the family " << file.toStdString();
        else
            EXPECT_TRUE(cases.contains(it->second))
                << file.toStdString() << " names no case of ReportPlans: " << it->second.toStdString();
    }
    for (const auto &[file, name] : Families)
        EXPECT_TRUE(files.contains(file)) << "a row for no family: " << file.toStdString();
}

} // namespace report_plans_test
