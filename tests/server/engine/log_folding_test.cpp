// The write-ahead log is folded into the server's file by the server's own
// thread once a commit has left it long, not by the commit itself: a save
// waits for the flush of its log alone. Folded it is, all the same, and
// nothing of it is lost.
#include "support/program_fixture.h"

#include "server/engine/log_base.h"
#include "server/engine/server.h"
#include "support/eventually.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

namespace {

qint64 sizeOf(const QString &file)
{
    return QFileInfo(file).size();
}

QString pragmaOf(sqlite3 *db, const char *pragma)
{
    sqlite3_stmt *stmt = nullptr;
    QString value;
    if (sqlite3_prepare_v2(db, pragma, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        value = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    return value;
}

} // namespace

TEST(LogFolding, ALongLogIsFoldedIntoTheFileBesideTheCommitsNotByThem)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("data"));
    server::ServerOptions options = EmptyServer();
    auto srv = server::Server::open(folder, options);
    auto session = srv->openSession();
    // No commit folds the log itself.
    EXPECT_EQ(pragmaOf(session->handle(), "PRAGMA wal_autocheckpoint"), QStringLiteral("0"));

    const QString file = srv->databaseFile();
    const qint64 before = sizeOf(file);
    // Sixty results of 100,000 characters each, in one commit: some 6 MB of
    // log, well past the length that asks for folding.
    session->execute(QStringLiteral("BEGIN TRANSACTION"));
    const QString text = QString(100000, QLatin1Char('x'));
    for (int i = 1; i <= 60; ++i)
        session->execute(
            QStringLiteral("INSERT INTO RADIOLOGY..tbXRResult (RequestNum, Interpretation) VALUES "
                           "('F%1', '%2')")
                .arg(i)
                .arg(text));
    session->execute(QStringLiteral("COMMIT TRANSACTION"));

    // The file takes the results in once the server's thread has folded the log.
    EXPECT_TRUE(testwait::Eventually([&] { return sizeOf(file) >= before + 60 * 100000; }))
        << "the log was not folded into the file";
    // The log goes on on top of the file as folded, and the server says so
    // (a start after a crash then knows the log is the file's own).
    EXPECT_TRUE(testwait::Eventually([&] { return server::LogBaseUnchanged(file); }));

    // Every result is there, read by another session.
    auto other = srv->openSession();
    const auto rows = other->execute(QStringLiteral(
        "SELECT COUNT(*), SUM(LEN(Interpretation)) FROM RADIOLOGY..tbXRResult WHERE RequestNum "
        "LIKE 'F%'"));
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(rows[0].rows.size(), 1u);
    EXPECT_EQ(platform::valueText(rows[0].rows[0][0]), QStringLiteral("60"));
    EXPECT_EQ(platform::valueText(rows[0].rows[0][1]), QStringLiteral("6000000"));
}
