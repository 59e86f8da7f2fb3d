// A receipt handed over and charged, and a walk-in registered from the
// cash patient window: the out-patient request window opened
// by the cash patient window saves the paid exams under the receipt's
// number, marks them charged, and the cash list no longer offers them.
#include "cash_fixture.h"

#include "assessment/frmwalkin.h"

namespace {

class CashCharging : public CashWindowsTest {};

TEST_F(CashCharging, AHandedOverReceiptIsChargedOnceAndLeavesTheCashList)
{
    dialogs.OnShow<frmOutPatient>([&](frmOutPatient &w) {
        requestingDoctor(w, "D010");
        ui::Type(w.txtReason, "cough");
        ui::Click(w.cmdSave);
    });
    handOverReceipt("OR100305", [&](frmCashPatient &w) {
        ui::Choose(w.cboSearchBy, "Out-Patient");
        w.txtName->SetText(QString());
        ui::Type(w.txtName, "000016OPD");
        ui::Press(w.txtName, platform::vbKeyReturn);
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
    const QString where = " WHERE IdNum = '000016OPD' AND ItemID = 'XR002'";
    EXPECT_EQ(rowsOf("SELECT RefNum, Amount FROM RADIOLOGY..tbRadiologyRequests" + where), "OR100305|520");
    EXPECT_EQ(rowsOf("SELECT RevenueID, Posted FROM BILLING..tbCashAssessment WHERE ORNumber = 'OR100305' "
                     "ORDER BY RevenueID"),
              "US|0;XR|1");
    EXPECT_EQ(scalar("SELECT Status FROM BILLING..tbCashCommunication WHERE ORNumber = 'OR100305' AND "
                     "RevenueID = 'XR'"),
              "X");
    openCashList([&](frmCashList &w) {
        for (const QString &line : listed(w))
            EXPECT_FALSE(line.startsWith("OR100305")) << line.toStdString();
        ui::Click(w.cmdClose);
    });
}

} // namespace

namespace {

class CashWalkInAdded : public CashWindowsTest {};

// A walk-in registered from the cash patient window is listed at once.
TEST_F(CashWalkInAdded, ANewWalkInIsListedWhenItsRegistrationCloses)
{
    dialogs.OnShow<frmWalkIn>([&](frmWalkIn &w) {
        ui::Type(w.txtSname, "dela cruz");
        ui::Type(w.txtFname, "maria");
        ui::Type(w.txtBirth, "05/12/1980");
        ui::Click(w.cmdSave);
    });
    handOverReceipt("OR380001", [&](frmCashPatient &w) {
        ui::Click(w.cmdAddNew);
        QStringList found;
        for (int r = 1; r < w.grdOutPatient->Rows(); ++r)
            found << w.grdOutPatient->TextMatrix(r, frmCashPatient::colHospNum) + " " +
                         w.grdOutPatient->TextMatrix(r, frmCashPatient::colFirstName);
        EXPECT_EQ(found, (QStringList{"T106 MARIA", "T104 PEDRO"}));
        ui::Click(w.cmdClose);
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
    // The search after the registration writes its remark too.
    EXPECT_TRUE(
        remarks().contains("Exit Cash List Form;Click Add Walk-In Patient; Open Walk-In Patient Entry; "
                           "Click Save; Exit Walk-In Patient Entry; Click Display;"))
        << remarks().toStdString();
}

} // namespace
