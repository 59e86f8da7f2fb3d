// Saves of the result withdrawals, the supplies posted on a verification,
// the discharge clearance, the assessment revocation and the ward-request
// commands whose connection to the department server ends at the commit
// (tests/support/commit_cutter.h), in each of the three ends such a save
// can meet (support/lost_commit_fixture.h): kept, the window goes on as
// after the save; not kept, the clerk is told so and a second click saves
// once; not known, the clerk is told so and the command stays disabled.
// Whatever the end, what the server holds is the save once.

#include "assessment/frmassessstatus.h"
#include "cashier/discharge_openers.h"
#include "cashier/frmclearpatient.h"
#include "platform/forms/keys.h"
#include "results/frmcancelresult.h"
#include "results/frmrequestnumentry.h"
#include "results/result_services.h"
#include "unitrequests/frmnursingrequest.h"
#include "unitrequests/nursing_rules.h"

#include "support/lost_commit_fixture.h"
#include "support/supply_lines.h"

#include <QPointer>

using common::Prog;

namespace lost_commit_results_ward_test {

class PgLostCommitResultsWard : public LostCommitTest {
protected:
    void SetUp() override
    {
        LostCommitTest::SetUp();
        loggedIn();
    }
    void startAgain()
    {
        LostCommitTest::startAgain();
        loggedIn();
    }
    // The commands save at once, with no administrator's log-in.
    static void loggedIn() { Prog.SetupLoginID = false; }
};

// The verified 8200003 of Joy Miranda (H009504) withdrawn as the network
// fails at the commit, from "Verified Result Cancellation" (both numbers,
// Retrieve, a reason, Cancel Result) and from the entry by request number
// (Delete). Whatever the end, the result is gone from the results once, its
// two versions kept and the withdrawn text added to its history once, the
// request pending again; kept, the window closes as after the withdrawal.
TEST_F(PgLostCommitResultsWard, AResultIsWithdrawnOnceWhateverTheEndOfItsLostCommit)
{
    struct Window {
        const char *name;
        std::function<void(End)> withdraw;
        const char *reason; // of the withdrawn text in the history
    };
    const Window windows[] = {
        {"Verified Result Cancellation",
         [&](End end) {
             dialogs.OnShow<frmRequestNumEntry>([&](frmRequestNumEntry &w) {
                 ui::Type(w.txtRequestNum, "8200003");
                 ui::Type(w.txtHospNum, "H009504");
                 ui::Click(w.cmdRetrieve);
                 ASSERT_EQ(w.txtExam->Text(), "Lumbosacral Spine");
                 ui::Type(w.txtCancelReason, "Entered on the wrong request");
                 clickWithItsCommitCut(end, w.cmdDelete, "Entered on the wrong request",
                                       "Request already updated. You can now enter new result.", [&] {
                                           dialogs.Answer("Proceed on Result Cancellation?", platform::vbYes);
                                       });
                 EXPECT_EQ(w.IsLoaded(), end == End::NotKnown);
                 if (w.IsLoaded()) ui::Click(w.cmdCancel);
             });
             frmRequestNumEntry::Default().Show(platform::vbModal);
         },
         "CANCELLED: Entered on the wrong request"},
        {"Requestnum Entry",
         [&](End end) {
             dialogs.OnShow<frmCancelResult>([&](frmCancelResult &w) {
                 ui::Type(w.txtRequestNum, "8200003");
                 ui::Press(w.txtRequestNum, platform::vbKeyF12);
                 ASSERT_EQ(w.txtRefNum->Text(), "C8203X");
                 clickWithItsCommitCut(end, w.cmdDelete, "CANCEL RESULT (8200003)",
                                       "Record Successfully Updated.");
                 EXPECT_EQ(w.IsLoaded(), end == End::NotKnown);
                 if (w.IsLoaded()) ui::Click(w.cmdCancel);
             });
             frmCancelResult::Default().Show(platform::vbModal);
         },
         nullptr},
    };
    for (const Window &window : windows) {
        for (const EndCase &k : Ends) {
            SCOPED_TRACE(std::string(window.name) + ", " + k.name);
            startAgain();
            window.withdraw(k.end);
            EXPECT_EQ(dialogs.Pending(), 0u);
            EXPECT_EQ(rows("SELECT COUNT(*) FROM RADIOLOGY..tbXRResult WHERE RequestNum = '8200003'"), "0");
            EXPECT_EQ(rows("SELECT ISNULL(CAST(Version AS VARCHAR(10)), 'withdrawn') FROM "
                           "RADIOLOGY..tbXrResultHistory WHERE RequestNum = '8200003' ORDER BY HistoryID"),
                      "1;2;withdrawn");
            if (window.reason) {
                EXPECT_EQ(rows("SELECT Reason FROM RADIOLOGY..tbXrResultHistory WHERE RequestNum = '8200003' "
                               "AND Version IS NULL"),
                          window.reason);
            }
            EXPECT_EQ(rows("SELECT Status FROM RADIOLOGY..tbRadiologyRequests WHERE RequestNum = '8200003'"),
                      "X");
        }
    }
}

// Rosario Valenzuela (920001) cleared for discharge in X-ray, with the
// clerk's remarks, as the network fails at the commit: one clearance by
// 3001 with those remarks and one audit row, whatever the end; kept, "Patient
// has been cleared for discharge." and the window closes.
TEST_F(PgLostCommitResultsWard, ADischargeClearanceIsSavedOnceWhateverTheEndOfItsLostCommit)
{
    for (const EndCase &k : Ends) {
        SCOPED_TRACE(k.name);
        startAgain();
        dialogs.OnShow<frmClearPatient>([&](frmClearPatient &w) {
            ASSERT_EQ(w.txtAdmNo->Text(), "920001");
            ui::Type(w.txtClearRemarks, "Films returned to the ward.");
            clickWithItsCommitCut(k.end, w.cmdSave, "SAVE CLEARANCE OF PATIENT",
                                  "Patient has been cleared for discharge.");
            EXPECT_EQ(w.IsLoaded(), k.end == End::NotKnown);
            if (w.IsLoaded()) ui::Click(w.cmdIgnore);
        });
        cashier::ShowClearPatient(QStringLiteral("920001"));
        EXPECT_EQ(dialogs.Pending(), 0u);
        EXPECT_EQ(rows("SELECT COUNT(*), MAX(ClearedBy), MAX(ClearRemarks) FROM RADIOLOGY..tbRadioClearance "
                       "WHERE IDNum = '920001' AND RevenueID = 'XR'"),
                  "1|3001|Films returned to the ward.");
        EXPECT_EQ(rows("SELECT COUNT(*) FROM BUILD_FILE..tbUserLog WHERE Activity = 'SAVE CLEARANCE OF "
                       "PATIENT; IDNUM:920001'"),
                  "1");
    }
}

// Maria Aquino's unpaid X-ray assessment XR1501 of today (XR001 350.00,
// XR004 650.00 and Dr. D004's fee 500.00) revoked in "Assessment Status" as
// the network fails at the commit: its three lines revoked, whatever the
// end; kept, "Assessment has been revoked." and the list loaded again.
TEST_F(PgLostCommitResultsWard, AnAssessmentIsRevokedOnceWhateverTheEndOfItsLostCommit)
{
    for (const EndCase &k : Ends) {
        SCOPED_TRACE(k.name);
        startAgain();
        dialogs.OnShow<frmAssessStatus>([&](frmAssessStatus &w) {
            ui::Type(w.txtLastname, "AQUINO");
            ui::Press(w.txtLastname, platform::vbKeyReturn);
            int row = -1;
            for (int r = 1; r < w.grdTable->Rows(); ++r)
                if (w.grdTable->TextMatrix(r, frmAssessStatus::colAssessNum) == QLatin1String("XR1501"))
                    row = r;
            ASSERT_GT(row, 0) << "XR1501 is not listed";
            ui::ClickCell(w.grdTable, row, frmAssessStatus::colPatientName);
            clickWithItsCommitCut(k.end, w.cmdRevoke, "tbRadSaveTokens", "Assessment has been revoked.", [&] {
                dialogs.Answer("Are you sure to revoke assessment?", platform::vbYes);
            });
            ui::Click(w.cmdClose);
        });
        frmAssessStatus::Default().Show(platform::vbModal);
        EXPECT_EQ(dialogs.Pending(), 0u);
        EXPECT_EQ(
            rows("SELECT ItemID, ISNULL(RecordStatus, '') FROM BILLING..tbCashAssessment WHERE RefNum = "
                 "'XR1501' ORDER BY AssessID"),
            "XR001|R;XR004|R;D004|R");
    }
}

// The ward's pending requests of X-ray, worked as the network fails at the
// commit: the chest X-ray of 100007 (XR9001) cancelled, and the ward's
// credit memo of 100016 (XR9004) recognised. Whatever the end, the request
// is changed once (cancelled by 3001 in both of its tables, or charged);
// kept, the clerk is told it was done.
TEST_F(PgLostCommitResultsWard, AWardRequestIsChangedOnceWhateverTheEndOfItsLostCommit)
{
    struct Command {
        const char *name, *request;
        platform::CommandButton *(*button)(frmNursingRequest &);
        const char *asked, *done;
        const char *stored; // the request, then its log-book row ("" for none)
    };
    const Command commands[] = {
        {"cancel", "XR9001",
         [](frmNursingRequest &w) -> platform::CommandButton * { return w.cmdCancelRequest; },
         "Do you want to cancel '", "Nurse Request Cancelled.", "R|3001;R|3001"},
        {"recognise the credit memo", "XR9004",
         [](frmNursingRequest &w) -> platform::CommandButton * { return w.cmdAccept; }, nullptr,
         "Credit memo is successfully recognized!", "X|;X|"},
    };
    for (const Command &c : commands) {
        for (const EndCase &k : Ends) {
            SCOPED_TRACE(std::string(c.name) + ", " + k.name);
            startAgain();
            Prog.AutoLoadPendingRequest = true;
            dialogs.OnShow<frmNursingRequest>([&](frmNursingRequest &w) {
                int row = -1;
                for (int r = 1; r < w.grdRequest->Rows(); ++r)
                    if (w.grdRequest->TextMatrix(r, unitrequests::ward::RequestNum) ==
                        QLatin1String(c.request))
                        row = r;
                ASSERT_GT(row, 0) << c.request << " is not listed";
                ui::ClickCell(w.grdRequest, row, unitrequests::ward::LastName);
                ASSERT_EQ(w.lblRequestNum->Caption(), c.request);
                platform::CommandButton *command = c.button(w);
                ASSERT_TRUE(command->isVisibleTo(&w));
                clickWithItsCommitCut(k.end, command, "tbRadSaveTokens", c.done, [&] {
                    if (c.asked) dialogs.Answer(c.asked, platform::vbYes);
                });
                ui::Click(w.cmdClose);
            });
            frmNursingRequest::Default().Show(platform::vbModal);
            EXPECT_EQ(dialogs.Pending(), 0u);
            const QString request = QString::fromLatin1(c.request);
            EXPECT_EQ(rows("SELECT ISNULL(RecordStatus, ''), ISNULL(Revoke_UserID, '') FROM "
                           "STATION..tbNurseCommunicationFile WHERE RequestNum = '" +
                           request + "'") +
                          ";" +
                          rows("SELECT ISNULL(RecordStatus, ''), ISNULL(ProcessBy, '') FROM "
                               "STATION..tbNurseLogbook WHERE RequestNum = '" +
                               request + "'"),
                      c.stored);
        }
    }
}

// Joy Miranda's chest X-ray 8200002 (slip C8202X) verified with a line of
// two syringes (100203, X-ray supplies, location 117) added in its Supplies
// panel, as the network fails at the commit of their posting to the stock
// card (the result's own save before it goes through). Kept: nothing is
// said, and the window closes as after the verification. Not kept: the
// radiologist is told the server kept nothing, the line stays to be posted,
// and verifying again (the text read again) posts it once. Not known: told
// so; the line is neither edited nor posted again, and verifying again
// posts nothing. Whatever the end, the stock card holds the two syringes
// once, for the patient's visit.
TEST_F(PgLostCommitResultsWard, TheSuppliesOfAVerificationArePostedOnceWhateverTheEndOfTheirLostCommit)
{
    namespace supply = results::supply;
    for (const EndCase &k : Ends) {
        SCOPED_TRACE(k.name);
        startAgain();
        supplylines::InstallDrugComponents();
        Prog.SetupVerifyByFingerPrint = false;
        Prog.SetupVerifyByPassword = false;
        Prog.SetupReasonEdit = false;
        QPointer<frmResultEntry> w = openResult("8200002", "Y");
        ASSERT_FALSE(w.isNull());
        ui::Activate(*w);
        ui::Click(w->cmdOptions);
        ui::Click(w->cmdSupplies);
        ASSERT_TRUE(w->picSupplies->Visible());
        const int line = w->grdSupplies->Rows();
        supplylines::typeLine(w, line, "100203", "2");
        ASSERT_EQ(w->grdSupplies->TextMatrix(line, supply::Exam), "Syringe 10 mL");
        const auto stockCard = [&] {
            // The stock card takes the line's department as its item.
            return rows("SELECT ItemID, InventoryCode, LocationID, Quantity, HospNum, IdNum FROM "
                        "INVENTORY..tbInvStockCard WHERE Reference = 'C8202X' ORDER BY ItemID");
        };
        const qsizetype toldBefore = dialogs.MessageTexts().size();
        // The commit after the posting's own row.
        cutNextCommit(k.end, "tbInvStockCard");
        ui::Press(w->txtInterpretation, platform::vbKeyF3);
        serverBack();
        EXPECT_EQ(rows("SELECT Status FROM RADIOLOGY..tbRadiologyRequests WHERE RequestNum = '8200002'"),
                  "V");
        if (k.end == End::Kept) {
            EXPECT_TRUE(w.isNull()) << "the window stayed open";
        } else {
            ASSERT_FALSE(w.isNull());
            EXPECT_EQ(stockCard(), k.end == End::NotKept ? "" : "CX|CS|117|2|H009504|003168OPD");
            // Lines that may be on the stock card are never said unposted.
            if (k.end == End::NotKnown) {
                for (const QString &told : dialogs.MessageTexts().mid(toldBefore))
                    EXPECT_FALSE(told.contains("were not posted")) << told.toStdString();
            }
            const QString tag = w->grdSupplies->TextMatrix(line, supply::Tag);
            EXPECT_EQ(tag, k.end == End::NotKept ? "" : "?");
            // Not known: the line takes no edit.
            ui::ClickCell(w->grdSupplies, line, supply::Quantity);
            EXPECT_EQ(w->txtEntry->Visible(), k.end == End::NotKept);
            ui::Press(w->txtEntry, platform::vbKeyEscape);
            // The text read again and verified again.
            w->txtInterpretation->SetText(w->txtInterpretation->Text() + "\nReviewed.");
            ui::Press(w->txtInterpretation, platform::vbKeyF3);
            EXPECT_EQ(dialogs.Pending(), 0u);
        }
        EXPECT_EQ(stockCard(), "CX|CS|117|2|H009504|003168OPD");
        platform::DestroyAllForms();
    }
}

} // namespace lost_commit_results_ward_test
