/*
 * Gives each test a cleared program state and its own copy of the database, then hands out the
 * main window logged in. start() registers the login's answers before Show, so they are ready when
 * the dialog opens. exec and scalar work on that same db, so a test can change rows before start()
 * and read results afterwards.
 */
#include "unit_small_fixture.h"

#include "components/currentuser.h"
#include "components/logindialog.h"
#include "platform/report/report_window.h"
#include "platform/services/services.h"
#include "platform/settings/settings.h"
#include "reports/report_window.h"
#include "server/connection/embedded_connection.h"
#include "support/noon_department.h"
#include "support/program_fixture.h"

void UnitSmallTest::SetUpTestSuite()
{
    noondemo::startSuite();
}

void UnitSmallTest::TearDownTestSuite()
{
    noondemo::endSuite();
}

void UnitSmallTest::SetUp()
{
    ResetProgram();
    platform::SetSettingsRoot(settings.path());
    platform::SetProgramFolder(QStringLiteral(RAD_SOURCE_DIR "/runtime"));
    platform::SetReportWindowFactory(reports::NewReportViewerWindow);
    noondemo::copyFor(data.path(), db);
    // A fatal assertion inside copyFor ends only that helper, so the failure has to be checked
    // here to stop the set-up.
    if (HasFatalFailure()) return;
    frmMain::SetProgramEnd([] {});
}

void UnitSmallTest::TearDown()
{
    FormsTest::TearDown();
    ResetProgram();
    db.reset();
}

frmMain &UnitSmallTest::start()
{
    dialogs.OnShow<KESTRA_User::frmUserLogin>([](KESTRA_User::frmUserLogin &w) {
        ui::Type(w.txtEmployeeCode, QStringLiteral("1001"));
        ui::Type(w.txtPassword, QStringLiteral("admin"));
        ui::Click(w.cmdOK);
    });
    frmMain &main = frmMain::Default();
    main.Show();
    ui::Flush();
    return main;
}

void UnitSmallTest::exec(const QString &sql)
{
    db->Execute(sql);
}

QString UnitSmallTest::scalar(const QString &sql)
{
    auto rs = db->Execute(sql);
    // Only the first column of the first row is read; no row gives a null string, which compares
    // equal to "".
    return rs.Eof() ? QString() : rs.Text(0);
}
