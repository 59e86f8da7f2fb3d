// Two workstations acting on one patient's clearance or one verified result
// at the same moment on the department server, through the program's own
// code on a copy of the demo department: the first has read where the
// notice or the result stands and is still going when the second acts. The
// second waits for the first (here it gives up after a second: one process
// runs both workstations, the first paused where the second acts) and
// changes nothing; what the first did stands, once.

#include "cashier/discharge_rules.h"
#include "common/section_setup.h"
#include "common/sections.h"
#include "common/session.h"
#include "common/state.h"
#include "platform/forms/keys.h"
#include "platform/richtext/rtf_codec.h"
#include "platform/services/services.h"
#include "platform/settings/settings.h"
#include "results/frmrequestnumentry.h"
#include "results/frmresultentry.h"
#include "results/result_services.h"
#include "server/connection/pg_connection.h"
#include "support/dialog_script.h"
#include "support/pg_calls.h"
#include "support/pg_test.h"
#include "support/program_fixture.h"
#include "support/request_rows.h"
#include "support/ui.h"

#include <QPointer>
#include <QTemporaryDir>
#include <QTextDocument>

#include <gtest/gtest.h>

using common::Prog;

namespace {

class TwoWorkstations : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetProgram();
        db = connect();
        logIn(db);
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
    }

    std::shared_ptr<server::PgConnection> connect()
    {
        auto c = std::make_shared<server::PgConnection>(database.settings());
        c->Open();
        pgcalls::record(*c);
        return c;
    }
    // The user `employee` at the workstation of `c`.
    static void logIn(const std::shared_ptr<server::PgConnection> &c,
                      const QString &employee = QStringLiteral("3001"))
    {
        common::SetUserSession(std::make_shared<common::FixedUserSession>(c, employee));
    }
    QString rows(const QString &sql) { return ::rows::allRows(*db, sql); }
    static QString plainOf(const QString &rtf)
    {
        QTextDocument doc;
        platform::rtf::read(QString(rtf).replace(QLatin1Char('`'), QLatin1Char('\'')), &doc);
        return doc.toPlainText().trimmed();
    }
    // The texts kept of 8200003 in the history, oldest first: its versions
    // by number, then what its cancellations withdrew.
    QStringList keptTexts()
    {
        QStringList texts;
        for (platform::Recordset rs =
                 db->Execute("SELECT ISNULL(CAST(Version AS VARCHAR(10)), 'withdrawn'), Interpretation FROM "
                             "RADIOLOGY..tbXrResultHistory WHERE RequestNum = '8200003' ORDER BY HistoryID");
             !rs.Eof(); rs.MoveNext())
            texts << rs.Text(0) + ": " + plainOf(rs.Text(1));
        return texts;
    }
    QString storedText()
    {
        const QString rtf =
            rows("SELECT Interpretation FROM RADIOLOGY..tbXRResult WHERE RequestNum = '8200003'");
        return rtf.isEmpty() ? QStringLiteral("<none>") : plainOf(rtf);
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
    // "Verified Result Cancellation" as its user works it, up to the click
    // of Delete, which `whenDeleting` is run just before.
    void cancelResult(const std::function<void()> &whenDeleting)
    {
        dialogs.OnShow<frmRequestNumEntry>([&](frmRequestNumEntry &w) {
            ui::Type(w.txtRequestNum, QStringLiteral("8200003"));
            ui::Type(w.txtHospNum, QStringLiteral("H009504"));
            ui::Click(w.cmdRetrieve);
            ui::Type(w.txtCancelReason, QStringLiteral("Entered on the wrong request"));
            dialogs.Answer(QStringLiteral("Proceed on Result Cancellation?"), platform::vbYes);
            whenDeleting();
            ui::Click(w.cmdDelete);
            if (w.IsLoaded()) w.Unload();
        });
        frmRequestNumEntry::Default().Show(platform::vbModal);
    }
    // Runs `second` once, at the first statement `first` sends on `c`
    // after the one that contains `check`; true when it ran.
    static bool meanwhile(platform::Connection &c, const QString &check, const std::function<void()> &second,
                          const std::function<void()> &first)
    {
        bool checked = false, ran = false;
        c.SetStatementHook([&](const QString &sql) {
            if (sql.contains(check, Qt::CaseInsensitive)) {
                checked = true;
                return;
            }
            if (!checked || ran) return;
            ran = true;
            second();
        });
        first();
        c.SetStatementHook({});
        return ran;
    }

    pgtest::Database database{pgtest::Template::Demo};
    std::shared_ptr<server::PgConnection> db;
    QTemporaryDir settings;
    ScriptedDialogs dialogs;
};

} // namespace

