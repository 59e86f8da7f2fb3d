#pragma once
// A workstation of the demo department on the department server whose
// connection goes through a CommitCutter (commit_cutter.h), for the tests
// that cut a window's save at its COMMIT: the radiologist 3001 logged in,
// X-ray current, the dialogs scripted.
//
// The three ends a save can meet when the answer to its COMMIT is lost:
//   - kept, the server reached again: the window goes on as after the save;
//   - not kept: the clerk is told the server kept nothing and saves again;
//   - not known, the server out of reach: the clerk is told so, and the
//     command that saves stays disabled.
//
//   for (const LostCommitTest::EndCase &k : LostCommitTest::Ends) {
//       SCOPED_TRACE(k.name);
//       startAgain(); // a fresh demo department for each case
//       ...
//       clickWithItsCommitCut(k.end, w.cmdSave, "SAVE CLEARANCE", "cleared", [&] { ... });
//   }

#include "common/sections.h"
#include "common/session.h"
#include "common/state.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/commoncontrols.h"
#include "platform/forms/forms.h"
#include "platform/services/services.h"
#include "platform/settings/settings.h"
#include "results/frmresultentry.h"
#include "results/result_services.h"
#include "server/connection/pg_connection.h"
#include "support/commit_cutter.h"
#include "support/dialog_script.h"
#include "support/pg_test.h"
#include "support/program_fixture.h"
#include "support/request_rows.h"
#include "support/ui.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

class LostCommitTest : public ::testing::Test {
public:
    // How a save whose commit was cut ends: the server kept it and is
    // reached again to tell; kept nothing; or cannot be reached again, so
    // that whether it kept it is not known.
    enum class End { Kept, NotKept, NotKnown };
    static const char *nameOf(End end)
    {
        return end == End::Kept ? "kept" : end == End::NotKept ? "not kept" : "end not known";
    }

protected:
    using Cut = CommitCutter::Cut;
    struct EndCase {
        const char *name;
        End end;
    };
    static constexpr EndCase Ends[] = {
        {"kept", End::Kept}, {"not kept", End::NotKept}, {"not known", End::NotKnown}};

    void SetUp() override { connect(); }
    void TearDown() override
    {
        platform::DestroyAllForms();
        ResetProgram();
        db.reset();
        relay.reset();
    }
    // The windows closed and the workstation connected again to a fresh
    // copy of the demo department.
    void startAgain()
    {
        TearDown();
        database.reset();
        database.emplace(pgtest::Template::Demo);
        connect();
    }
    QString rows(const QString &sql) { return ::rows::allRows(*db, sql); }

    // Arms the relay to cut the next commit after `marker` (a text of the
    // save's own statements) as `end` has it, with what the clerk is told of
    // an end not kept or not known: not known, the server is out of reach
    // until serverBack(), and the clerk gives up looking.
    void cutNextCommit(End end, const char *marker)
    {
        if (end == End::NotKept) dialogs.Answer("The server kept nothing of it.");
        armTheCut(end, marker);
    }
    // The same, what the clerk is told of an end not kept left to the
    // caller.
    void armTheCut(End end, const char *marker)
    {
        if (end == End::NotKnown) {
            relay->refuseConnections(true);
            dialogs.Answer("whether the server kept it cannot be learned yet", platform::vbCancel);
            dialogs.Answer("whether the server kept it is not known");
        }
        relay->cutAtCommit(end == End::NotKept ? Cut::CommitLost : Cut::AnswerLost, marker);
    }
    // After the save: it was cut, and the server is reachable again. The
    // clerk was told what was scripted, and never that nothing was stored
    // of a save the server may hold.
    void serverBack()
    {
        EXPECT_TRUE(relay->cut()) << "the save's commit was not cut";
        relay->refuseConnections(false);
        EXPECT_EQ(dialogs.Pending(), 0u);
        for (const QString &told : dialogs.MessageTexts())
            EXPECT_FALSE(told.contains("nothing of this save was stored")) << told.toStdString();
    }
    // Clicks `save` with its commit cut as `end` has it (cutNextCommit);
    // `ask` queues the answers to the questions the window asks before it
    // saves, and `saved` is a text of what it tells after the save (empty
    // when it tells nothing). Not kept: the command is still there, and a
    // second click saves. Not known: the command is disabled, and a second
    // click does nothing.
    void clickWithItsCommitCut(End end, platform::CommandButton *save, const char *marker,
                               const QString &saved, const std::function<void()> &ask = {})
    {
        const auto answers = [&] {
            if (ask) ask();
        };
        answers();
        if (end == End::Kept && !saved.isEmpty()) dialogs.Answer(saved);
        cutNextCommit(end, marker);
        ui::Click(save);
        serverBack();
        if (end == End::NotKept) {
            ASSERT_TRUE(save->Enabled());
            answers();
            if (!saved.isEmpty()) dialogs.Answer(saved);
            ui::Click(save);
        } else if (end == End::NotKnown) {
            EXPECT_FALSE(save->Enabled());
            ui::Click(save);
        }
        EXPECT_EQ(dialogs.Pending(), 0u);
    }

