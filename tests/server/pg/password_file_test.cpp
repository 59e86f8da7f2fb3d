// A department server that asks for a password, played by a listener on the
// loopback address that asks as a server set to password log-ins does, and
// ends there. When libpq ignored the password file (others may read it, or
// it is no plain file), libpq says so only on its standard error, which no
// user sees: the link's words name the file and the remedy.

#include "platform/database/database.h"
#include "server/pg/link.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>

namespace {

// Answers a client's start: "no" to a request for encryption, then
// "a password, please" (cleartext), and waits for the client to give up.
class PasswordAsker : public QThread {
public:
    PasswordAsker()
    {
        auto ready = port_.get_future();
        start();
        port = ready.get();
    }
    ~PasswordAsker() override
    {
        stop_ = true;
        wait();
    }
    quint16 port = 0;

protected:
    void run() override
    {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        port_.set_value(server.serverPort());
        while (!stop_) {
            if (!server.waitForNewConnection(50)) continue;
            std::unique_ptr<QTcpSocket> client(server.nextPendingConnection());
            for (;;) {
                const QByteArray head = read(*client, 8);
                if (head.size() < 8) break;
                const quint32 length = qFromBigEndian<quint32>(head.constData());
                const quint32 code = qFromBigEndian<quint32>(head.constData() + 4);
                if (code == 80877103 || code == 80877104) { // SSLRequest, GSSENCRequest
                    client->write("N");
                    client->waitForBytesWritten(5000);
                    continue;
                }
                read(*client, int(length) - 8); // the start-up packet's parameters
                const char askCleartext[] = {'R', 0, 0, 0, 8, 0, 0, 0, 3};
                client->write(askCleartext, sizeof askCleartext);
                client->waitForBytesWritten(5000);
                read(*client, 1); // until the client goes
                break;
            }
        }
    }

private:
    QByteArray read(QTcpSocket &socket, int size)
    {
        QByteArray out;
        for (int waited = 0; out.size() < size && waited < 100 && !stop_; ++waited) {
            if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(100)) {
                if (socket.state() != QAbstractSocket::ConnectedState) break;
                continue;
            }
            out += socket.read(size - out.size());
        }
        return out;
    }
    std::promise<quint16> port_;
    std::atomic<bool> stop_{false};
};

} // namespace

TEST(PgPasswordFile, APasswordFileLibpqIgnoredIsNamedWithItsRemedy)
{
    PasswordAsker server;
    QTemporaryDir home;
    const QString file = home.filePath(QStringLiteral("pgpass"));
    const QByteArray before = qgetenv("PGPASSFILE");
    qputenv("PGPASSFILE", QFile::encodeName(file));
    const struct {
        const char *what;
        QFileDevice::Permissions rights; // empty: a folder in its place
        QString words;                   // after libpq's own
    } cases[] = {
        {"others may read it",
         QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther,
         QStringLiteral(
             " The password file %1 is not used because others may read it: make it its owner's alone "
             "(chmod 600 %1).")
             .arg(file)},
        {"a folder in its place",
         {},
         QStringLiteral(" The password file %1 is not a plain file, so the password in it is not used.")
             .arg(file)},
        {"its owner's alone", QFileDevice::ReadOwner | QFileDevice::WriteOwner, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(file);
        QDir(file).removeRecursively();
        if (c.rights) {
            QFile pgpass(file);
            ASSERT_TRUE(pgpass.open(QIODevice::WriteOnly));
            // A line for another server: libpq finds no password either way.
            pgpass.write("db.hospital.local:5432:radiology:clerk:secret\n");
            pgpass.close();
            ASSERT_TRUE(QFile::setPermissions(file, c.rights));
        } else {
            ASSERT_TRUE(QDir().mkpath(file));
        }
        server::pg::Settings settings;
        settings.host = QStringLiteral("127.0.0.1");
        settings.port = server.port;
        settings.database = QStringLiteral("radiology");
        settings.user = QStringLiteral("clerk");
        settings.sslmode = QStringLiteral("disable");
        try {
            server::pg::Link link(settings);
            ADD_FAILURE() << "connected";
        } catch (const platform::DbError &e) {
            const QString told = e.Description();
            EXPECT_TRUE(told.startsWith(QStringLiteral("Cannot connect to the server 127.0.0.1:")))
                << told.toStdString();
            EXPECT_TRUE(told.contains(QStringLiteral("no password supplied"))) << told.toStdString();
            if (c.words.isEmpty())
                EXPECT_FALSE(told.contains(QStringLiteral("password file"))) << told.toStdString();
            else
                EXPECT_TRUE(told.endsWith(c.words)) << told.toStdString();
        }
    }
    if (before.isNull())
        qunsetenv("PGPASSFILE");
    else
        qputenv("PGPASSFILE", before);
}
