// The balances a cashier reads agree on either server: the patient's ledger
// and the statement of account printed by the same window, and the fund
// window's hospital bill. Each takes a cancelled charge off whatever sign
// its cancelling line was stored with, and counts what the stay paid by
// receipt, by company fund and by credit memo.
//
// The demo's stays, written out by hand:
//  - 109432 (H009432): Lumbosacral Spine 650.00 on C432001, cancelled by a
//    line stored +650.00: 650.00 - 650.00 = 0.00 due.
//  - 930001OPD (Paz Ledesma, H930001): Chest PA 350.00 and CT Brain 2,500.00,
//    both cancelled (-350.00, -2,500.00), 2,850.00 paid by OR930001:
//    0.00 - 2,850.00 = -2,850.00 owed to her; once the cashier's credit
//    memos XR8 (350.00) and CT8 (2,500.00) gave it back,
//    0.00 - 2,850.00 + 2,850.00 = 0.00.
//  - 930003OPD (Ana Ledesma, H930003): two X-rays 520.00 and 600.00, both
//    cancelled; 1,120.00 paid by OR930002, 520.00 of it given back by credit
//    memo XR7: 0.00 - 1,120.00 + 520.00 = -600.00 (owed to her).
//  - 910001OPD (Isabel Salazar, H910001): Chest PA 350.00 paid by her fund
//    PDAF-0001: 350.00 - 350.00 = 0.00.
#include "cashier_windows.h"

#include "cashier/frmdoctorpf.h"
#include "cashier/frmledger.h"
#include "cashier/frmpdaf.h"
#include "cashier/frmpfstat.h"
#include "reports/frmreport.h"

#include "common/request_grid.h"
#include "common/state.h"
#include "platform/forms/forms.h"
#include "platform/vb/vb.h"

#include "support/report_text.h"
#include "support/request_rows.h"
#include "support/ui.h"

#include <gtest/gtest.h>

using common::Prog;

