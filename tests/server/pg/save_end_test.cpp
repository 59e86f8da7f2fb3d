// A save whose connection to the department server ends at the commit: the
// workstation sent the COMMIT and never heard back, so the server may have
// kept the save or not. The clerk works the request window and the cash
// assessment window on a copy of the demo department; the network fails at
// the commit (tests/support/commit_cutter.h), with the server keeping the
// save or not. The window must tell which, as the server has it ("Saved as
// slip C3200X", "Not saved"), close as after a save when it was kept, let
// the clerk save again only when nothing was kept, and keep Save disabled
// while the server cannot be asked: a request is never charged twice.

#include "assessment/assess_entry_fixture.h"

#include "receivables/recv_open.h"
#include "reports/frmreport.h"
#include "requests/frmoutpatient.h"
#include "requests/openers.h"
#include "server/connection/pg_connection.h"

#include "support/commit_cutter.h"
#include "support/pg_test.h"

#include <gtest/gtest.h>

namespace save_end_test {

using Cut = CommitCutter::Cut;

class PgSaveEnd : public AssessEntryTest {
protected:
    void SetUp() override
    {
        relay = std::make_unique<CommitCutter>(database.settings());
        auto c = std::make_shared<server::PgConnection>(relay->settings());
        c->Open();
        department = c;
        AssessEntryTest::SetUp();
    }
    void TearDown() override
    {
        AssessEntryTest::TearDown();
        department.reset();
        relay.reset();
    }
    // Every row's columns as "a|b", rows joined by commas.
    static QString column(const QString &sql)
    {
        QStringList values;
        for (platform::Recordset rs = common::Open(sql); !rs.Eof(); rs.MoveNext()) {
            QStringList fields;
            for (int f = 0; f < rs.FieldCount(); ++f)
                fields << rs.Text(f);
            values << fields.join(QLatin1Char('|'));
        }
        return values.join(QLatin1Char(','));
    }
    // What admission 100025 was charged in X-ray: its requests and its bill
    // lines, each exam with its slip.
    static QString charged()
    {
        return column("SELECT Code + ' ' + RefNum FROM RADIOLOGY..tbXRRequest WHERE IdNum = '100025' ORDER "
                      "BY RequestNum") +
               " / " +
               column("SELECT ItemID + ' ' + RefNum FROM BILLING..tbBillDailyBill WHERE IdNum = '100025' AND "
                      "RevenueID = 'XR' ORDER BY RequestNum");
    }
    // An X-ray exam requested for admission 100025 in the in-patient window,
    // Save clicked with the network failing at the commit as `cut` says;
    // then `after` is the clerk's, on the window as the save left it.
    void saveRequest(const QString &exam, Cut cut, const std::function<void(frmInPatient &)> &after)
    {
        openAdmission("100025", [&](frmInPatient &w) {
            const common::GridColumns &c = common::InPatientColumns();
            requestingDoctor(w, "D004");
            ui::Type(w.txtReason, "fall from bed");
            RequestWindowSuite::typeExam(w, c, 1, exam);
            relay->cutAtCommit(cut, "tbRadSaveTokens");
            ui::Click(w.cmdSave);
            EXPECT_TRUE(relay->cut()) << "the save's commit was not cut";
            after(w);
        });
    }
    static QString linesOf(const QString &hosp)
    {
        return column(
            QStringLiteral("SELECT RefNum + ' ' + ItemID FROM BILLING..tbCashAssessment WHERE HospNum = '%1' "
                           "ORDER BY AssessID")
                .arg(hosp));
    }

    // Every commit that stores a save's mark takes `seconds` longer on the
    // server (a slow disk, a lock waited for in the last round trip): a
    // deferred trigger sleeps in it.
    void slowCommits(double seconds)
    {
        server::pg::Link link(database.settings());
        link.execScript(
            QStringLiteral(
                "CREATE FUNCTION \"RADIOLOGY\".slow_commit() RETURNS trigger LANGUAGE plpgsql AS $$ "
                "BEGIN PERFORM pg_sleep(%1); RETURN NULL; END $$; "
                "CREATE CONSTRAINT TRIGGER slow_commit AFTER INSERT ON \"RADIOLOGY\".tbRadSaveTokens "
                "DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION "
                "\"RADIOLOGY\".slow_commit()")
                .arg(seconds));
    }

