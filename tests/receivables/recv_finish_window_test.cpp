// The late-charge window's Save looks at the patient's history first, as the
// clerk saves: Rosa ILUSTRE's admission 195001 picked in the billed-patient
// search, an exam typed and Save clicked. The window keeps the history's
// chief complaint and admitting diagnosis without touching its boxes, the
// history stays as it was stored, and an empty reason refuses the save with
// nothing charged.
#include "receivables/frmreceivableentry.h"
#include "receivables/frmreceivablesearch.h"

#include "common/request_grid.h"
#include "common/session.h"
#include "common/state.h"

#include "recv_open.h"
#include "support/request_window_suite.h"
#include "support/ui.h"

using common::Prog;

namespace {

class RecvFinishWindow : public RequestWindowSuite {
protected:
    void SetUp() override
    {
        RequestWindowSuite::SetUp();
        kept_ = scalar("SELECT ImagingReason FROM RADIOLOGY..tbRadioSetup WHERE Department = 'XR'");
        common::Run("UPDATE RADIOLOGY..tbRadioSetup SET ImagingReason = '1' WHERE Department = 'XR'");
        common::Run("DELETE FROM PATIENT_DATA..tbPatientHistory WHERE IDNum = '195001'");
        common::Run("INSERT INTO PATIENT_DATA..tbPatientHistory (IDNum, ChiefComplaint, AdmDiagnosis) VALUES "
                    "('195001', 'Patient''s chest pain', 'Pneumonia, right lower lobe')");
    }
    void TearDown() override
    {
        common::Run("DELETE FROM PATIENT_DATA..tbPatientHistory WHERE IDNum = '195001'");
        common::Run("UPDATE RADIOLOGY..tbRadioSetup SET ImagingReason = '" + kept_ +
                    "' WHERE Department = 'XR'");
        RequestWindowSuite::TearDown();
    }
    // Rosa's admission picked from the list; `user` works the window. A
    // window the clerk has not closed is left with Yes.
    void openRosa(const std::function<void(frmReceivableEntry &)> &user)
    {
        recvtest::openBilled(dialogs, "195001", user);
    }
    QString requests(const QString &what)
    {
        return scalar("SELECT " + what + " FROM RADIOLOGY..tbRadiologyRequests WHERE IdNum = '195001'");
    }
    QString kept_;
};

TEST_F(RecvFinishWindow, SaveReadsTheHistoryAndChargesTheExam)
{
    const common::GridColumns &c = common::ReceivableColumns();
    const int before = requests("COUNT(*)").toInt();
    openRosa([&](frmReceivableEntry &w) {
        ASSERT_TRUE(Prog.SetupImagingReason);
        ui::Type(w.txtReason, "Fever and cough");
        ui::Type(w.txtSurgical, "NONE");
        requestingDoctor(w, "D004");
        typeExam(w, c, 1, "XR004");
        dialogs.Answer("Requests have been saved.");
        ui::Click(w.cmdSave);
        EXPECT_FALSE(w.IsLoaded());
        EXPECT_EQ(w.HistoryChiefComplaint(), "Patient`s chest pain");
        EXPECT_EQ(w.HistoryDiagnosis(), "Pneumonia, right lower lobe");
    });
    ASSERT_EQ(requests("COUNT(*)").toInt(), before + 1);
    EXPECT_EQ(requests("MAX(ItemID)"), "XR004");
    // The history stays as the admitting desk wrote it.
    EXPECT_EQ(scalar("SELECT ChiefComplaint + '|' + AdmDiagnosis FROM PATIENT_DATA..tbPatientHistory WHERE "
                     "IDNum = '195001'"),
              "Patient's chest pain|Pneumonia, right lower lobe");
}

TEST_F(RecvFinishWindow, AnEmptyReasonRefusesTheSaveAfterTheHistoryIsRead)
{
    const common::GridColumns &c = common::ReceivableColumns();
    const int before = requests("COUNT(*)").toInt();
    openRosa([&](frmReceivableEntry &w) {
        requestingDoctor(w, "D004");
        typeExam(w, c, 1, "XR001");
        w.txtReason->SetText("");
        dialogs.Answer("No chief complaint or purpose of request is indicated.");
        ui::Click(w.cmdSave);
        EXPECT_TRUE(w.IsLoaded());
        EXPECT_FALSE(w.grdTable->Enabled());
        EXPECT_EQ(w.HistoryChiefComplaint(), "Patient`s chest pain");
        EXPECT_EQ(w.txtReason->Text(), "");
    });
    EXPECT_EQ(requests("COUNT(*)").toInt(), before);
}

} // namespace
