/*
 * Sets up the main window's world in order: program state cleared, settings and program folders
 * pointed at, then the department copied and opened through noondemo, whose master copy the
 * suite-level hooks make and remove. The test's own statements go through db, beside the
 * connections the program opens itself.
 */
#include "support/noon_main_fixture.h"

#include "components/logindialog.h"
#include "platform/report/report_window.h"
#include "platform/services/services.h"
#include "platform/settings/settings.h"
#include "reports/report_window.h"
#include "support/noon_department.h"
#include "support/program_fixture.h"

void NoonMainTest::SetUpTestSuite()
{
    noondemo::startSuite();
}

void NoonMainTest::TearDownTestSuite()
{
    noondemo::endSuite();
}

void NoonMainTest::SetUp()
{
    ResetProgram();
    platform::SetSettingsRoot(settings.path());
    platform::SetProgramFolder(QStringLiteral(RAD_SOURCE_DIR "/runtime"));
    platform::SetReportWindowFactory(reports::NewReportViewerWindow);
    noondemo::copyFor(data.path(), db);
    // An ASSERT that fails inside copyFor returns from copyFor alone, so the set-up has to end
    // itself here.
    if (HasFatalFailure()) return;
    frmMain::SetProgramEnd([] {});
}

void NoonMainTest::TearDown()
{
    FormsTest::TearDown();
    ResetProgram();
    db.reset();
}

frmMain &NoonMainTest::start()
{
    // Registered before Show, so that the login dialog finds its answer waiting.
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

void NoonMainTest::exec(const QString &sql)
{
    db->Execute(sql);
}

QString NoonMainTest::scalar(const QString &sql)
{
    auto rs = db->Execute(sql);
    return rs.Eof() ? QString() : rs.Text(0);
}
