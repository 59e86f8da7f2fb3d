#include "startup_fixture.h"

#include "common/rights.h"
#include "common/session.h"
#include "common/state.h"
#include "components/currentuser.h"
#include "components/program.h"
#include "components/registry.h"
#include "platform/services/services.h"
#include "platform/settings/settings.h"
#include "server/connection/embedded_connection.h"
#include "server/dialect/dialect.h"
#include "support/program_fixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

namespace {

// The demo department is made once per suite and copied for every test.
QTemporaryDir *master = nullptr;

} // namespace

void StartupTest::SetUpTestSuite()
{
    // The demo department's requests of the day are made around the time it
    // is built: a run just after midnight would find none of them "today".
    // The server's clock runs from noon of the real day instead.
    const QDateTime noon(QDate::currentDate(), QTime(12, 0));
    static QElapsedTimer since;
    since.start();
    server::dialect::setClock([noon] { return noon.addMSecs(since.elapsed()); });
    if (master) return;
    master = new QTemporaryDir;
    server::ServerOptions demo;
    demo.loadDemoData = true;
    // The suite run's demo department built on the same clock, when there
    // is one.
    const QByteArray ready = qgetenv("RADIOLOGY_READY_DIR");
    if (!ready.isEmpty()) qputenv("RADIOLOGY_READY_DIR", ready + "/noon");
    auto server = server::Server::open(master->path(), demo);
    server.reset();
    if (!ready.isEmpty()) qputenv("RADIOLOGY_READY_DIR", ready);
}

void StartupTest::TearDownTestSuite()
{
    server::dialect::setClock({});
    delete master;
    master = nullptr;
}

void StartupTest::SetUp()
{
    ResetProgram();
    platform::SetSettingsRoot(settings.path());
    platform::SetProgramFolder(program.path());
    for (const QString &file : QDir(master->path()).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(QDir(master->path()).filePath(file), QDir(data.path()).filePath(file)));
    const QString folder = data.path();
    KESTRA_User::clsCurrentUser::SetConnectionFactory([folder] {
        auto connection = std::make_shared<server::EmbeddedConnection>(folder, EmptyServer());
        connection->Open();
        return std::shared_ptr<platform::Connection>(connection);
    });
    auto own = std::make_shared<server::EmbeddedConnection>(folder, EmptyServer());
    own->Open();
    db = own;
    frmMain::SetProgramEnd([this] { ended = true; });
}

void StartupTest::TearDown()
{
    FormsTest::TearDown();
    ResetProgram();
    db.reset();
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
    return rs.Eof() ? 0 : rs.Value(0).toLongLong();
}