// Two clerks clear Rosario Valenzuela (920001) in X-ray at once: she is
// cleared once, by the first, with the first's remarks and one audit row;
// the second, clearing again, is shown the first one's clearance.
TEST_F(TwoWorkstations, TwoClerksClearingOnePatientAtOnceClearHerOnce)
{
    auto other = connect();
    other->CommandTimeout = 1;
    const cashier::Clearance here{"920001", "XR", "2001", "Films returned to the ward.", "XRAY"};
    const cashier::Clearance there{"920001", "XR", "1001", "Cleared at the front desk.", "XRAY"};
    auto clearThere = [&] {
        logIn(other, "1001");
        QString outcome;
        try {
            const auto stood = cashier::ClearForDischarge(there);
            outcome = stood ? "already cleared by " + stood->clearedBy : QStringLiteral("cleared");
        } catch (const platform::DbError &e) {
            outcome = e.Description();
        }
        logIn(db, "2001");
        return outcome;
    };
    logIn(db, "2001");
    std::optional<cashier::NoticeRecord> first;
    QString second;
    ASSERT_TRUE(meanwhile(
        *db, "spRadio_LoadDischargeNoticePatient", [&] { second = clearThere(); },
        [&] { first = cashier::ClearForDischarge(here); }));
    other->CommandTimeout = 30;

    EXPECT_FALSE(first.has_value()) << "cleared here";
    EXPECT_EQ(second, "Query timeout expired");
    const QString again = clearThere();
    EXPECT_TRUE(again.startsWith("already cleared by (2001)")) << again.toStdString();
    EXPECT_EQ(
        rows(
            "SELECT COUNT(*), MAX(ClearedBy), MAX(ClearRemarks) FROM RADIOLOGY..tbRadioClearance WHERE IDNum "
            "= '920001' AND RevenueID = 'XR'"),
        "1|2001|Films returned to the ward.");
    EXPECT_EQ(
        rows("SELECT EmployeeID FROM BUILD_FILE..tbUserLog WHERE Activity = 'SAVE CLEARANCE OF PATIENT; "
             "IDNUM:920001'"),
        "2001");
}

// A verification of 8200003 and its withdrawal in "Verified Result
// Cancellation" at the same moment, each way round. Dr. Santos verifies a
// new text while Dr. Reyes withdraws the result at his workstation: the
// withdrawal waits and withdraws nothing, and the earlier text becomes the
// newest version. Then Dr. Reyes withdraws the result while Dr. Santos, in a
// result window opened before, verifies a text again: the withdrawal takes
// the text it retrieved, her verification waits and stores nothing, her
// text stays in her window, and verifying again she is told the result was
// cancelled.
TEST_F(TwoWorkstations, AVerificationAndAWithdrawalOfOneResultAtOnceTakeTurns)
{
    auto other = connect();
    logIn(db);
    QPointer<frmResultEntry> santos = openVerified();
    ASSERT_FALSE(santos.isNull());
    const QString original = storedText();
    const QStringList versions = keptTexts();
    ASSERT_EQ(versions.size(), 2);
    const QString verified = "Read again: mild degenerative changes at L4-L5 only.";
    santos->txtInterpretation->SetText(verified);
    other->CommandTimeout = 1;
    ASSERT_TRUE(meanwhile(
        *db, "spRadio_InquiryInterpret",
        [&] {
            logIn(other, "3002");
            cancelResult([&] { dialogs.Answer("The result was not cancelled: Query timeout expired"); });
            logIn(db);
        },
        [&] { ui::Press(santos->txtInterpretation, platform::vbKeyF3); }));
    other->CommandTimeout = 30;
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_EQ(storedText(), verified);
    EXPECT_EQ(keptTexts(), versions + QStringList{"3: " + original});

    santos = openVerified();
    ASSERT_FALSE(santos.isNull());
    const QString typed = "Read a third time: normal lumbosacral spine.";
    santos->txtInterpretation->SetText(typed);
    bool verifiedMeanwhile = false;
    logIn(other, "3002");
    cancelResult([&] {
        dialogs.Answer("The result was not saved");
        dialogs.Answer("Request already updated. You can now enter new result.");
        bool retrieved = false;
        other->SetStatementHook([&, retrieved](const QString &sql) mutable {
            if (sql.contains("spRadio_InquiryResult", Qt::CaseInsensitive)) {
                retrieved = true;
                return;
            }
            if (!retrieved || verifiedMeanwhile) return;
            verifiedMeanwhile = true;
            logIn(db);
            db->CommandTimeout = 1;
            ui::Press(santos->txtInterpretation, platform::vbKeyF3);
            db->CommandTimeout = 30;
            logIn(other, "3002");
        });
    });
    other->SetStatementHook({});
    logIn(db);
    ASSERT_TRUE(verifiedMeanwhile);
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_EQ(storedText(), "<none>");
    EXPECT_EQ(keptTexts(), (versions + QStringList{"3: " + original, "withdrawn: " + verified}));
    ASSERT_FALSE(santos.isNull());
    EXPECT_EQ(santos->txtInterpretation->Text(), typed);

    dialogs.Answer(
        "This result was cancelled at another workstation after this window opened it. Nothing was "
        "saved.");
    ui::Press(santos->txtInterpretation, platform::vbKeyF3);
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_EQ(storedText(), "<none>");
}
