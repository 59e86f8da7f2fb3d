// A result verified (F3) in the real result window on the department server,
// as a radiologist at a workstation across the network sees it: each round
// trip costs the network's delay, so the verification's round trips are
// counted. The reads that follow one another after the save go to the server
// together (the edit count with whether the result stands verified, the
// versions with the log-in row's remarks, the user's sections with the
// request table as the hold is released), and each still reads what it read
// alone: the remarks carry every step in order, and the hold is released
// only where this radiologist still holds the request.

#include "common/sections.h"
#include "common/session.h"
#include "common/state.h"
#include "platform/forms/keys.h"
#include "platform/settings/settings.h"
#include "results/frmresultentry.h"
#include "server/connection/pg_connection.h"
#include "server/pg/session.h"
#include "support/dialog_script.h"
#include "support/pg_test.h"
#include "support/program_fixture.h"
#include "support/request_rows.h"
#include "support/ui.h"

#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using common::Prog;

namespace {

class ResultVerifiedRoundTrips : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetProgram();
        db = connect();
        other = connect();
        common::SetUserSession(std::make_shared<common::FixedUserSession>(db, QStringLiteral("3001")));
        Prog.CurrentEmployeeCode = QStringLiteral("3001");
        Prog.RightVerifyResult = true;
        Prog.RisSetting22 = true; // requests being resulted are held
        ModFunc::LoadUserSections(true);
        // Working in nuclear medicine, she opens an X-ray request from the
        // worklist: its release reads her sections again.
        StoredProcs::SelectSection(QStringLiteral("NU"));
        platform::SetSettingsRoot(settings.path());
        platform::SetProgramFolder(QStringLiteral(RAD_SOURCE_DIR "/runtime"));
        ::rows::openLogin(*db, QStringLiteral("3001"));
    }
    void TearDown() override
    {
        platform::DestroyAllForms();
        ResetProgram();
    }
    std::shared_ptr<server::PgConnection> connect()
    {
        auto c = std::make_shared<server::PgConnection>(database.settings());
        c->Open();
        return c;
    }
    QString rows(const QString &sql) { return ::rows::allRows(*db, sql); }
    qint64 trips() { return db->session()->link().traffic().roundTrips; }

    pgtest::Database database{pgtest::Template::Demo};
    std::shared_ptr<server::PgConnection> db, other;
    QTemporaryDir settings;
    ScriptedDialogs dialogs;
};

} // namespace

// Joy Miranda's verified 8200003, held by Dr. Santos (3001), read again and
// verified with F3; in the second case Dr. Reyes (3002) took the request
// over at his workstation while she typed.
TEST_F(ResultVerifiedRoundTrips, TheReadsAfterTheSaveGoTogetherAndReadWhatTheyReadAlone)
{
    struct Case {
        const char *name;
        const char *takenOverBy; // "" for nobody
        const char *markAfter;
    };
    for (const Case &k : {Case{"held by her", "", ""}, Case{"taken over", "3002", "3002"}}) {
        SCOPED_TRACE(k.name);
        const QString mark = QStringLiteral(
            "SELECT ISNULL(isResultOngoing, '') FROM RADIOLOGY..tbXRRequest WHERE RequestNum = '8200003'");
        db->Execute(
            "UPDATE RADIOLOGY..tbXRRequest SET isResultOngoing = '3001' WHERE RequestNum = '8200003'");
        db->Execute("UPDATE RADIOLOGY..tbRadiology_UserLogin SET Remarks = '' WHERE EmployeeID = '3001'");
        const int versions =
            rows("SELECT COUNT(*) FROM RADIOLOGY..tbXrResultHistory WHERE RequestNum = '8200003'").toInt();

        results::OpenRequest r;
        r.requestNum = QStringLiteral("8200003");
        r.revenueId = QStringLiteral("XR");
        r.gtype = QStringLiteral("2");
        r.hospNum = QStringLiteral("H009504");
        r.status = QStringLiteral("V");
        QPointer<frmResultEntry> w = results::OpenResultEntryWindow(r);
        ASSERT_FALSE(w.isNull());
        ASSERT_TRUE(w->IsLoaded());
        w->txtInterpretation->SetText(QStringLiteral("Read again (%1): mild changes at L4-L5.").arg(k.name));
        if (*k.takenOverBy)
            other->Execute(QStringLiteral("UPDATE RADIOLOGY..tbXRRequest SET isResultOngoing = '%1' WHERE "
                                          "RequestNum = '8200003'")
                               .arg(QLatin1String(k.takenOverBy)));

        const qint64 before = trips();
        ui::Press(w->txtInterpretation, platform::vbKeyF3);
        const qint64 verification = trips() - before;
        EXPECT_TRUE(w.isNull() || !w->IsLoaded()) << "the window stayed open";
        EXPECT_EQ(dialogs.Pending(), 0u);
        for (const QString &told : dialogs.MessageTexts())
            ADD_FAILURE() << "told: " << told.toStdString();

        // Stored once, as one more version, verified by her.
        EXPECT_EQ(
            rows("SELECT COUNT(*) FROM RADIOLOGY..tbXrResultHistory WHERE RequestNum = '8200003'").toInt(),
            versions + 1);
        EXPECT_EQ(rows("SELECT VerifyByID FROM RADIOLOGY..tbXRResult WHERE RequestNum = '8200003'"), "3001");
        // Each remark extends the row as the one before it left it, the
        // reads sent ahead included (the verification without an identity
        // check tells its print again once the supplies are posted).
        const QString print =
            QStringLiteral("Click Print and Verify Exam Result of H009504 and Trans#: 8200003; ");
        EXPECT_EQ(::rows::loginRemarks(*db, QStringLiteral("3001")),
                  "Open Retrieve and Inquiry Result: 8200003; "
                  "Click Save and Verify Retrieve and Inquiry Result: H009504 and Trans#: 8200003; " +
                      print + print + "Exit Retrieve and Inquiry Result: 8200003; ");
        // Released where she still held it, another's hold kept.
        EXPECT_EQ(rows(mark), QLatin1String(k.markAfter));
        // The save, its reload and the close: while each of these reads
        // went alone, 36.
        EXPECT_LE(verification, 33);
        platform::DestroyAllForms();
    }
}
