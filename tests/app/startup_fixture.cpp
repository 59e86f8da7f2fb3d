/*
 * Every test runs on a demo department of its own: the suite hooks bracket the whole run, SetUp
 * fills the data folder and opens `db` on it, and TearDown drops program state before connections.
 * The dialog helpers only queue a script, so a test calls them before the step that opens the
 * dialog, usually start(). The start and the tests' own SQL through exec() and count() meet in one
 * database, and useDepartmentServer moves both sides together.
 */
#include "startup_fixture.h"

#include "common/rights.h"
#include "common/session.h"
#include "common/state.h"
#include "components/currentuser.h"
#include "components/program.h"
#include "components/registry.h"
#include "lookups/frmpatientlistopd.h"
#include "platform/forms/keys.h"
#include "platform/services/services.h"
#include "platform/settings/settings.h"
#include "server/connection/embedded_connection.h"
#include "server/connection/pg_connection.h"
#include "support/noon_department.h"
#include "support/program_fixture.h"

void StartupTest::SetUpTestSuite()
{
    noondemo::startSuite();
}

void StartupTest::TearDownTestSuite()
{
    noondemo::endSuite();
}

void StartupTest::SetUp()
{
    ResetProgram();
    platform::SetSettingsRoot(settings.path());
    platform::SetProgramFolder(program.path());
    noondemo::copyFor(data.path(), db);
    // A fatal failure inside copyFor returns only from copyFor, so without this check exec() below
    // would go on with a `db` that may be null.
    if (HasFatalFailure()) return;
    // The demo's calendar (its holidays of 2026 and New Year's Day 2027) is
    // left out: each test starts on an ordinary day, whatever day it runs,
    // unless it makes the day a holiday itself.
    exec(QStringLiteral("DELETE FROM BUILD_FILE..tbcoHolidays"));
    frmMain::SetProgramEnd([this] { ended = true; });
}

void StartupTest::TearDown()
{
    FormsTest::TearDown();
    ResetProgram();
    // After useDepartmentServer `db` is connected to the database that `department` owns, so the
    // connection goes first.
    db.reset();
    department.reset();
}

void StartupTest::useDepartmentServer()
{
    department = std::make_unique<pgtest::Database>(pgtest::Template::Demo);
    const server::pg::Settings settings = department->settings();
    // The settings are captured by value because the factory is called after this function has
    // returned.
    KESTRA_User::clsCurrentUser::SetConnectionFactory([settings] {
        auto c = std::make_shared<server::PgConnection>(settings);
        c->Open();
        return std::shared_ptr<platform::Connection>(c);
    });
    auto own = std::make_shared<server::PgConnection>(settings);
    own->Open();
    db = own;
}

void StartupTest::logInAs(const QString &employee, const QString &password)
{
    dialogs.OnShow<KESTRA_User::frmUserLogin>([employee, password](KESTRA_User::frmUserLogin &w) {
        ui::Type(w.txtEmployeeCode, employee);
        ui::Type(w.txtPassword, password);
        ui::Click(w.cmdOK);
    });
}

void StartupTest::cancelLogIn()
{
    dialogs.OnShow<KESTRA_User::frmUserLogin>([](KESTRA_User::frmUserLogin &w) { ui::Click(w.cmdCancel); });
}

void StartupTest::pickVisit(const QString &idNum)
{
    dialogs.OnShow<frmPatientListOPD>([idNum](frmPatientListOPD &w) {
        w.cmbSearch->SetListIndex(1);
        ui::Type(w.txtSearch, idNum);
        ui::Press(w.txtSearch, platform::vbKeyReturn);
        ASSERT_GT(w.grdTable->Rows(), 1);
        ui::ClickCell(w.grdTable, 1, 1);
        ui::Click(w.cmdSelect);
    });
}

frmMain &StartupTest::start()
{
    frmMain &main = frmMain::Default();
    main.Show();
    ui::Flush();
    return main;
}

void StartupTest::exec(const QString &sql)
{
    db->Execute(sql);
}

long StartupTest::count(const QString &sql)
{
    auto rs = db->Execute(sql);
    // No row at all counts as 0, the same as a count of none.
    return rs.Eof() ? 0 : rs.Value(0).toLongLong();
}
