// The result window's Save and Verify on a disk that refuses the sync of the
// server's log at the commit. SQLite then takes the commit for rolled back,
// yet a restart may find it kept: while no later commit reaches the disk the
// radiologist is told that whether the result was saved is not known, and
// the window stores nothing more, so a result is never stored twice.
#include "result_entry_fixture.h"

#include "support/dying_vfs.h"
#include "support/ui.h"

#include <QPointer>

#include <sqlite3.h> // the disk's error codes

using namespace platform;

namespace {

class ResultSaveOnDisk : public ResultEntryTest {
protected:
    void SetUp() override
    {
        // Installed before the test's own copy of the department is opened
        // (the server waits for the disk at every commit, as the
        // department's does), so that its files go through it.
        servertest::installDyingVfs();
        ResultEntryTest::SetUp();
    }
    void TearDown() override
    {
        servertest::stopFailingFileCalls();
        ResultEntryTest::TearDown();
    }

    // The server started again on the folder, as the next start of the
    // program finds it.
    void restartServer()
    {
        platform::DestroyAllForms();
        common::SetUserSession(nullptr);
        session.reset();
        db.reset();
        db = std::make_shared<server::EmbeddedConnection>(own.path());
        db->Open();
        logIn(QStringLiteral("3001"));
    }
    QString versionCount(const QString &request)
    {
        return scalar("SELECT COUNT(*) FROM RADIOLOGY..tbXrResultHistory WHERE RequestNum = '" + request +
                      "'");
    }
};

const QString ResultEndNotKnownOnDisk = QStringLiteral(
    "There was a problem saving the result (committing: disk I/O error). Whether it was saved is not known: "
    "do not save it again before looking it up once the disk works again. Please contact IT Department.");
const QString ResultNotSavedOnDisk =
    QStringLiteral("The result was not saved: disk I/O error\n\nThe text stays in the "
                   "window; nothing of this save was stored.");

// Each command clicked as the disk refuses the commit's sync: every sync from
// then on (no commit of the server's own reaches the disk to settle it), or
// that one alone (the server's own commit settles it: nothing was kept). The
// disk then writes again, the buttons are tried once more, and the server is
// started again: what it holds is read back.
TEST_F(ResultSaveOnDisk, ACommitTheDiskLeftOpenIsToldNotKnownAndNeverSavedTwice)
{
    struct Case {
        const char *name;
        const char *request, *status;
        bool verify;
        int refused; // syncs refused from the commit's on; 0: every one
        const QString &told;
        const char *listStatusAfter; // after the restart
        const char *versionsAfter;
    } cases[] = {
        {"Save of a new result, every sync refused", "8200001", "X", false, 0, ResultEndNotKnownOnDisk, "X",
         "0"},
        {"Verify of a draft, every sync refused", "8200002", "Y", true, 0, ResultEndNotKnownOnDisk, "Y", "0"},
        // Known not kept: the second click saves it, once.
        {"Verify of a draft, one sync refused", "8200002", "Y", true, 1, ResultNotSavedOnDisk, "V", "1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp(); // a fresh copy of the department per case
        const QString request = QLatin1String(c.request);
        const QString before = storedText(request);
        QPointer<frmResultEntry> w = open(request, QLatin1String(c.status));
        ASSERT_FALSE(w.isNull());
        const QString typed = QStringLiteral("Clear lung fields; normal heart size (%1).").arg(c.name);
        w->txtInterpretation->SetText(typed);
        CommandButton *command = c.verify ? w->cmdSaveVerify.get() : w->cmdSave.get();
        ASSERT_TRUE(command->Enabled());

        dialogs.Answer(c.told);
        servertest::failFileCalls(servertest::FileCall::Sync, "server.db-wal", 1, c.refused,
                                  SQLITE_IOERR_FSYNC);
        ui::Click(command);
        EXPECT_GE(servertest::fileCallsFailed(), 1);
        EXPECT_EQ(dialogs.Pending(), 0u);
        EXPECT_EQ(dialogs.MessageTexts().value(dialogs.MessageTexts().size() - 1), c.told);
        ASSERT_FALSE(w.isNull());
        const bool notKnown = &c.told == &ResultEndNotKnownOnDisk;
        for (CommandButton *b : {w->cmdSave.get(), w->cmdSaveVerify.get(), w->cmdPrintVerify.get()})
            EXPECT_EQ(b->Enabled(), !notKnown) << b->Name().toStdString();

        // The disk writes again; the radiologist tries once more, by the
        // button and by its key.
        servertest::stopFailingFileCalls();
        const qsizetype toldBefore = dialogs.MessageTexts().size();
        ui::Click(command);
        if (notKnown) {
            ASSERT_FALSE(w.isNull());
            ui::Press(w->txtInterpretation, c.verify ? vbKeyF3 : vbKeyF5);
            EXPECT_EQ(dialogs.MessageTexts().size(), toldBefore);
        }

        restartServer();
        EXPECT_EQ(
            scalar("SELECT Status FROM RADIOLOGY..tbRadiologyRequests WHERE RequestNum = '" + request + "'"),
            c.listStatusAfter);
        EXPECT_EQ(storedText(request), notKnown ? before : typed);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbXRResult WHERE RequestNum = '" + request + "'"),
                  request == "8200001" ? "0" : "1");
        EXPECT_EQ(versionCount(request), c.versionsAfter);
        TearDown();
    }
}

} // namespace
