// Saves of the result, pharmacy, cancellation, credit memo and film windows
// whose connection to the department server ends at the commit (the
// network fails as the COMMIT goes: tests/support/commit_cutter.h), with
// the server keeping the save or not. Each window must go on as after the
// save when the server kept it, say so when it kept nothing and let the
// clerk save again, and never tell "not saved" of a save the server has:
// a second Save would store it twice.

#include "app/hooks.h"
#include "assessment/frmwalkin.h"
#include "cashier/frmbacklog.h"
#include "cashier/frmcreditmemo.h"
#include "cashier/frmpfstat.h"
#include "common/institution.h"
#include "common/section_setup.h"
#include "common/sections.h"
#include "common/session.h"
#include "common/state.h"
#include "common/stockcard.h"
#include "components/program.h"
#include "lookups/clsrequestsearch.h"
#include "lookups/codesearch_component.h"
#include "lookups/frmsearchrequest.h"
#include "masters/frmborrow.h"
#include "platform/forms/commoncontrols.h"
#include "platform/forms/keys.h"
#include "platform/richtext/rtf_codec.h"
#include "platform/services/services.h"
#include "platform/settings/settings.h"
#include "results/frmresultentry.h"
#include "results/result_services.h"
#include "server/connection/pg_connection.h"
#include "support/lost_commit_fixture.h"
#include "support/pg_test.h"
#include "support/program_fixture.h"
#include "support/report_text.h"
#include "support/request_rows.h"
#include "support/ui.h"
#include "unitrequests/frmcancellation.h"

#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

using common::Prog;

