#include "support/noon_department.h"

#include "components/currentuser.h"
#include "server/connection/embedded_connection.h"
#include "server/dialect/dialect.h"
#include "support/program_fixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace noondemo {

namespace {

QTemporaryDir *master = nullptr;
// The day the department was made for: its requests of the day are that
// day's.
QDate masterDay;

} // namespace

void startSuite()
{
    const QDateTime noon(QDate::currentDate(), QTime(12, 0));
    static QElapsedTimer since;
    since.start();
    server::dialect::setClock([noon] { return noon.addMSecs(since.elapsed()); });
    if (master) return;
    masterDay = noon.date();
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

void endSuite()
{
    server::dialect::setClock({});
    delete master;
    master = nullptr;
}

void copyFor(const QString &data, std::shared_ptr<platform::Connection> &db)
{
    // A suite run on past midnight: the department again, for the new day,
    // and the real clock back as the test's set-up left it.
    if (master && masterDay != QDate::currentDate()) {
        delete master;
        master = nullptr;
        startSuite();
        server::dialect::setClock({});
    }
    for (const QString &file : QDir(master->path()).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(QDir(master->path()).filePath(file), QDir(data).filePath(file)));
    const QString folder = data;
    KESTRA_User::clsCurrentUser::SetConnectionFactory([folder] {
        auto connection = std::make_shared<server::EmbeddedConnection>(folder, EmptyServer());
        connection->Open();
        return std::shared_ptr<platform::Connection>(connection);
    });
    auto own = std::make_shared<server::EmbeddedConnection>(folder, EmptyServer());
    own->Open();
    db = own;
}

} // namespace noondemo
