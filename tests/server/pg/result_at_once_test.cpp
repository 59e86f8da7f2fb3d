// Two radiologists at two workstations of the department server working one
// result: a verified result printed at one while the other withdraws it and
// enters a result anew (the print is on its way to paper when the other
// workstation's withdrawal and new result are stored, just before the first
// marks the result released: nothing is marked released or logged as
// released, and the radiologist is told); and one request opened for
// resulting at both at once, held by one of them only. And the reads after a
// verification's save, sent together, counted and read back.

#include "app/hooks.h"
#include "common/request_hold.h"
#include "common/section_setup.h"
#include "common/sections.h"
#include "common/session.h"
#include "common/state.h"
#include "platform/forms/keys.h"
#include "platform/printer/printer.h"
#include "platform/services/services.h"
#include "platform/settings/settings.h"
#include "reports/frmreport.h"
#include "resultprint/frmpreview.h"
#include "results/frmresultentry.h"
#include "results/result_services.h"
#include "server/connection/pg_connection.h"
#include "server/pg/session.h"
#include "support/dialog_script.h"
#include "support/pg_calls.h"
#include "support/pg_test.h"
#include "support/program_fixture.h"
#include "support/request_rows.h"
#include "support/ui.h"

#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using common::Prog;

namespace {

class ResultAtOnce : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetProgram();
        db = connect();
        other = connect();
        common::SetUserSession(std::make_shared<common::FixedUserSession>(db, QStringLiteral("3001")));
        Prog.CurrentEmployeeCode = QStringLiteral("3001");
        Prog.RightVerifyResult = true;
        ModFunc::LoadUserSections(true);
        StoredProcs::SelectSection(QStringLiteral("XR"));
        platform::SetSettingsRoot(settings.path());
        platform::SetProgramFolder(QStringLiteral(RAD_SOURCE_DIR "/runtime"));
        platform::AddPdfPrinter(QStringLiteral("Ward Laser"), settings.filePath(QStringLiteral("paper.pdf")));
        platform::SelectPrinter(QStringLiteral("Ward Laser"));
    }
    void TearDown() override
    {
        db->SetStatementHook({});
        platform::DestroyAllForms();
        ResetProgram();
        platform::RemovePdfPrinter(QStringLiteral("Ward Laser"));
    }

    std::shared_ptr<server::PgConnection> connect()
    {
        auto c = std::make_shared<server::PgConnection>(database.settings());
        c->Open();
        pgcalls::record(*c);
        return c;
    }
    QString rows(const QString &sql) { return ::rows::allRows(*db, sql); }

    // Joy Miranda's verified 8200003 in the result window, its print going
    // to the preview (`previewed`) or to the report window.
    QPointer<frmResultEntry> openVerified(bool previewed)
    {
        platform::SaveSetting(QStringLiteral("KESTRARADIOLOGY"), QStringLiteral("RESULTENTRY"),
                              QStringLiteral("DIRECTRESULTPRINTING"), QStringLiteral("0"));
        Prog.RisSetting38 = previewed ? 3 : 0;
        results::OpenRequest r;
        r.requestNum = QStringLiteral("8200003");
        r.revenueId = QStringLiteral("XR");
        r.gtype = QStringLiteral("2");
        r.hospNum = QStringLiteral("H009504");
        r.status = QStringLiteral("V");
        return results::OpenResultEntryWindow(r);
    }
    // Just before this workstation marks 8200003 released, Dr. Reyes
    // withdraws it at his ("Wrong patient's films") and enters a verified
    // text anew; true once done.
    void withdrawAndEnterAnewAtTheRelease(bool &done)
    {
        db->SetStatementHook([this, &done](const QString &sql) {
            if (done || !sql.contains("isReleased = '1'", Qt::CaseInsensitive)) return;
            done = true;
            other->Execute("Radiology..Radio_DeleteWrongResult '8200003', 'XR', 'H009504', '3002', 'Wrong "
                           "patient''s films'");
            other->Execute(
                "INSERT INTO RADIOLOGY..tbXRResult (RequestNum, RevenueID, HospNum, Idnum, ItemCode, "
                "Interpretation, ResultDate, VerifyDate, VerifyByID, RadCode) VALUES ('8200003', 'XR', "
                "'H009504', '003168OPD', 'XR004', '{\\rtf1 Read again: normal lumbosacral spine.\\par}', "
                "GETDATE(), GETDATE(), '3002', 'D002')");
        });
    }
    // The new text stands, not released, and no release is logged.
    void expectNothingReleased()
    {
        EXPECT_EQ(
            rows("SELECT VerifyByID, ISNULL(isReleased, '') FROM RADIOLOGY..tbXRResult WHERE RequestNum "
                 "= '8200003'"),
            "3002|");
        EXPECT_EQ(rows("SELECT COUNT(*) FROM BUILD_FILE..tbUserLog WHERE Activity LIKE 'RELEASED VERIFIED "
                       "RESULT{8200003}%'"),
                  "0");
    }

    pgtest::Database database{pgtest::Template::Demo};
    std::shared_ptr<server::PgConnection> db, other;
    QTemporaryDir settings;
    ScriptedDialogs dialogs;
};

} // namespace