namespace lost_commit_windows_test {

class PgLostCommit : public LostCommitTest {
protected:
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

// The same verification when the server cannot be reached again to tell
// whether it kept the text: the radiologist is asked to try again, gives
// up, and is told that it is not known; Save and the verify commands stay
// disabled and F3 stores nothing more. What the server kept stands once.
TEST_F(PgLostCommit, AResultWhoseEndCannotBeLearnedKeepsItsSavesDisabled)
{
    const int versionsBefore = versionCount().toInt();
    QPointer<frmResultEntry> w = openVerified();
    ASSERT_FALSE(w.isNull());
    const QString typed = QStringLiteral("Read again (unknown): mild changes at L4-L5.");
    w->txtInterpretation->SetText(typed);
    dialogs.Answer("whether the server kept it cannot be learned yet", platform::vbCancel);
    dialogs.Answer("whether the server kept it is not known");
    relay->refuseConnections(true);
    relay->cutAtCommit(Cut::AnswerLost, "mild changes at L4-L5");
    ui::Press(w->txtInterpretation, platform::vbKeyF3);
    EXPECT_TRUE(relay->cut()) << "the save's commit was not cut";
    EXPECT_EQ(dialogs.Pending(), 0u);
    ASSERT_FALSE(w.isNull());
    EXPECT_FALSE(w->cmdSave->Enabled());
    EXPECT_FALSE(w->cmdSaveVerify->Enabled());
    EXPECT_FALSE(w->cmdPrintVerify->Enabled());
    for (const QString &told : dialogs.MessageTexts())
        EXPECT_FALSE(told.contains("nothing of this save was stored")) << told.toStdString();
    relay->refuseConnections(false);
    // Its key does what its disabled button would: nothing.
    w->txtInterpretation->SetText(typed + QStringLiteral(" Again."));
    ui::Press(w->txtInterpretation, platform::vbKeyF3);
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_EQ(storedText(), typed);
    EXPECT_EQ(versionCount().toInt(), versionsBefore + 1);
}

// The cashier's credit memo for OR930001 (XR001 350.00 and CT001 2,500.00,
// both cancelled) issued as the network fails at the commit. Kept by the
// server: its refund form is printed as after the issue, under XR15's
// number, and the window closes; not kept: the cashier is told so, and Save
// again issues it once. Either way one memo, one number drawn.
TEST_F(PgLostCommit, ACreditMemoIsIssuedOnceWhetherTheServerKeptTheLostCommitOrNot)
{
    app::InstallProgramHooks();
    common::SetUserSession(std::make_shared<common::FixedUserSession>(db, QStringLiteral("1001")));
    Prog.CurrentEmployeeCode = QStringLiteral("1001");
    Prog.HospitalName = QStringLiteral("Quillmere Medical Center");
    Prog.HospitalAddress = QStringLiteral("1200 Quillmere Avenue, Port Alder");
    const QString counterBefore = rows("SELECT CMAdvisenum FROM BILLING..tbAssessmentNum");
    ASSERT_EQ(counterBefore, "15");
    for (const Cut cut : {Cut::AnswerLost, Cut::CommitLost}) {
        const bool kept = cut == Cut::AnswerLost;
        SCOPED_TRACE(kept ? "kept" : "not kept");
        if (!kept) {
            // The memo of the first round taken back, to issue it again.
            db->Execute("DELETE FROM BILLING..tbCashCreditAdvise WHERE ORNumber = 'OR930001'");
            db->Execute("DELETE FROM RADIOLOGY..tbRadCreditMemo WHERE ORNum = 'OR930001'");
            db->Execute("UPDATE BILLING..tbAssessmentNum SET CMAdvisenum = 15");
        }
        std::vector<reporttext::ShownReport> shown;
        reporttext::ReadReports(dialogs, [&](const reporttext::ShownReport &r) { shown.push_back(r); });
        if (!kept) dialogs.Answer("The credit memo was not issued.");
        dialogs.OnShow<frmCreditMemo>([&](frmCreditMemo &w) {
            ui::Type(w.txtCSlip, "OR930001");
            ui::Press(w.txtCSlip, platform::vbKeyReturn);
            ASSERT_TRUE(w.cmdSave->Enabled());
            // The commit after the memo's own audit row.
            relay->cutAtCommit(cut, "ISSUE CREDIT MEMO");
            ui::Click(w.cmdSave);
            EXPECT_TRUE(relay->cut()) << "the issue's commit was not cut";
            if (kept) return;
            ASSERT_TRUE(w.IsLoaded());
            EXPECT_TRUE(dialogs.MessageTexts().last().contains("The server kept nothing of it."))
                << dialogs.MessageTexts().last().toStdString();
            EXPECT_EQ(rows("SELECT COUNT(*) FROM BILLING..tbCashCreditAdvise WHERE ORNumber = 'OR930001'"),
                      "0");
            ASSERT_TRUE(w.cmdSave->Enabled());
            ui::Click(w.cmdSave);
        });
        frmCreditMemo::Default().Show(platform::vbModal);
        EXPECT_EQ(dialogs.Pending(), 0u);
        EXPECT_FALSE(frmCreditMemo::Default().IsLoaded());
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].parameters.value(6), "CT15");
        EXPECT_EQ(rows("SELECT AdviseNo, ItemID, Amount FROM BILLING..tbCashCreditAdvise WHERE ORNumber = "
                       "'OR930001' ORDER BY AdviseID"),
                  "XR15|XR001|350;CT15|CT001|2500");
        EXPECT_EQ(rows("SELECT CMAdvisenum FROM BILLING..tbAssessmentNum"), "16");
        platform::DestroyAllForms();
    }
}

