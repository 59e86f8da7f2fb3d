// Saves of the result, pharmacy, cancellation, credit memo and film windows
// whose connection to the department server ends at the commit (the
// network fails as the COMMIT goes: tests/support/commit_cutter.h), with
// the server keeping the save or not. Each window must go on as after the
// save when the server kept it, say so when it kept nothing and let the
// clerk save again, and never tell "not saved" of a save the server has:
// a second Save would store it twice.

#include "common/section_setup.h"
#include "common/sections.h"
#include "common/session.h"
#include "common/state.h"
#include "platform/forms/keys.h"
#include "platform/richtext/rtf_codec.h"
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

#include <QPointer>
#include <QTemporaryDir>
#include <QTextDocument>

#include <gtest/gtest.h>

using common::Prog;

namespace lost_commit_windows_test {

using Cut = CommitCutter::Cut;

class PgLostCommit : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetProgram();
        relay = std::make_unique<CommitCutter>(database.settings());
        db = std::make_shared<server::PgConnection>(relay->settings());
        db->Open();
        common::SetUserSession(std::make_shared<common::FixedUserSession>(db, QStringLiteral("3001")));
        Prog.CurrentEmployeeCode = QStringLiteral("3001");
        Prog.RightVerifyResult = true;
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
    QString rows(const QString &sql) { return ::rows::allRows(*db, sql); }
    static QString plainOf(const QString &rtf)
    {
        QTextDocument doc;
        platform::rtf::read(QString(rtf).replace(QLatin1Char('`'), QLatin1Char('\'')), &doc);
        return doc.toPlainText().trimmed();
    }
    QString storedText()
    {
        return plainOf(rows("SELECT Interpretation FROM RADIOLOGY..tbXRResult WHERE RequestNum = '8200003'"));
    }
    QString versionCount()
    {
        return rows("SELECT COUNT(*) FROM RADIOLOGY..tbXrResultHistory WHERE RequestNum = '8200003' AND "
                    "Version IS NOT NULL");
    }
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

    pgtest::Database database{pgtest::Template::Demo};
    std::unique_ptr<CommitCutter> relay;
    std::shared_ptr<server::PgConnection> db;
    QTemporaryDir settings;
    ScriptedDialogs dialogs;
};

// A verified result read again and verified (F3) as the network fails at
// the commit. Kept by the server: nothing is said of a failure, the text is
// stored once, as one more version, and the window stands as after the
// save (F3 again finds nothing changed). Not kept: the radiologist is told
// the server kept nothing, and F3 again stores it once.
TEST_F(PgLostCommit, AVerifiedResultIsStoredOnceWhetherTheServerKeptTheLostCommitOrNot)
{
    struct Case {
        const char *name;
        Cut cut;
        bool kept;
    };
    for (const Case &k : {Case{"kept", Cut::AnswerLost, true}, Case{"not kept", Cut::CommitLost, false}}) {
        SCOPED_TRACE(k.name);
        const int versionsBefore = versionCount().toInt();
        QPointer<frmResultEntry> w = openVerified();
        ASSERT_FALSE(w.isNull());
        const QString typed = QStringLiteral("Read again (%1): mild changes at L4-L5.").arg(k.name);
        w->txtInterpretation->SetText(typed);
        if (!k.kept) dialogs.Answer("The server has kept nothing of this save");
        // The commit after the save's own text.
        relay->cutAtCommit(k.cut, "mild changes at L4-L5");
        ui::Press(w->txtInterpretation, platform::vbKeyF3);
        EXPECT_TRUE(relay->cut()) << "the save's commit was not cut";
        EXPECT_EQ(dialogs.Pending(), 0u);
        for (const QString &told : dialogs.MessageTexts())
            EXPECT_FALSE(told.contains("nothing of this save was stored")) << told.toStdString();
        if (k.kept) {
            EXPECT_EQ(storedText(), typed);
        } else {
            EXPECT_NE(storedText(), typed);
            ASSERT_FALSE(w.isNull());
            ui::Press(w->txtInterpretation, platform::vbKeyF3);
            EXPECT_EQ(storedText(), typed);
        }
        // Once, whatever the clerk does next.
        if (!w.isNull() && w->IsLoaded()) ui::Press(w->txtInterpretation, platform::vbKeyF3);
        EXPECT_EQ(versionCount().toInt(), versionsBefore + 1);
        platform::DestroyAllForms();
    }
}

} // namespace lost_commit_windows_test