    void logIn(const QString &employee)
    {
        common::SetUserSession(std::make_shared<common::FixedUserSession>(db, employee));
        common::Prog.CurrentEmployeeCode = employee;
    }
    // A request of Joy Miranda (H009504) in X-ray, of the result status
    // given, opened as the worklist opens it.
    static frmResultEntry *openResult(const char *requestNum, const char *status)
    {
        results::OpenRequest r;
        r.requestNum = QString::fromLatin1(requestNum);
        r.revenueId = QStringLiteral("XR");
        r.gtype = QStringLiteral("2");
        r.hospNum = QStringLiteral("H009504");
        r.status = QString::fromLatin1(status);
        return results::OpenResultEntryWindow(r);
    }
    // Her verified 8200003.
    static frmResultEntry *openVerified() { return openResult("8200003", "V"); }

    // Clicks `save` with the next commit after `marker` (a text of the
    // save's own statements) cut as `end` says. Not known: the relay
    // refuses the look-up's new connection, the clerk is asked to try again
    // and cancels, and the window tells that the end is not known; the
    // relay lets connections through again afterwards. What the window
    // says when the server kept it or kept nothing is scripted by the
    // caller.
    void clickWithItsCommitCut(QWidget *save, const char *marker, End end)
    {
        armTheCut(end, marker);
        ui::Click(save);
        EXPECT_TRUE(relay->cut()) << "the save's commit was not cut";
        relay->refuseConnections(false);
    }

    // Clicks `save` with its commit cut as `end` says, and goes on as the
    // clerk does: kept, the window says `saved` ("" when it says nothing)
    // as after the save; not kept, she is told the server kept nothing,
    // finds Save still enabled and clicks it again, and it saves (`saved`);
    // not known, Save stays disabled and a second click does nothing.
    void saveThroughTheCut(QWidget *save, const char *marker, End end, const char *saved)
    {
        if (end == End::NotKept) dialogs.Answer("The server kept nothing of it.");
        if (end != End::NotKnown && *saved) dialogs.Answer(saved);
        clickWithItsCommitCut(save, marker, end);
        if (end == End::NotKept) {
            EXPECT_TRUE(save->isEnabled());
            ui::Click(save);
        } else if (end == End::NotKnown) {
            EXPECT_FALSE(save->isEnabled());
            ui::Click(save);
        }
        EXPECT_EQ(dialogs.Pending(), 0u);
    }

    // Clicks `save` of `w` with the commit after `marker` cut, its answer
    // lost. Reachable, the server is reached again and the window closes as
    // after the save; not, it cannot be reached to tell, the clerk cancels
    // the look-up and is told the end is not known, and the window stays
    // with Save disabled: a second click stores nothing, and `close` closes
    // it.
    template <class Window>
    void saveWithItsCommitCut(Window &w, platform::CommandButton *save, platform::CommandButton *close,
                              const char *marker, bool reachable)
    {
        clickWithItsCommitCut(save, marker, reachable ? End::Kept : End::NotKnown);
        if (reachable) {
            EXPECT_FALSE(w.IsLoaded());
            return;
        }
        ASSERT_TRUE(w.IsLoaded());
        EXPECT_FALSE(save->Enabled());
        ui::Click(save);
        ui::Click(close);
    }

    std::optional<pgtest::Database> database{std::in_place, pgtest::Template::Demo};
    std::unique_ptr<CommitCutter> relay;
    std::shared_ptr<server::PgConnection> db;
    QTemporaryDir settings;
    ScriptedDialogs dialogs;

private:
    void connect()
    {
        ResetProgram();
        relay = std::make_unique<CommitCutter>(database->settings());
        db = std::make_shared<server::PgConnection>(relay->settings());
        db->Open();
        logIn(QStringLiteral("3001"));
        common::Prog.RightVerifyResult = true;
        ModFunc::LoadUserSections(true);
        StoredProcs::SelectSection(QStringLiteral("XR"));
        platform::SetSettingsRoot(settings.path());
        platform::SetProgramFolder(QStringLiteral(RAD_SOURCE_DIR "/runtime"));
    }
};