// An X-ray request's films lent to Dr. D001 at 2W as the network fails at
// the commit. Kept by the server: "SAVING BORROWED FILM COMPLETED." and the
// window closes; not kept: the clerk is told the server kept nothing, and
// Save again lends them once. Either way one loan.
TEST_F(PgLostCommit, AFilmLoanIsStoredOnceWhetherTheServerKeptTheLostCommitOrNot)
{
    common::SetUserSession(std::make_shared<common::FixedUserSession>(db, QStringLiteral("2001")));
    Prog.CurrentEmployeeCode = QStringLiteral("2001");
    Prog.SetupLoginID = false;
    const QStringList requests =
        rows("SELECT RequestNum FROM RADIOLOGY..tbRadiologyRequests r WHERE RevenueID = 'XR' AND "
             "ISNULL(swfin, '') <> 'C' AND NOT EXISTS (SELECT 1 FROM RADIOLOGY..tbRadioFilmLoans l WHERE "
             "l.HospNum = r.HospNum OR l.RequestNum = r.RequestNum) ORDER BY RequestNum")
            .split(QLatin1Char(';'));
    ASSERT_GE(requests.size(), 2);
    for (const Cut cut : {Cut::AnswerLost, Cut::CommitLost}) {
        const bool kept = cut == Cut::AnswerLost;
        SCOPED_TRACE(kept ? "kept" : "not kept");
        const QString request = requests.at(kept ? 0 : 1);
        const auto loans = [&] {
            return rows(
                "SELECT BorrowerCode, Location FROM RADIOLOGY..tbRadioFilmLoans WHERE RequestNum = '" +
                request + "'");
        };
        frmBorrow::Default().SetRequestNum(request);
        frmBorrow &w = ui::Open<frmBorrow>();
        ASSERT_FALSE(w.ReturnMode());
        ui::Type(w.txtBorrowerCode, "D001");
        ui::Type(w.txtBorrowedBy, "DR. LENDER");
        ui::Type(w.txtLocation, "2W");
        if (!kept) dialogs.Answer("The films could not be saved: ");
        dialogs.Answer("SAVING BORROWED FILM COMPLETED.");
        // The commit after the loan's own audit row.
        relay->cutAtCommit(cut, "SAVE BORROWED FILM");
        ui::Click(w.cmdSave);
        EXPECT_TRUE(relay->cut()) << "the loan's commit was not cut";
        if (!kept) {
            ASSERT_TRUE(w.IsLoaded());
            EXPECT_TRUE(dialogs.MessageTexts().last().contains("The server kept nothing of it."))
                << dialogs.MessageTexts().last().toStdString();
            EXPECT_EQ(loans(), "");
            ASSERT_TRUE(w.cmdSave->Enabled());
            ui::Click(w.cmdSave);
        }
        EXPECT_EQ(dialogs.Pending(), 0u);
        EXPECT_FALSE(w.IsLoaded());
        EXPECT_EQ(loans(), "D001|2W");
        platform::DestroyAllForms();
    }
}

