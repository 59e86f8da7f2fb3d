// The program's start on the department server, through its own choice of
// backend (entry/backend.cpp) and the connection a component is handed: the
// server's catalogue is read on a connection of its own while the log-in
// dialog is up, so that the user's first statement waits for no read of it.

#include "components/currentuser.h"
#include "entry/backend.h"
#include "platform/settings/settings.h"
#include "server/connection/pg_connection.h"
#include "server/pg/session.h"

#include "support/pg_test.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace catalogue_ahead_test {

TEST(ProgramStartOnTheDepartmentServer, TheFirstStatementIsOneRoundTripTheCatalogueReadWhileTheDialogWasUp)
{
    pgtest::Database db(pgtest::Template::Demo);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The workstation's settings as docs/department-server.md gives them.
    const server::pg::Settings &at = db.settings();
    QDir().mkpath(folder.path());
    QFile ini(folder.filePath(QStringLiteral("KESTRARADIOLOGY.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(QStringLiteral("[Server]\nBackend=postgresql\nHost=%1\nPort=%2\nDatabase=%3\nUser=%4\n")
                  .arg(at.host)
                  .arg(at.port)
                  .arg(at.database, at.user)
                  .toUtf8());
    ini.close();
    platform::SetSettingsRoot(folder.path());
    struct Undo {
        ~Undo()
        {
            KESTRA_User::clsCurrentUser::SetConnectionFactory({});
            platform::SetSettingsRoot({});
        }
    } undo;
    backend::Choose([](const QString &) {});

    // The log-in dialog's component, its connection open.
    KESTRA_User::clsCurrentUser user;
    auto *connection = dynamic_cast<server::PgConnection *>(&user.SQLConnection());
    ASSERT_NE(connection, nullptr);
    const server::pg::Traffic &traffic = connection->session()->link().traffic();
    const server::pg::Traffic before = traffic;
    platform::Recordset rs = user.SQLConnection().Execute(
        QStringLiteral("SELECT RevenueID FROM RADIOLOGY..tbRadiologyRevenues WHERE RevenueID = 'XR'"));
    EXPECT_EQ(rs.Text(0), QStringLiteral("XR"));
    // The session's settings go with the statement: one round trip, one
    // statement (with the catalogue read on this connection, two and three).
    EXPECT_EQ(traffic.roundTrips - before.roundTrips, 1);
    EXPECT_EQ(traffic.statements - before.statements, 1);
}

} // namespace catalogue_ahead_test