    pgtest::Database database{pgtest::Template::Demo};
    std::unique_ptr<CommitCutter> relay;
};

const QString RequestLost =
    QStringLiteral("The connection to the server was lost as the request was being saved.");

// The server kept it: the clerk is told under which slip, and the window
// closes as after a save, so there is nothing to click twice.
TEST_F(PgSaveEnd, ARequestTheServerKeptIsToldSavedUnderItsSlipAndTheWindowCloses)
{
    common::Run(QStringLiteral("UPDATE RADIOLOGY..tbXROpd SET CSlip = 3200"));
    dialogs.Answer(RequestLost + " The server kept it. Saved as slip C3200X.");
    saveRequest("XR002", Cut::AnswerLost, [](frmInPatient &) {});
    EXPECT_FALSE(frmInPatient::Default().IsLoaded());
    EXPECT_EQ(charged(), "XR002 C3200X / XR002 C3200X");
    EXPECT_EQ(column("SELECT CSlip FROM RADIOLOGY..tbXROpd"), "3201");
    // The save's mark, which told it, holds the real slip.
    EXPECT_EQ(column("SELECT RefNum FROM RADIOLOGY..tbRadSaveTokens"), "C3200X");
}

// The server is still committing when the workstation learns its
// connection went: the window waits until the save can no longer commit,
// then tells it kept and closes; the request is charged once.
TEST_F(PgSaveEnd, ARequestStillCommittingWhenTheAnswerIsLostIsToldSavedAndChargedOnce)
{
    common::Run(QStringLiteral("UPDATE RADIOLOGY..tbXROpd SET CSlip = 3200"));
    slowCommits(1.5);
    dialogs.Answer(RequestLost + " The server kept it. Saved as slip C3200X.");
    saveRequest("XR002", Cut::AnswerLost, [](frmInPatient &w) {
        // A window left open offers Save again: the second click charges.
        if (w.IsLoaded() && w.cmdSave->Enabled()) ui::Click(w.cmdSave);
    });
    EXPECT_FALSE(frmInPatient::Default().IsLoaded());
    EXPECT_EQ(charged(), "XR002 C3200X / XR002 C3200X");
    EXPECT_EQ(dialogs.MessageTexts().size(), 1);
}

// The server kept nothing: the clerk is told so, the window stays with Save
// enabled, and the second click saves the request once.
TEST_F(PgSaveEnd, ARequestTheServerDidNotKeepIsToldNotSavedAndSavesOnceOnTheSecondClick)
{
    common::Run(QStringLiteral("UPDATE RADIOLOGY..tbXROpd SET CSlip = 3200"));
    dialogs.Answer(RequestLost + " Not saved: the server kept nothing of it.");
    saveRequest("XR002", Cut::CommitLost, [&](frmInPatient &w) {
        EXPECT_TRUE(w.IsLoaded());
        EXPECT_EQ(charged(), " / ");
        EXPECT_TRUE(w.cmdSave->Enabled());
        ui::Click(w.cmdSave);
    });
    EXPECT_FALSE(frmInPatient::Default().IsLoaded());
    EXPECT_EQ(charged(), "XR002 C3200X / XR002 C3200X");
}

// The server cannot be asked again: the clerk is told that it is not known
// and may try again; giving up leaves the window with Save disabled, and
// clicking it saves nothing more. What the server kept stands once.
TEST_F(PgSaveEnd, ARequestWhoseEndCannotBeLearnedLeavesSaveDisabled)
{
    common::Run(QStringLiteral("UPDATE RADIOLOGY..tbXROpd SET CSlip = 3200"));
    const QString notKnown =
        QStringLiteral("The connection to the server was lost as the request was being "
                       "saved, and the server cannot be reached again to tell whether it "
                       "was kept");
    dialogs.Answer(notKnown, platform::vbRetry);
    dialogs.Answer(notKnown, platform::vbCancel);
    relay->refuseConnections(true);
    saveRequest("XR002", Cut::AnswerLost, [&](frmInPatient &w) {
        EXPECT_TRUE(w.IsLoaded());
        EXPECT_FALSE(w.cmdSave->Enabled());
        EXPECT_FALSE(w.cmdPrint->Enabled());
        relay->refuseConnections(false);
        ui::Click(w.cmdSave);
        ui::Click(w.cmdPrint);
        w.Unload();
    });
    EXPECT_EQ(dialogs.Messages().size(), 2u);
    EXPECT_EQ(dialogs.Messages().at(0).icon, platform::MsgIcon::Critical);
    EXPECT_EQ(charged(), "XR002 C3200X / XR002 C3200X");
}

// The cash assessment: kept, it is told under its number and the window
// closes; not kept, the second click saves it once under the next number
// (the number drawn for the lost save is spent).
TEST_F(PgSaveEnd, AnAssessmentIsToldSavedOrNotAsTheServerHasItAndNeverSavedTwice)
{
    common::Run(QStringLiteral("UPDATE BILLING..tbAssessmentNum SET AssessmentNum = 4100"));
    const QString lost =
        QStringLiteral("The connection to the server was lost as the assessment was being saved.");
    struct Case {
        const char *last;
        Cut cut;
        const char *told;
        const char *stored;
    };
    for (const Case &k :
         {Case{"XANDERSON", Cut::AnswerLost, " The server kept it. Saved as assessment number XR4100.",
               "XR4100 XR002"},
          Case{"YNIGUEZ", Cut::CommitLost, " Not saved: the server kept nothing of it.", "XR4102 XR002"}}) {
        SCOPED_TRACE(k.last);
        const Patient p = outPatient(QString::fromLatin1(k.last));
        dialogs.Answer(lost + QString::fromLatin1(k.told));
        open([&](frmAssess &w) {
            findPatient(w, p.last);
            ui::Press(w.txtDoctorID, platform::vbKeyReturn);
            ui::Type(w.txtReason, "Chest pain");
            typeExam(w, 1, "XR002");
            relay->cutAtCommit(k.cut, "tbRadSaveTokens");
            ui::Click(w.cmdSave);
            EXPECT_TRUE(relay->cut()) << "the save's commit was not cut";
            if (!w.IsLoaded()) return;
            EXPECT_EQ(linesOf(p.hosp), "");
            EXPECT_TRUE(w.cmdSave->Enabled());
            ui::Click(w.cmdSave);
        });
        EXPECT_FALSE(frmAssess::Default().IsLoaded());
        EXPECT_EQ(linesOf(p.hosp), QString::fromLatin1(k.stored));
    }
}

// The cash assessment whose commit is slow on the server: told kept under
// its number once the commit has ended, the window closes, and the exam is
// assessed once.
TEST_F(PgSaveEnd, AnAssessmentStillCommittingWhenTheAnswerIsLostIsToldSavedAndAssessedOnce)
{
    common::Run(QStringLiteral("UPDATE BILLING..tbAssessmentNum SET AssessmentNum = 4100"));
    slowCommits(2);
    const Patient p = outPatient("XANDERSON");
    dialogs.Answer(QStringLiteral("The connection to the server was lost as the assessment was being saved. "
                                  "The server kept it. Saved as assessment number XR4100."));
    open([&](frmAssess &w) {
        findPatient(w, p.last);
        ui::Press(w.txtDoctorID, platform::vbKeyReturn);
        ui::Type(w.txtReason, "Chest pain");
        typeExam(w, 1, "XR002");
        relay->cutAtCommit(Cut::AnswerLost, "tbRadSaveTokens");
        ui::Click(w.cmdSave);
        EXPECT_TRUE(relay->cut()) << "the save's commit was not cut";
        if (w.IsLoaded() && w.cmdSave->Enabled()) ui::Click(w.cmdSave);
    });
    EXPECT_FALSE(frmAssess::Default().IsLoaded());
    EXPECT_EQ(linesOf(p.hosp), "XR4100 XR002");
}

// The assessment whose end cannot be learned: Save, Save/Print stay
// disabled once the clerk gives up asking, and the assessment the server
// kept stands once.
TEST_F(PgSaveEnd, AnAssessmentWhoseEndCannotBeLearnedLeavesSaveDisabled)
{
    common::Run(QStringLiteral("UPDATE BILLING..tbAssessmentNum SET AssessmentNum = 4100"));
    const Patient p = outPatient("ZALDIVARX");
    dialogs.Answer(
        QStringLiteral("The connection to the server was lost as the assessment was being saved, and "
                       "the server cannot be reached again to tell whether it was kept"),
        platform::vbCancel);
    relay->refuseConnections(true);
    open([&](frmAssess &w) {
        findPatient(w, p.last);
        ui::Press(w.txtDoctorID, platform::vbKeyReturn);
        ui::Type(w.txtReason, "Chest pain");
        typeExam(w, 1, "XR002");
        relay->cutAtCommit(Cut::AnswerLost, "tbRadSaveTokens");
        ui::Click(w.cmdSave);
        EXPECT_TRUE(relay->cut()) << "the save's commit was not cut";
        EXPECT_TRUE(w.IsLoaded());
        EXPECT_FALSE(w.cmdSave->Enabled());
        EXPECT_FALSE(w.cmdPrint->Enabled());
        relay->refuseConnections(false);
        ui::Click(w.cmdSave);
        ui::Click(w.cmdPrint);
        leave(w);
    });
    // Told once that it is not known; then only the close's question.
    ASSERT_EQ(dialogs.Messages().size(), 2u);
    EXPECT_EQ(dialogs.Messages().at(0).icon, platform::MsgIcon::Critical);
    EXPECT_EQ(linesOf(p.hosp), "XR4100 XR002");
}

// A ward request sent for payment from the out-patient window: kept by the
// server, it is told under its assessment number, its form printed, and the
// window closes; the request stands sent once.
TEST_F(PgSaveEnd, ARequestSentForPaymentTheServerKeptIsToldUnderItsNumber)
{
    common::Run(QStringLiteral("UPDATE BILLING..tbAssessmentNum SET AssessmentNum = 4100"));
    const QString item = wardItem("NR8101");
    ASSERT_FALSE(item.isEmpty());
    dialogs.OnShow<frmOutPatient>([&](frmOutPatient &w) {
        ASSERT_TRUE(w.cmdSendPayment->isVisibleTo(&w));
        dialogs.Answer("Payment will be made first in the cashier", platform::vbYes);
        dialogs.Answer("The connection to the server was lost as the request for payment was being saved. "
                       "The server kept it. Saved as assessment number XR4100.");
        dialogs.OnShow<reports::frmReport>([](reports::frmReport &viewer) { ui::Click(viewer.cmdClose); });
        relay->cutAtCommit(Cut::AnswerLost, "tbRadSaveTokens");
        ui::Click(w.cmdSendPayment);
        EXPECT_TRUE(relay->cut()) << "the send's commit was not cut";
    });
    requests::WardRow row{"000011OPD", item, "Nurse", ""};
    row.showSendPayment = true;
    requests::OpenOutPatientForWardRequest(row);
    EXPECT_FALSE(frmOutPatient::Default().IsLoaded());
    EXPECT_EQ(column("SELECT RefNum + ' ' + ItemID FROM BILLING..tbCashAssessment WHERE IdNum = '000011OPD'"),
              "XR4100 " + item);
    EXPECT_EQ(column("SELECT RequestNum FROM STATION..tbNurseCommunicationFile WHERE IDNum = '000011OPD'"),
              "XR4100");
}

// A late charge saved in the late-charge window: kept by the server, it is
// told under its slip, "Requests have been saved." follows as after any
// save, the window closes, and the exam is charged once.
TEST_F(PgSaveEnd, ALateChargeTheServerKeptIsToldUnderItsSlipAndChargedOnce)
{
    const auto charged = [] {
        return column("SELECT RefNum + ' ' + ItemID FROM BILLING..tbBillOPDailyOut WHERE IDNum = '950001OPD' "
                      "AND ItemID = 'XR004'");
    };
    ASSERT_EQ(charged(), "");
    const QString told = RequestLost + " The server kept it. Saved as slip ";
    dialogs.Answer(told);
    dialogs.Answer("Requests have been saved.");
    recvtest::openBilled(dialogs, "950001OPD", [&](frmReceivableEntry &w) {
        const common::GridColumns &c = common::ReceivableColumns();
        ui::Type(w.txtReason, "Cough for a week");
        requestingDoctor(w, "D004");
        RequestWindowSuite::typeExam(w, c, 1, "XR004");
        relay->cutAtCommit(Cut::AnswerLost, "tbRadSaveTokens");
        ui::Click(w.cmdSave);
        EXPECT_TRUE(relay->cut()) << "the save's commit was not cut";
        EXPECT_FALSE(w.IsLoaded());
    });
    const QString stored = charged();
    ASSERT_TRUE(stored.endsWith(" XR004")) << stored.toStdString();
    EXPECT_FALSE(stored.contains(QLatin1Char(','))) << stored.toStdString();
    const QString slip = stored.section(QLatin1Char(' '), 0, 0);
    const auto shown = dialogs.MessageTexts().filter(told);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first(), told + slip + ".");
}

} // namespace save_end_test