// Lines of Ana Uy's slip C3102X cancelled one at a time as the network
// fails at the commit: the spine X-ray (8310012) with the server keeping
// the cancellation, "Record Successfully Cancelled."; then 8310011 with the
// server keeping nothing: the clerk is told so, and Proceed Cancel again
// cancels it once. Each line one revoked charge, and never "cancelled at
// another workstation" of the window's own line.
TEST_F(PgLostCommit, ASlipLineCancellationIsPostedOnceWhetherTheServerKeptTheLostCommitOrNot)
{
    common::SetUserSession(std::make_shared<common::FixedUserSession>(db, QStringLiteral("1001")));
    Prog.CurrentEmployeeCode = QStringLiteral("1001");
    common::SetStockCardPoster(std::make_shared<common::DatabaseStockCardPoster>());
    common::LoadHospitalInfo();
    common::LoadRisSettings();
    db->Execute("UPDATE RADIOLOGY..tbRadioSetup SET cancelRequestby = '0' WHERE Department = 'XR'");
    StoredProcs::SelectSection(QStringLiteral("XR"));
    StoredProcs::LoadSectionSetup(QStringLiteral("XR"));
    struct Case {
        Cut cut;
        bool kept;
        const char *request;
        const char *stored;
    };
    for (const Case &k : {Case{Cut::AnswerLost, true, "8310012", "8310011|X;8310012|C;8310013|X"},
                          Case{Cut::CommitLost, false, "8310011", "8310011|C;8310012|C;8310013|X"}}) {
        SCOPED_TRACE(k.request);
        const QString request = QString::fromLatin1(k.request);
        const qsizetype toldBefore = dialogs.MessageTexts().size();
        dialogs.OnShow<frmSearchRequest>([&](frmSearchRequest &w) {
            ui::Choose(w.cmbSearch, "ChargeSlip #");
            ui::Type(w.txtSearch, "C3102X");
            ui::Press(w.txtSearch, platform::vbKeyReturn);
            for (int r = 1; r < w.grdTable->Rows(); ++r)
                if (w.grdTable->TextMatrix(r, frmSearchRequest::ColRequest) == request)
                    ui::ClickCell(w.grdTable, r, frmSearchRequest::ColSlip);
            ui::Click(w.cmdSelect);
        });
        dialogs.OnShow<frmCancellation>([&](frmCancellation &w) {
            ASSERT_EQ(w.ExamRowCount, 1);
            ui::ClickCell(w.grdExams, 1, frmCancellation::ColDescription);
            ui::Type(w.txtReason, "Cut as the line is posted");
            if (!k.kept) dialogs.Answer("was not cancelled");
            dialogs.Answer("Record Successfully Cancelled.");
            // The commit after the cancellation's own reason.
            relay->cutAtCommit(k.cut, "Cut as the line is posted");
            ui::Click(w.cmdSave);
            EXPECT_TRUE(relay->cut()) << "the cancellation's commit was not cut";
            if (k.kept) return;
            EXPECT_TRUE(dialogs.MessageTexts().value(toldBefore).contains("The server kept nothing of it."))
                << dialogs.MessageTexts().value(toldBefore).toStdString();
            ASSERT_TRUE(w.cmdSave->Enabled());
            ui::Click(w.cmdSave);
        });
        lookups::clsRequestSearch search;
        search.RevenueID = Prog.CurrentRevenueID;
        search.CancelMode = true;
        ASSERT_TRUE(search.Validate(QString()));
        frmCancellation::OpenFor(search.RequestNum(), search.RefNum(), search.IdNum(),
                                 frmSearchRequest::Default().RequestNumbers);
        EXPECT_EQ(dialogs.Pending(), 0u);
        for (const QString &told : dialogs.MessageTexts().mid(toldBefore))
            EXPECT_FALSE(told.contains("another workstation")) << told.toStdString();
        EXPECT_EQ(rows("SELECT RequestNum, ISNULL(swfin, '') FROM RADIOLOGY..tbXRRequest WHERE RefNum = "
                       "'C3102X' ORDER BY RequestNum"),
                  QString::fromLatin1(k.stored));
        EXPECT_EQ(
            rows("SELECT COUNT(*) FROM RADIOLOGY..tbRadioRevokeCharges WHERE RequestNum = '" + request + "'"),
            "1");
        platform::DestroyAllForms();
    }
}

