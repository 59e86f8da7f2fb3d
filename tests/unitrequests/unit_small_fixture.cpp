#include "unit_small_fixture.h"

#include "components/currentuser.h"
#include "components/logindialog.h"
#include "platform/report/report_window.h"
#include "platform/services/services.h"
#include "platform/settings/settings.h"
#include "reports/report_window.h"
#include "server/connection/embedded_connection.h"
#include "server/dialect/dialect.h"
#include "support/program_fixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

namespace {

QTemporaryDir *unitSmallDemo = nullptr;

} // namespace

void UnitSmallTest::SetUpTestSuite()
{
    const QDateTime noon(QDate::currentDate(), QTime(12, 0));
    static QElapsedTimer since;
    since.start();
    server::dialect::setClock([noon] { return noon.addMSecs(since.elapsed()); });
    if (unitSmallDemo) return;
    unitSmallDemo = new QTemporaryDir;
    server::ServerOptions demo;
    demo.loadDemoData = true;
    const QByteArray ready = qgetenv("RADIOLOGY_READY_DIR");
    if (!ready.isEmpty()) qputenv("RADIOLOGY_READY_DIR", ready + "/noon");
    auto server = server::Server::open(unitSmallDemo->path(), demo);
    server.reset();
    if (!ready.isEmpty()) qputenv("RADIOLOGY_READY_DIR", ready);
}

void UnitSmallTest::TearDownTestSuite()
{
    server::dialect::setClock({});
    delete unitSmallDemo;
    unitSmallDemo = nullptr;
}

void UnitSmallTest::SetUp()
{
    ResetProgram();
    platform::SetSettingsRoot(settings.path());
    platform::SetProgramFolder(QStringLiteral(RAD_SOURCE_DIR "/runtime"));
    platform::SetReportWindowFactory(reports::NewReportViewerWindow);
    for (const QString &file : QDir(unitSmallDemo->path()).entryList(QDir::Files))
        ASSERT_TRUE(
            QFile::copy(QDir(unitSmallDemo->path()).filePath(file), QDir(data.path()).filePath(file)));
    const QString folder = data.path();
    KESTRA_User::clsCurrentUser::SetConnectionFactory([folder] {
        auto connection = std::make_shared<server::EmbeddedConnection>(folder, EmptyServer());
        connection->Open();
        return std::shared_ptr<platform::Connection>(connection);
    });
    auto own = std::make_shared<server::EmbeddedConnection>(folder, EmptyServer());
    own->Open();
    db = own;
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
    return rs.Eof() ? QString() : rs.Text(0);
}