// Joy Miranda's verified 8200003 in the preview of the result window; Dr.
// Santos presses Print. As it reaches paper, Dr. Reyes withdraws it at his
// workstation ("Wrong patient's films") and enters a verified text anew.
// The new text, never printed, is not marked released, and no release is
// logged.
TEST_F(ResultAtOnce, AResultWithdrawnAndEnteredAnewWhileItPrintsIsNotReleased)
{
    QPointer<frmResultEntry> w = openVerified(true);
    ASSERT_FALSE(w.isNull());
    ui::Click(w->cmdPrint1);
    resultprint::frmPreview &preview = resultprint::frmPreview::Default();
    ASSERT_TRUE(preview.Visible());

    bool withdrawn = false;
    withdrawAndEnterAnewAtTheRelease(withdrawn);
    dialogs.Answer("Do you want to Print this to PDF?", platform::vbNo);
    dialogs.Answer("This result was cancelled at another workstation while it was printing. It is not "
                   "marked released.");
    ui::Click(preview.btnPreview(0));
    db->SetStatementHook({});
    ASSERT_TRUE(withdrawn);
    EXPECT_EQ(dialogs.Pending(), 0u);
    expectNothingReleased();
}

// The same print from the report window.
TEST_F(ResultAtOnce, AResultWithdrawnAndEnteredAnewWhileTheReportWindowPrintsItIsNotReleased)
{
    app::InstallProgramHooks();
    QPointer<frmResultEntry> w = openVerified(false);
    ASSERT_FALSE(w.isNull());
    bool withdrawn = false, shown = false;
    dialogs.OnShow<reports::frmReport>([&](reports::frmReport &viewer) {
        shown = true;
        withdrawAndEnterAnewAtTheRelease(withdrawn);
        dialogs.AnswerPrintToFile(settings.filePath(QStringLiteral("report.pdf")));
        dialogs.Answer("This result was cancelled at another workstation while it was printing. It is not "
                       "marked released.");
        ui::Click(viewer.cmdPrint);
        db->SetStatementHook({});
        ui::Click(viewer.cmdClose);
    });
    ui::Click(w->cmdPrint1);
    ASSERT_TRUE(shown);
    ASSERT_TRUE(withdrawn);
    EXPECT_EQ(dialogs.Pending(), 0u);
    expectNothingReleased();
}

// Dr. Santos (3001) and Dr. Reyes (3002) open Joy Miranda's X-ray request
// 8200001 for resulting at once: both find it free, and he takes it first.
// Her take then writes nothing and tells her window the hold was lost;
// closing her window leaves his hold, which only his own closing frees.
TEST_F(ResultAtOnce, OneRequestOpenedForResultingAtTwoWorkstationsAtOnceIsHeldByOne)
{
    Prog.RisSetting22 = true; // requests being resulted are held
    auto mark = [&] {
        return rows(
            "SELECT ISNULL(isResultOngoing, '') FROM RADIOLOGY..tbXRRequest WHERE RequestNum = '8200001'");
    };
    auto at = [](const std::shared_ptr<server::PgConnection> &c, const QString &employee) {
        common::SetUserSession(std::make_shared<common::FixedUserSession>(c, employee));
        Prog.CurrentEmployeeCode = employee;
    };
    ASSERT_EQ(mark(), "");
    QString hers = "-", his = "-";
    ASSERT_TRUE(common::ConfirmRequestHold("8200001", "H009504", "XR", &hers));
    EXPECT_EQ(hers, "");

    at(other, "3002");
    ASSERT_TRUE(common::ConfirmRequestHold("8200001", "H009504", "XR", &his));
    const QString hisHold = common::TakeRequestHold("8200001", "H009504", "XR", his);
    EXPECT_EQ(hisHold, "3002");

    at(db, "3001");
    bool lost = false;
    EXPECT_EQ(common::TakeRequestHold("8200001", "H009504", "XR", hers, &lost), "");
    EXPECT_TRUE(lost);
    EXPECT_EQ(mark(), "3002");
    common::ReleaseRequestHold("8200001", "H009504", "XR", "");
    EXPECT_EQ(mark(), "3002");

    at(other, "3002");
    common::ReleaseRequestHold("8200001", "H009504", "XR", hisHold);
    at(db, "3001");
    EXPECT_EQ(mark(), "");
}

// The verification's reads after its save go to the department server
// together (the edit count with whether the result stands verified, the
// versions with the log-in row's remarks, the user's sections with the
// request table as the hold is released), each reading what it read alone,
// and the verification's round trips are counted. Joy Miranda's verified
// 8200003, held by Dr. Santos (3001), read again and verified with F3; in the second case Dr. Reyes (3002)
// took the request over at his workstation while she typed.
TEST_F(ResultAtOnce, TheVerificationsReadsAfterItsSaveGoTogetherAndReadWhatTheyReadAlone)
{
    Prog.RisSetting22 = true; // requests being resulted are held
    // Working in nuclear medicine, she opens an X-ray request from the
    // worklist: the hold's release reads her sections again.
    StoredProcs::SelectSection(QStringLiteral("NU"));
    ::rows::openLogin(*db, QStringLiteral("3001"));
    const auto trips = [this] { return db->session()->link().traffic().roundTrips; };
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

        QPointer<frmResultEntry> w = openVerified(false);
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