// Dr. Santos's fee of Lorna MAGSAYSAY (940001) paid by receipt, recorded in
// the "PF Fees" frame of "Professional Fee Status" as the network fails at
// the commit, the server keeping the receipt. Whether the server can be
// reached again or not, the cashier is never told it failed so as to enter
// it again: reached, "Database updated." as after the save, the receipt
// stored once, and Insert again finds it on record, asks, and (No) corrects
// that payment without a second row; not reached, the cashier is told the
// end is not known and Insert stays disabled. Either way one row.
TEST_F(PgLostCommit, AManualReceiptIsStoredOnceWhetherItsEndIsLearnedOrNot)
{
    // The code search the doctor's code is looked up through, as the
    // start-up leaves it.
    components::Program.CodeSearch = components::CreateObject<Sollen::clsCodeSearch>();
    components::Program.CodeSearch->SearchMode = true;
    components::Program.CodeSearch->Initialize_Classes();
    common::SetUserSession(std::make_shared<common::FixedUserSession>(db, QStringLiteral("1001")));
    Prog.CurrentEmployeeCode = QStringLiteral("1001");
    struct Case {
        const char *name;
        bool reachable;
        const char *orNum;
    };
    for (const Case &k : {Case{"end learned", true, "OR950400"}, Case{"end not known", false, "OR950401"}}) {
        SCOPED_TRACE(k.name);
        const QString orNum = QString::fromLatin1(k.orNum);
        const auto stored = [&] {
            return rows("SELECT IDNum, DoctorID, Amount FROM RADIOLOGY..tbRadManualBill WHERE RefNum = '" +
                        orNum + "'");
        };
        const qsizetype toldBefore = dialogs.MessageTexts().size();
        dialogs.OnShow<frmPFStat>([&](frmPFStat &w) {
            w.txtCriteria->SetText(QString());
            ui::Click(w.cmdSearch);
            int row = 0;
            for (int r = 1; r <= w.lvwRequest->Count(); ++r)
                if (w.lvwRequest->SubItem(r, 1) == QLatin1String("940001")) row = r;
            ASSERT_GT(row, 0) << "940001 is not in the census";
            QTreeWidgetItem *item = w.lvwRequest->topLevelItem(row - 1);
            QTest::mouseClick(w.lvwRequest->viewport(), Qt::LeftButton, Qt::NoModifier,
                              w.lvwRequest->visualItemRect(item).center());
            ui::Flush();
            ui::Click(w.cmdInsertOR);
            ASSERT_TRUE(w.fraManualBill->Visible());
            ASSERT_EQ(w.txtIDNum->Text(), "940001");
            w.txtDoctorID->SetText(QStringLiteral("D001"));
            w.txtORNum->SetText(orNum);
            w.txtAmount->SetText(QStringLiteral("350"));
            if (k.reachable) {
                dialogs.Answer("Database updated.");
            } else {
                relay->refuseConnections(true);
                dialogs.Answer("whether the server kept it cannot be learned yet", platform::vbCancel);
                dialogs.Answer("whether the server kept it is not known");
            }
            // The commit after the receipt's own number.
            relay->cutAtCommit(Cut::AnswerLost, orNum.toLatin1());
            ui::Click(w.lblUpdatePF);
            EXPECT_TRUE(relay->cut()) << "the receipt's commit was not cut";
            EXPECT_EQ(dialogs.Pending(), 0u);
            relay->refuseConnections(false);
            EXPECT_EQ(stored(), "940001|D001|350");
            if (k.reachable) {
                // The receipt is on record: asked, and No corrects it.
                ASSERT_TRUE(w.lblUpdatePF->Enabled());
                w.txtAmount->SetText(QStringLiteral("360"));
                dialogs.Answer("IDNum and ORNum exist in the database. Insert new?", platform::vbNo);
                dialogs.Answer("Database updated.");
                ui::Click(w.lblUpdatePF);
                EXPECT_EQ(dialogs.Pending(), 0u);
                EXPECT_EQ(stored(), "940001|D001|360");
            } else {
                // Its Insert does nothing while the end is not known.
                EXPECT_FALSE(w.lblUpdatePF->Enabled());
                ui::Click(w.lblUpdatePF);
                EXPECT_EQ(dialogs.Pending(), 0u);
                EXPECT_EQ(stored(), "940001|D001|350");
            }
            w.Unload();
        });
        frmPFStat::Default().Show(platform::vbModal);
        EXPECT_EQ(dialogs.Pending(), 0u);
        for (const QString &told : dialogs.MessageTexts().mid(toldBefore))
            EXPECT_FALSE(told.contains("was lost; the statement did not complete")) << told.toStdString();
        platform::DestroyAllForms();
    }
}

