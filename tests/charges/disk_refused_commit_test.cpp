// A request saved while the disk refuses the sync of the server's log at the
// commit: SQLite then takes the commit for rolled back, yet its frames may
// stand in the log, where a restart after a crash finds them. The clerk is
// told "Nothing was saved" only when it is so, and otherwise that whether
// it was saved is not known; a clerk who saves again charges the exams once.
#include "charges/save_command.h"

#include "common/state.h"

#include "support/dying_vfs.h"
#include "support/program_fixture.h"
#include "support/saving_rows.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h> // the disk's error codes

using charges::CommandKind;

namespace {

class DiskRefusedCommit : public ProgramTest {
protected:
    DiskRefusedCommit()
    {
        // A server of its own that waits for the disk at every commit, as
        // the department's does, on a disk the test can make fail.
        servertest::installDyingVfs();
        auto options = EmptyServer();
        options.durable = true;
        folder = dir.filePath(QStringLiteral("durable"));
        disk = std::make_shared<server::EmbeddedConnection>(folder, options);
        disk->Open();
        common::SetUserSession(std::make_shared<common::FixedUserSession>(disk, QStringLiteral("E001")));
        rows::addSavingDepartment(*disk);
        rows::makeCurrent("XR");
    }
    ~DiskRefusedCommit() override { servertest::stopFailingFileCalls(); }

    charges::CommandOutcome save()
    {
        charges::SavePorts ports;
        return charges::RunSaveCommand(rows::inPatientRequest(), CommandKind::Save, ports);
    }
    // The X-ray requests and charges of admission 100001 a start after a crash would find
    // now: the folder's files as they lie (a crash leaves them so), opened
    // elsewhere, the log read afresh.
    QString afterACrash()
    {
        const QString copy = dir.filePath(QStringLiteral("crashed-%1").arg(++crashes));
        servertest::copyAsACrashLeavesIt(folder, copy);
        // Started again on them, as the program starts after a crash.
        server::EmbeddedConnection restarted(copy, EmptyServer());
        restarted.Open();
        const auto count = [&](const char *sql) { return restarted.Execute(QLatin1String(sql)).Text(0); };
        const QString found =
            "requests " + count("SELECT COUNT(*) FROM RADIOLOGY..tbXRRequest WHERE IdNum = '100001'") +
            ", charges " + count("SELECT COUNT(*) FROM BILLING..tbBillDailyBill WHERE IdNum = '100001'");
        return found;
    }
    QString storedRequests()
    {
        platform::Recordset rs = disk->Execute(
            QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY..tbXRRequest WHERE IdNum = '100001'"));
        return rs.Text(0);
    }

    QString folder;
    std::shared_ptr<server::EmbeddedConnection> disk;
    int crashes = 0;
};

// One call of the commit refused (the log's sync, as a failing disk
// refuses it; the log's write, as a full disk does), the next commit
// reaches the disk: the server writes over what the refused commit left, so
// "Nothing was saved" is so, at once and after a crash; saved again, the
// request is stored once.
TEST_F(DiskRefusedCommit, ASaveToldNothingWasSavedIsNotFoundAfterACrash)
{
    struct Case {
        const char *name;
        servertest::FileCall call;
        int code;
        const char *words;
        const char *refusedLeaves, *savedAgain; // after a crash
    } cases[] = {{"the log's sync refused", servertest::FileCall::Sync, SQLITE_IOERR_FSYNC, "disk I/O error",
                  "requests 0, charges 0", "requests 1, charges 1"},
                 {"no room for the log's write", servertest::FileCall::Write, SQLITE_FULL,
                  "database or disk is full", "requests 1, charges 1", "requests 2, charges 2"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString told =
            QStringLiteral("There was a problem saving the request (committing: %1). Nothing "
                           "was saved. Please contact IT Department.")
                .arg(QLatin1String(c.words));
        dialogs.Answer(told);
        rows::makeCurrent("XR");
        servertest::failFileCalls(c.call, "server.db-wal", 1, 1, c.code);
        const charges::CommandOutcome refused = save();
        EXPECT_EQ(servertest::fileCallsFailed(), 1);
        EXPECT_FALSE(refused.saved);
        EXPECT_FALSE(refused.endUnknown);
        EXPECT_EQ(dialogs.MessageTexts().value(dialogs.MessageTexts().size() - 1), told);
        EXPECT_EQ(afterACrash(), QLatin1String(c.refusedLeaves));

        rows::makeCurrent("XR");
        const charges::CommandOutcome again = save();
        EXPECT_TRUE(again.saved);
        EXPECT_EQ(afterACrash(), QLatin1String(c.savedAgain));
    }
    EXPECT_EQ(dialogs.MessageTexts().size(), 2);
}

// The disk refuses every sync of the log from the commit on: no commit
// reaches it, so whether the save was kept is not known, and so told; the
// window keeps Save disabled. Once the disk writes again the end is
// settled: nothing of it was kept, at once and after a crash.
TEST_F(DiskRefusedCommit, ASaveWhoseEndTheDiskLeavesOpenIsToldNotKnown)
{
    const QString notKnown = QStringLiteral(
        "There was a problem saving the request (committing: disk I/O error). Whether it was saved is not "
        "known: do not save it again before looking it up once the disk works again. Please contact IT "
        "Department.");
    dialogs.Answer(notKnown);
    servertest::failFileCalls(servertest::FileCall::Sync, "server.db-wal", 1, 0, SQLITE_IOERR_FSYNC);
    const charges::CommandOutcome refused = save();
    EXPECT_FALSE(refused.saved);
    EXPECT_TRUE(refused.endUnknown);
    EXPECT_EQ(dialogs.MessageTexts(), QStringList{notKnown});
    // Nothing is read while it may still change.
    EXPECT_THROW(storedRequests(), platform::DbError);

    servertest::stopFailingFileCalls();
    EXPECT_EQ(storedRequests(), "0");
    EXPECT_EQ(afterACrash(), "requests 0, charges 0");
}

} // namespace
