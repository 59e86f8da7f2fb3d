#pragma once
// A workstation of the demo department on the department server whose
// connection goes through a relay that can end it at a save's commit
// (tests/support/commit_cutter.h): user 3001 logged in, X-ray the current
// section, the program's settings in a folder of the test's own. Saves of
// the windows are clicked with their commit cut, the server keeping them or
// not, or out of reach to tell.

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

#include <memory>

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

    void SetUp() override
    {
        ResetProgram();
        relay = std::make_unique<CommitCutter>(database.settings());
        db = std::make_shared<server::PgConnection>(relay->settings());
        db->Open();
        logIn(QStringLiteral("3001"));
        common::Prog.RightVerifyResult = true;
        ModFunc::LoadUserSections(true);
        StoredProcs::SelectSection(QStringLiteral("XR"));
        platform::SetSettingsRoot(settings.path());
        platform::SetProgramFolder(QStringLiteral(RAD_SOURCE_DIR "/runtime"));
    }
    void TearDown() override
    {
        platform::DestroyAllForms();
        ResetProgram();
        db.reset();
        relay.reset();
    }
    void logIn(const QString &employee)
    {
        common::SetUserSession(std::make_shared<common::FixedUserSession>(db, employee));
        common::Prog.CurrentEmployeeCode = employee;
    }
    QString rows(const QString &sql) { return ::rows::allRows(*db, sql); }
    // The verified 8200003 of Joy Miranda (H009504) opened as the worklist
    // opens it.
    static frmResultEntry *openVerified()
    {
        results::OpenRequest r;
        r.requestNum = QStringLiteral("8200003");
        r.revenueId = QStringLiteral("XR");
        r.gtype = QStringLiteral("2");
        r.hospNum = QStringLiteral("H009504");
        r.status = QStringLiteral("V");
        return results::OpenResultEntryWindow(r);
    }

    // Clicks `save` with the next commit after `marker` (a text of the
    // save's own statements) cut as `end` says. Not known: the relay
    // refuses the look-up's new connection, the clerk is asked to try again
    // and cancels, and the window tells that the end is not known; the
    // relay lets connections through again afterwards. What the window
    // says when the server kept it or kept nothing is scripted by the
    // caller.
    void clickWithItsCommitCut(QWidget *save, const char *marker, End end)
    {
        if (end == End::NotKnown) {
            relay->refuseConnections(true);
            dialogs.Answer("the server cannot be reached again to tell whether it was kept",
                           platform::vbCancel);
            dialogs.Answer("whether the server kept it is not known");
        }
        relay->cutAtCommit(end == End::NotKept ? Cut::CommitLost : Cut::AnswerLost, marker);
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

    pgtest::Database database{pgtest::Template::Demo};
    std::unique_ptr<CommitCutter> relay;
    std::shared_ptr<server::PgConnection> db;
    QTemporaryDir settings;
    ScriptedDialogs dialogs;
};
