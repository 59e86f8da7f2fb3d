/*
 * Runs a private pgbouncer for one test. The constructor writes a user list and a configuration
 * into a temporary folder, starts the process on a free loopback port and returns once a ping
 * through it is answered, so that settings() can be connected to from then on. A step that fails
 * marks the running test as failed and throws. The destructor ends the process before the members
 * go, the folder among them.
 */
#include "support/pooler.h"

#include "support/eventually.h"
#include "support/system_program.h"

#include <QFile>
#include <QTcpServer>

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <stdexcept>
#include <unistd.h>

namespace pgtest {

namespace {

// The failure is recorded before the throw, so that the test stays failed even where a caller
// catches the exception.
[[noreturn]] void poolerFails(const QString &why)
{
    ADD_FAILURE() << why.toStdString();
    throw std::runtime_error(why.toStdString());
}

void writePoolerFile(const QString &path, const QString &text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
        poolerFails(QStringLiteral("cannot write %1").arg(path));
    // Readable by others too, since under root pgbouncer runs as another user than the one writing
    // the file.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}

// A loopback port no one listens on now.
int freePoolerPort()
{
    // Listening without a port number lets the system choose one; the probe closes on return,
    // which leaves the port for pgbouncer to bind.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost))
        poolerFails(QStringLiteral("no free loopback port for pgbouncer"));
    return probe.serverPort();
}

// The cluster's loopback port, which pgbouncer reaches it by (trusted there).
QString poolerClusterPort(const server::pg::Settings &database)
{
    return database.port ? QString::number(database.port) : QStringLiteral("5432");
}

} // namespace

Pooler::Pooler(const server::pg::Settings &database, const QString &mode, int serverConnections)
{
    if (!folder_.isValid()) poolerFails(QStringLiteral("no folder for pgbouncer"));
    // QTemporaryDir makes its folder for the owner alone; pgbouncer running as "nobody" must be
    // able to enter it to read both files.
    QFile::setPermissions(folder_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                              QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                              QFile::ExeOther);
    const QString user = database.user.isEmpty() ? QStringLiteral("postgres") : database.user;
    const int port = freePoolerPort();
    writePoolerFile(folder_.filePath(QStringLiteral("users.txt")), QStringLiteral("\"%1\" \"\"\n").arg(user));
    // The "*" entry passes a database name it is asked for on to the cluster unchanged, so that
    // settings_ can keep the name it was given.
    writePoolerFile(folder_.filePath(QStringLiteral("pgbouncer.ini")),
                    QStringLiteral("[databases]\n"
                                   "* = host=127.0.0.1 port=%1\n"
                                   "[pgbouncer]\n"
                                   "listen_addr = 127.0.0.1\n"
                                   "listen_port = %2\n"
                                   "unix_socket_dir =\n"
                                   "auth_type = trust\n"
                                   "auth_file = %3\n"
                                   "pool_mode = %4\n"
                                   "default_pool_size = %5\n"
                                   "min_pool_size = 0\n"
                                   "max_client_conn = 50\n"
                                   "ignore_startup_parameters = extra_float_digits\n")
                        .arg(poolerClusterPort(database))
                        .arg(port)
                        .arg(folder_.filePath(QStringLiteral("users.txt")), mode)
                        .arg(serverConnections));
    // One channel, so that the readAll() below reports pgbouncer's errors along with its output.
    process_.setProcessChannelMode(QProcess::MergedChannels);
    const QString ini = folder_.filePath(QStringLiteral("pgbouncer.ini"));
    // pgbouncer refuses to run as root: as root, as "nobody", exec'd in
    // place so that the process started is pgbouncer itself.
    const QString pgbouncer = SystemProgram(QStringLiteral("pgbouncer"));
    if (pgbouncer.isEmpty())
        poolerFails(
            QStringLiteral("pgbouncer is not installed in the PATH, /usr/sbin or /sbin (scripts/setup "
                           "installs it)"));
    if (::geteuid() == 0)
        process_.start(SystemProgram(QStringLiteral("setpriv")),
                       {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                        QStringLiteral("--clear-groups"), pgbouncer, ini});
    else
        process_.start(pgbouncer, {ini});
    if (!process_.waitForStarted(-1))
        poolerFails(QStringLiteral("pgbouncer did not start: %1").arg(process_.errorString()));
    settings_ = database;
    settings_.host = QStringLiteral("127.0.0.1");
    settings_.port = port;
    settings_.user = user;
    const QByteArray ping = settings_.conninfo().toUtf8();
    // The wait also ends when the process has exited, so that a refused configuration fails at
    // once with its output; the state is tested again afterwards to tell that end from an answered
    // ping.
    if (!testwait::Eventually(
            [&] { return process_.state() != QProcess::Running || PQping(ping.constData()) == PQPING_OK; }) ||
        process_.state() != QProcess::Running)
        poolerFails(
            QStringLiteral("pgbouncer did not come up: %1").arg(QString::fromUtf8(process_.readAll())));
}

Pooler::~Pooler()
{
    process_.terminate();
    if (!process_.waitForFinished(-1)) process_.kill();
}

} // namespace pgtest
