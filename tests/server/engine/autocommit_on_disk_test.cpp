// A write outside any transaction commits by itself. When the disk refuses
// that commit's sync, SQLite takes the statement for failed and its commit
// for rolled back, yet the log may hold it, where a restart after a crash
// finds it kept: its end is settled as a COMMIT's is, and the caller hears
// that nothing was kept only when it is so.
#include "support/program_fixture.h"

#include "platform/database/disk_commit.h"
#include "server/connection/embedded_connection.h"
#include "support/dying_vfs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h> // the disk's error codes

#include <functional>

namespace {

class AutocommitOnDisk : public ::testing::Test {
protected:
    AutocommitOnDisk()
    {
        // A folder that waits for the disk at every commit, on a disk the
        // test can make fail.
        servertest::installDyingVfs();
        folder = dir.filePath(QStringLiteral("durable"));
        auto options = EmptyServer();
        options.durable = true;
        db = std::make_shared<server::EmbeddedConnection>(folder, options);
        db->Open();
    }
    ~AutocommitOnDisk() override { servertest::stopFailingFileCalls(); }

    // The results under `key` a start after a crash would find now: the
    // folder's files as they lie, opened elsewhere.
    QString afterACrash(const QString &key)
    {
        const QString copy = dir.filePath(QStringLiteral("crashed-%1").arg(++crashes));
        servertest::copyAsACrashLeavesIt(folder, copy);
        server::EmbeddedConnection restarted(copy, EmptyServer());
        restarted.Open();
        return restarted
            .Execute(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY..tbXRResult WHERE RequestNum = '") + key +
                     QStringLiteral("'"))
            .Text(0);
    }
    QString stored(const QString &key)
    {
        return db
            ->Execute(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY..tbXRResult WHERE RequestNum = '") +
                      key + QStringLiteral("'"))
            .Text(0);
    }

    QTemporaryDir dir;
    QString folder;
    std::shared_ptr<server::EmbeddedConnection> db;
    int crashes = 0;
};

// Each way a write reaches the server outside a transaction, its commit's
// sync refused once (the server's own commit then reaches the disk over
// what it left: not kept, at once and after a crash) or from then on (no
// commit reaches the disk: not known, every act refused until the disk
// writes again, and then settled: not kept).
TEST_F(AutocommitOnDisk, AWriteOutsideATransactionIsSettledAsACommitIs)
{
    using Write = std::function<void(platform::Connection &, const QString &key)>;
    const struct Case {
        const char *name;
        Write write;
    } cases[] = {
        {"a statement alone",
         [](platform::Connection &c, const QString &key) {
             c.Execute("INSERT INTO RADIOLOGY..tbXRResult (RequestNum, Interpretation) VALUES ('" + key +
                       "', 'Normal chest.')");
         }},
        {"a write after a read in one batch",
         [](platform::Connection &c, const QString &key) {
             c.Execute("DECLARE @n INT SELECT @n = COUNT(*) FROM RADIOLOGY..tbXRResult "
                       "INSERT INTO RADIOLOGY..tbXRResult (RequestNum, Interpretation) VALUES ('" +
                       key + "', 'Normal chest.')");
         }},
        {"a recordset's new row written back",
         [](platform::Connection &c, const QString &key) {
             platform::Recordset rs = c.OpenUpdatable(
                 QStringLiteral("SELECT RequestNum, Interpretation FROM RADIOLOGY..tbXRResult WHERE 1 = 0"));
             rs.AddNew();
             rs.SetValue(QStringLiteral("RequestNum"), key);
             rs.SetValue(QStringLiteral("Interpretation"), QStringLiteral("Normal chest."));
             rs.Update();
         }},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool settles : {true, false}) {
            SCOPED_TRACE(settles ? "one sync refused" : "every sync refused");
            const QString key = QStringLiteral("A%1").arg(++n);
            servertest::failFileCalls(servertest::FileCall::Sync, "server.db-wal", 1, settles ? 1 : 0,
                                      SQLITE_IOERR_FSYNC);
            long number = 0;
            QString words;
            try {
                c.write(*db, key);
            } catch (const platform::DbError &e) {
                number = e.Number();
                words = e.Description();
            }
            EXPECT_GE(servertest::fileCallsFailed(), 1);
            EXPECT_EQ(words, "disk I/O error");
            if (settles) {
                EXPECT_EQ(number, platform::ErrCommitNotKeptOnDisk);
                EXPECT_EQ(afterACrash(key), "0");
            } else {
                EXPECT_EQ(number, platform::ErrCommitEndNotKnownOnDisk);
                // Nothing is read while the end may still change.
                EXPECT_THROW(stored(key), platform::DbError);
            }
            servertest::stopFailingFileCalls();
            EXPECT_EQ(stored(key), "0");
            EXPECT_EQ(afterACrash(key), "0");
        }
    }
}

} // namespace