// The back entry of manual receipt OR950500 on Paolo VILLANUEVA's unpaid
// assessment XR9401 (an exam and a doctor's fee), as the network fails at
// the commit, the server keeping it. The server reached again: "Done." and
// the window closes, as after the save. Not reached: the cashier is told
// the end is not known, and Save stays disabled. Either way both lines paid
// by the receipt and one audit row.
TEST_F(PgLostCommit, ABackEntryIsRecordedOnceWhetherItsEndIsLearnedOrNot)
{
    common::SetUserSession(std::make_shared<common::FixedUserSession>(db, QStringLiteral("1001")));
    Prog.CurrentEmployeeCode = QStringLiteral("1001");
    const auto receipts = [&] {
        return rows("SELECT ItemID, ORNumber, RecordStatus FROM BILLING..tbCashAssessment WHERE RefNum = "
                    "'XR9401' ORDER BY ItemID");
    };
    const auto audits = [&] {
        return rows(
            "SELECT COUNT(*) FROM BUILD_FILE..tbUserLog WHERE Activity LIKE 'Back Log entry%XR9401%'");
    };
    for (const bool reachable : {true, false}) {
        SCOPED_TRACE(reachable ? "end learned" : "end not known");
        if (!reachable) {
            // The first round's entry taken back, to enter it again.
            db->Execute(
                "UPDATE BILLING..tbCashAssessment SET ORNumber = NULL, RecordStatus = '' WHERE RefNum "
                "= 'XR9401'");
            db->Execute("DELETE FROM BUILD_FILE..tbUserLog WHERE Activity LIKE 'Back Log entry%XR9401%'");
        }
        dialogs.OnShow<frmBackLog>([&](frmBackLog &w) {
            ui::Type(w.txtChargeSlip, "XR9401");
            ui::Click(w.cmdFind);
            ASSERT_TRUE(w.cmdSave->Enabled());
            ui::Type(w.txtORNum, "OR950500");
            if (reachable) dialogs.Answer("Done.");
            // The commit after the entry's own receipt.
            saveWithItsCommitCut(w, w.cmdSave, w.cmdClose, "OR950500", reachable);
        });
        frmBackLog::Default().Show(platform::vbModal);
        EXPECT_EQ(dialogs.Pending(), 0u);
        EXPECT_EQ(receipts(), "D004|OR950500|1;XR001|OR950500|1");
        EXPECT_EQ(audits(), "1");
        platform::DestroyAllForms();
    }
}

// A walk-in patient registered as the network fails at the commit, the
// server keeping the registration. The server reached again: the window
// closes as after the save, the patient under one number. Not reached: the
// clerk is told the end is not known, and Save stays disabled, so that a
// second click draws no second number for the same patient.
TEST_F(PgLostCommit, AWalkInIsRegisteredOnceWhetherItsEndIsLearnedOrNot)
{
    Prog.SetupLoginID = false;
    for (const bool reachable : {true, false}) {
        SCOPED_TRACE(reachable ? "end learned" : "end not known");
        const QString last = reachable ? QStringLiteral("LORENZO") : QStringLiteral("MARQUEZ");
        dialogs.OnShow<frmWalkIn>([&](frmWalkIn &w) {
            ui::Type(w.txtSname, last.toLower());
            ui::Type(w.txtFname, "rosa");
            ui::Type(w.txtBirth, "05/12/1980");
            ui::Press(w.txtBirth, platform::vbKeyReturn);
            // The commit after the registration's own audit row.
            saveWithItsCommitCut(w, w.cmdSave, w.cmdClose, "SAVE WALK-IN MASTERFILE", reachable);
        });
        frmWalkIn::Default().Show(platform::vbModal);
        EXPECT_EQ(dialogs.Pending(), 0u);
        EXPECT_EQ(
            rows("SELECT COUNT(*) FROM PATIENT_DATA..tbCashPatient WHERE UPPER(LastName) = '" + last + "'"),
            "1");
        platform::DestroyAllForms();
    }
}

} // namespace lost_commit_windows_test