namespace {

class MoneyWindows : public CashierWindows {};

// The ledger's balance due and the statement's hospital-bill balance of
// each stay, as the figures above give them.
TEST_P(MoneyWindows, TheLedgerAndTheStatementGiveEachStaysBalance)
{
    struct Case {
        const char *name, *hospNum, *idNum, *balance;
    };
    const Case cases[] = {
        {"a cancelling line stored positive", "H009432", "109432", "0.00"},
        {"paid and cancelled, not refunded yet", "H930001", "930001OPD", "-350.00"},
        {"a part refunded by credit memo", "H930003", "930003OPD", "-600.00"},
        {"paid from the company fund", "H910001", "910001OPD", "0.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString ledger = ledgerText(c.hospNum, c.idNum);
        EXPECT_EQ(after(ledger, "BALANCE DUE"), c.balance) << qPrintable(ledger);
        // The statement is of every section: Paz's CT too.
        const QString statement = statementText(c.hospNum, c.idNum);
        EXPECT_EQ(after(statement, "BALANCE"), c.idNum == QLatin1String("930001OPD")
                                                   ? QStringLiteral("-2,850.00")
                                                   : QString::fromLatin1(c.balance))
            << qPrintable(statement);
    }
    // Paz refunded by the cashier's credit memos, as the credit-memo window
    // stores them: her ledger and her statement come to 0.00 alike.
    for (const char *memo : {"'XR8', 'XR', 'XR001', 350", "'CT8', 'CT', 'CT001', 2500"})
        exec(QStringLiteral(
                 "INSERT INTO BILLING..tbCashCreditAdvise (AdviseNo, RevenueID, ItemID, Amount, "
                 "ORNumber, PatientName, UnitPrice, Quantity, UserID, IDNum, HospNum, TransDate) "
                 "SELECT %1, 'OR930001', 'LEDESMA, PAZ VILLA', 0, 1, '2001', '930001OPD', 'H930001', "
                 "'2026-12-10 13:00:00.000'")
                 .arg(QLatin1String(memo)));
    const QString pazLedger = ledgerText("H930001", "930001OPD");
    EXPECT_EQ(after(pazLedger, "BALANCE DUE"), "0.00") << qPrintable(pazLedger);
    const QString paz = statementText("H930001", "930001OPD");
    EXPECT_EQ(after(paz, "BALANCE"), "0.00") << qPrintable(paz);
    EXPECT_TRUE(paz.contains("CREDIT MEMO CT8 (OR# OR930001)")) << qPrintable(paz);
    EXPECT_TRUE(statementText("H910001", "910001OPD").contains("FUND PAYMENT PDAF-0001"));
    // The stored lines keep their signs.
    EXPECT_EQ(rows::allRows(*department, "SELECT Amount, DrCr FROM BILLING..tbBillDailyBill WHERE RefNum = "
                                         "'C432001' ORDER BY ChargeID"),
              "650|D;650|C");
}

// Isabel's fund window after Lumbosacral Spine 650.00 was charged to her
// visit and cancelled by a line stored +650.00: the hospital bill is
// Chest PA's 350.00 and nothing is left to pay after the fund's 350.00,
// so no fund is drawn for the cancelled exam.
TEST_P(MoneyWindows, TheFundWindowLeavesACancelledChargeOutOfTheBill)
{
    Prog.HospitalPDAF = QStringLiteral("True");
    for (const char *line : {"'D', 'Lumbosacral Spine'", "'C', 'Lumbosacral Spine (cancelled)'"})
        exec(QStringLiteral(
                 "INSERT INTO BILLING..tbBillOPDailyOut (IDNum, HospNum, RefNum, RevenueID, ItemID, "
                 "DrCr, Description, Quantity, Amount, TransDate, UserID) VALUES ('910001OPD', "
                 "'H910001', 'C3602X', 'XR', 'XR004', %1, 1, 650, GETDATE(), '2001')")
                 .arg(QLatin1String(line)));
    QStringList shown;
    dialogs.OnShow<frmPDAF>([&](frmPDAF &f) {
        shown << f.txtHospBill->Text() << f.txtNetHospBill->Text();
        ui::Click(f.cmdClose);
    });
    openVisit(QStringLiteral("910001OPD"), [&](frmOutPatient &w) {
        ASSERT_TRUE(w.cmdCDF->isVisibleTo(&w));
        ui::Click(w.cmdCDF);
        dialogs.Answer("Abandon current entry?", platform::vbYes);
        ui::Click(w.cmdClose);
    });
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(platform::vb::Val(shown[0]), 350) << qPrintable(shown.join(" / "));
    EXPECT_EQ(platform::vb::Val(shown[1]), 0) << qPrintable(shown.join(" / "));
}

// A reader's fee charged through the in-patient window: Chest PA and
// Lateral (XR002) for admission 100018 read by Dr. Santos (D001) for 67.60.
// The bill holds the fee, and the professional-fee census the cashier's
// "Professional Fee Status" lists holds it too: the visit, the slip the save
// drew, 67.60 unsettled, under X-ray.
TEST_P(MoneyWindows, AReadersFeeChargedInTheWindowReachesTheFeeCensus)
{
    openAdmission(QStringLiteral("100018"), [&](frmInPatient &w) {
        const common::GridColumns &c = common::InPatientColumns();
        requestingDoctor(w, "D004");
        ui::Type(w.txtReason, "cough");
        typeExam(w, c, 1, "XR002");
        typeCell(w, 1, c.reader, "D001");
        typeCell(w, 1, c.readerFee, "67.60");
        ui::Click(w.cmdSave);
    });
    EXPECT_FALSE(frmInPatient::Default().IsLoaded());
    const QString slip =
        rows::allRows(*department, "SELECT RefNum FROM BILLING..tbBillDailyBill WHERE IDNum = "
                                   "'100018' AND DoctorID = 'D001' AND RevenueID = 'MD'");
    ASSERT_FALSE(slip.isEmpty());
    QStringList census;
    dialogs.OnShow<frmPFStat>([&](frmPFStat &w) {
        w.txtCriteria->SetText(QString());
        ui::Click(w.cmdSearch);
        for (int r = 1; r <= w.lvwRequest->Count(); ++r) {
            QStringList cells;
            for (int col = 0; col < w.lvwRequest->ColumnCount(); ++col)
                cells << w.lvwRequest->SubItem(r, col);
            if (cells.join('|').contains(slip)) census << cells.join('|');
        }
        w.Unload();
    });
    frmPFStat::Default().Show(platform::vbModal);
    ASSERT_EQ(census.size(), 1) << qPrintable(slip);
    EXPECT_TRUE(census.front().contains("|100018|")) << qPrintable(census.front());
    EXPECT_TRUE(census.front().contains("|" + slip + "|||67.6")) << qPrintable(census.front());
    EXPECT_TRUE(census.front().endsWith("|XRAY")) << qPrintable(census.front());
}

// "Doctor PF" by charge slip: Dr. Santos's 52.00 on Isabel's slip C1004X,
// cancelled whole (-52.00), is not listed; on C1005X a reversal stored
// +20.00 leaves 32.00 standing, listed at 32.00.
TEST_P(MoneyWindows, DoctorPFListsAFeeAtWhatStandsOfIt)
{
    const auto line = [&](const char *slip, const char *drCr, const char *quantity, const char *amount) {
        exec(QStringLiteral(
                 "INSERT INTO BILLING..tbBillOPDailyOut (IDNum, HospNum, RefNum, RevenueID, ItemID, "
                 "DoctorID, DrCr, Description, Quantity, Amount, TransDate, UserID) VALUES ("
                 "'910001OPD', 'H910001', '%1', 'MD', 'D001', 'D001', '%2', 'PROFESSIONAL FEE - Maria "
                 "Santos', %3, %4, GETDATE(), '2001')")
                 .arg(QLatin1String(slip), QLatin1String(drCr), QLatin1String(quantity),
                      QLatin1String(amount)));
    };
    line("C1004X", "D", "1", "52");
    line("C1004X", "C", "-1", "-52");
    line("C1005X", "D", "1", "52");
    line("C1005X", "C", "1", "20");
    QStringList listed;
    dialogs.OnShow<frmDoctorPF>([&](frmDoctorPF &w) {
        for (const char *slip : {"C1004X", "C1005X"}) {
            w.txtChargeSlip->SetText(QString());
            ui::Type(w.txtChargeSlip, slip);
            ui::Click(w.cmdFind);
            platform::FlexGrid &grid = *w.grdDetails;
            for (int r = 1; r < grid.Rows(); ++r)
                if (!grid.TextMatrix(r, 1).isEmpty())
                    listed << QStringLiteral("%1 %2 %3")
                                  .arg(grid.TextMatrix(r, 2), grid.TextMatrix(r, 1),
                                       QString::number(grid.TextMatrix(r, 9).toDouble()));
        }
        w.Unload();
    });
    frmDoctorPF::Default().Show(platform::vbModal);
    EXPECT_EQ(listed, QStringList{"C1005X Maria Santos 32"});
}

INSTANTIATE_TEST_SUITE_P(Servers, MoneyWindows, EitherServer(), ServerName);

} // namespace
