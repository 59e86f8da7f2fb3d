// The company fund as a clerk meets it with the institution's fund switch
// on: an out-patient registered on a company fund is charged, each charge is
// paid from his fund accounts in their order inside the save, the fund
// window opens after the save and from "&CDF Viewing", and a spent fund
// offers no saving. A failure anywhere in the fund's postings keeps nothing.
#include "cashier/frmcdfviewing.h"
#include "cashier/frmpdaf.h"
#include "cashier/fund_details.h"
#include "cashier/fund_pdaf.h"
#include "unitrequests/frmcancellation.h"

#include "common/request_grid.h"
#include "common/state.h"
#include "platform/vb/vb.h"

#include "support/request_rows.h"
#include "support/request_window_suite.h"
#include "support/saving_rows.h"
#include "support/ui.h"

#include <gtest/gtest.h>

using common::Prog;

namespace {

const QString Isabel = QStringLiteral("910001OPD"); // H910001, money left on her fund
const QString Ramon = QStringLiteral("910002OPD");  // H910002, his fund spent

class FundWindows : public RequestWindowSuite {
protected:
    void SetUp() override
    {
        RequestWindowSuite::SetUp();
        Prog.HospitalPDAF = QStringLiteral("True");
    }

    // What an account of H910001 has left, as the accounts' own rows say.
    static double left(const QString &seq)
    {
        return platform::vb::Val(scalar("SELECT AllocatedFund FROM BILLING..tbPDAFAccount WHERE HospNum = "
                                        "'H910001' AND SeqNum = '" +
                                        seq + "'")) -
               platform::vb::Val(scalar("SELECT SUM(Amount) FROM BILLING..tbCompanyPayment WHERE HospNum = "
                                        "'H910001' AND SeqNum = '" +
                                        seq + "'"));
    }
    static double sum(const QString &sql) { return platform::vb::Val(scalar(sql)); }
    static QString counts(const QString &idNum)
    {
        return QStringLiteral("%1 requests, %2 charges, %3 payments")
            .arg(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbRadiologyRequests WHERE IdNum = '" + idNum + "'"),
                 scalar("SELECT COUNT(*) FROM BILLING..tbBillOPDailyOut WHERE IDNum = '" + idNum + "'"),
                 scalar("SELECT COUNT(*) FROM BILLING..tbCompanyPayment WHERE IDNum = '" + idNum + "'"));
    }

    // Isabel's X-ray: an exam of which she gets more than her registered
    // account has left.
    void chargeIsabel(frmOutPatient &w, const QString &exam, const QString &quantity)
    {
        const common::GridColumns &c = common::OutPatientColumns();
        requestingDoctor(w, "D004");
        ui::Type(w.txtReason, "back pain");
        typeExam(w, c, 1, exam);
        typeCell(w, 1, c.quantity, quantity);
        ASSERT_GT(platform::vb::Val(w.grdTable->TextMatrix(1, c.amount)), left("1"));
    }
};

TEST_F(FundWindows, ASavedChargeIsPaidFromTheFundAccountsInOrderAndTheFundWindowFollows)
{
    const double before1 = left("1"), before2 = left("2"), before3 = left("3");
    ASSERT_GT(before1, 0);
    double amount = 0;
    QStringList shown;
    dialogs.OnShow<frmPDAF>([&](frmPDAF &f) {
        shown << f.Caption() << f.lblHospBill->Caption() << f.txtHospBill->Text() << f.txtTotalCDF->Text()
              << f.txtCDFBalance->Text() << f.txtNetHospBill->Text();
        ui::Click(f.cmdClose);
    });
    openVisit(Isabel, [&](frmOutPatient &w) {
        ASSERT_TRUE(w.cmdSave->isVisibleTo(&w));
        ASSERT_TRUE(w.cmdCDF->isVisibleTo(&w));
        chargeIsabel(w, "XR004", "2");
        amount = platform::vb::Val(w.grdTable->TextMatrix(1, common::OutPatientColumns().amount));
        ui::Click(w.cmdSave);
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_FALSE(frmPDAF::Default().IsLoaded());

    const QString slip =
        scalar("SELECT RefNum FROM RADIOLOGY..tbRadiologyRequests WHERE IdNum = '910001OPD' AND "
               "ItemID = 'XR004' ORDER BY RequestNum DESC");
    ASSERT_FALSE(slip.isEmpty());
    // The exam: its registered account's balance, then the next accounts.
    const double from1 = std::min(before1, amount);
    const double from2 = std::min(before2, amount - from1);
    const double from3 = std::min(before3, amount - from1 - from2);
    QStringList expected;
    for (auto [seq, account, part] :
         {std::tuple{"1", "PDAF-0001", from1}, std::tuple{"2", "PDAF-0002", from2},
          std::tuple{"3", "PDAF-0003", from3}})
        if (part > 0) expected << QStringLiteral("%1 %2 %3").arg(seq, account, platform::vb::CStr(part));
    QStringList posted;
    platform::Recordset rs = common::Open("SELECT SeqNum, AccountNum, Amount, UserID, DrCr, RevenueID FROM "
                                          "BILLING..tbCompanyPayment WHERE RefNum = '" +
                                          slip + "' AND ItemID = 'XR004' ORDER BY SeqNum");
    for (; !rs.Eof(); rs.MoveNext()) {
        posted << QStringLiteral("%1 %2 %3")
                      .arg(rs.Text("SeqNum"), rs.Text("AccountNum"),
                           platform::vb::CStr(platform::vb::Val(rs.Text("Amount"))));
        EXPECT_EQ(rs.Text("UserID"), "2001");
        EXPECT_EQ(rs.Text("DrCr"), "C");
        EXPECT_EQ(rs.Text("RevenueID"), "XR");
    }
    EXPECT_EQ(posted, expected);
    // Every charge of the slip (a reader's fee too) is paid by the fund, and
    // the registration records what its fund has paid.
    EXPECT_EQ(sum("SELECT SUM(Amount) FROM BILLING..tbCompanyPayment WHERE RefNum = '" + slip + "'"),
              sum("SELECT SUM(Amount) FROM BILLING..tbBillOPDailyOut WHERE RefNum = '" + slip + "'"));
    EXPECT_EQ(sum("SELECT FundPaid FROM BILLING..tbParsCompany WHERE IDNum = '910001OPD'"),
              sum("SELECT SUM(Amount) FROM BILLING..tbCompanyPayment WHERE IDNum = '910001OPD'"));

    // The fund window after the save: the patient's name, the section's
    // charges and the balance left.
    const double balance = left("1") + left("2") + left("3");
    EXPECT_EQ(balance,
              before1 + before2 + before3 -
                  sum("SELECT SUM(Amount) FROM BILLING..tbCompanyPayment WHERE RefNum = '" + slip + "'"));
    const double charges = sum(
        "SELECT SUM(Amount) FROM BILLING..tbBillOPDailyOut WHERE IDNum = '910001OPD' AND RevenueID = 'XR'");
    const double paid = sum(
        "SELECT SUM(Amount) FROM BILLING..tbCompanyPayment WHERE IDNum = '910001OPD' AND RevenueID = 'XR'");
    EXPECT_EQ(shown, (QStringList{"SALAZAR, ISABEL [ H910001 ]",
                                  "Cost Center Charges :", platform::vb::CStr(charges), "3500",
                                  platform::vb::CStr(balance), platform::vb::CStr(charges - paid)}));
}

TEST_F(FundWindows, CancellingTheSavedSlipGivesEachFundAccountBackWhatItPaid)
{
    // Her fund as the demo gives it, then a charge drawing on two accounts.
    db->Execute("DELETE FROM BILLING..tbCompanyPayment WHERE HospNum = 'H910001' AND RefNum <> 'C3601X'");
    const QStringList before = {platform::vb::CStr(left("1")), platform::vb::CStr(left("2")),
                                platform::vb::CStr(left("3"))};
    dialogs.OnShow<frmPDAF>([](frmPDAF &f) { ui::Click(f.cmdClose); });
    openVisit(Isabel, [&](frmOutPatient &w) {
        chargeIsabel(w, "XR006", "3");
        ui::Click(w.cmdSave);
    });
    const QString request = scalar("SELECT RequestNum FROM RADIOLOGY..tbRadiologyRequests WHERE IdNum = "
                                   "'910001OPD' AND ItemID = 'XR006' ORDER BY RequestNum DESC");
    const QString slip =
        scalar("SELECT RefNum FROM RADIOLOGY..tbRadiologyRequests WHERE RequestNum = '" + request + "'");
    ASSERT_FALSE(slip.isEmpty());
    ASSERT_GE(scalar("SELECT COUNT(DISTINCT SeqNum) FROM BILLING..tbCompanyPayment WHERE RefNum = '" + slip +
                     "' AND ItemID = 'XR006'")
                  .toInt(),
              2);
    ASSERT_NE((QStringList{platform::vb::CStr(left("1")), platform::vb::CStr(left("2")),
                           platform::vb::CStr(left("3"))}),
              before);

    // The slip cancelled in the cancellation window, as the main window
    // hands it over.
    dialogs.OnShow<frmCancellation>([&](frmCancellation &w) {
        ui::Type(w.txtReason, "Entered twice");
        dialogs.Answer("Record Successfully Cancelled.");
        ui::Click(w.cmdSave);
    });
    frmCancellation::OpenFor(request, slip, Isabel, QString());
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_EQ((QStringList{platform::vb::CStr(left("1")), platform::vb::CStr(left("2")),
                           platform::vb::CStr(left("3"))}),
              before);
}

TEST_F(FundWindows, TheCdfViewingButtonShowsTheFundOfTheDepartmentPicked)
{
    // The fund left for a department's charges: the accounts of every
    // department and its own.
    auto balanceIn = [](const QString &section) {
        return sum("SELECT SUM(AllocatedFund) FROM BILLING..tbPDAFAccount WHERE HospNum = 'H910001' AND "
                   "(RevenueID = '' OR RevenueID = '" +
                   section + "')") -
               sum("SELECT SUM(c.Amount) FROM BILLING..tbCompanyPayment c JOIN BILLING..tbPDAFAccount a ON "
                   "a.HospNum = c.HospNum AND a.SeqNum = c.SeqNum WHERE c.HospNum = 'H910001' AND "
                   "(a.RevenueID = "
                   "'' OR a.RevenueID = '" +
                   section + "')");
    };
    QStringList shown;
    dialogs.OnShow<frmPDAF>([&](frmPDAF &f) {
        shown << f.Caption() << f.txtTotalCDF->Text() << f.txtCDFBalance->Text();
        ui::Click(f.cmdClose);
    });
    openVisit(Isabel, [&](frmOutPatient &w) {
        // The user's sections on the department buttons, the current one
        // picked.
        ASSERT_TRUE(w.frdepartment->isVisibleTo(&w));
        QStringList buttons;
        int ct = 0;
        for (int i = 1; i <= 11; ++i) {
            if (!w.optDepartment(i)->isVisibleTo(&w)) continue;
            buttons << w.optDepartment(i)->Caption();
            if (w.optDepartment(i)->Tag == "CT") ct = i;
            if (w.optDepartment(i)->Tag == "XR") {
                EXPECT_TRUE(w.optDepartment(i)->Value());
            }
        }
        EXPECT_TRUE(buttons.contains("XR") && buttons.contains("CT")) << buttons.join(",").toStdString();
        ASSERT_GT(ct, 0);

        ASSERT_TRUE(w.cmdCDF->isVisibleTo(&w));
        ui::Click(w.cmdCDF);
        EXPECT_EQ(shown, (QStringList{"Viewing", "3500", platform::vb::CStr(balanceIn("XR"))}));

        // CT's button: the CT section, where the CT-only account counts too.
        shown.clear();
        ui::Click(w.optDepartment(ct));
        EXPECT_EQ(Prog.CurrentRevenueID, "CT");
        EXPECT_TRUE(w.cmdSave->isVisibleTo(&w));
        ui::Click(w.cmdCDF);
        EXPECT_EQ(shown, (QStringList{"Viewing", "4300", platform::vb::CStr(balanceIn("CT"))}));
        dialogs.Answer("Abandon current entry?", platform::vbYes);
        ui::Click(w.cmdClose);
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
}

// A fund covering the charge to the cent: Lumbosacral Spine (XR004) 650.00
// against PDAF-0001 with 649.90 left (the demo's 350.00 paid, so 999.90
// allocated) and PDAF-0002 with 0.10 left. 649.90 + 0.10 = 650.00: the save goes through
// with those two lines, and PDAF-0003 pays nothing of the exam.
TEST_F(FundWindows, AFundCoveringTheChargeToTheCentIsDrawnExactly)
{
    // What each account has paid so far, plus what it is to have left.
    for (auto [seq, leftOver] : {std::pair{"1", "649.90"}, std::pair{"2", "0.10"}})
        db->Execute(QStringLiteral("UPDATE BILLING..tbPDAFAccount SET AllocatedFund = %2 + ISNULL((SELECT "
                                   "SUM(c.Amount) FROM BILLING..tbCompanyPayment c WHERE c.HospNum = "
                                   "'H910001' AND c.SeqNum = '%1'), 0) WHERE HospNum = 'H910001' AND SeqNum "
                                   "= '%1'")
                        .arg(QLatin1String(seq), QLatin1String(leftOver)));
    ASSERT_EQ(platform::vb::CStr(left("1")), "649.9");
    ASSERT_EQ(platform::vb::CStr(left("2")), "0.1");
    dialogs.OnShow<frmPDAF>([&](frmPDAF &f) { ui::Click(f.cmdClose); });
    // The suite's first test charged her the exam today: the clerk is told.
    if (scalar("SELECT COUNT(*) FROM RADIOLOGY..tbRadiologyRequests WHERE IdNum = '910001OPD' AND ItemID = "
               "'XR004'") != "0")
        dialogs.Answer("Patient was already charged with (XR004)");
    openVisit(Isabel, [&](frmOutPatient &w) {
        chargeIsabel(w, "XR004", "1");
        ASSERT_EQ(w.grdTable->TextMatrix(1, common::OutPatientColumns().amount), "650.00");
        ui::Click(w.cmdSave);
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
    const QString slip =
        scalar("SELECT RefNum FROM RADIOLOGY..tbRadiologyRequests WHERE IdNum = '910001OPD' AND "
               "ItemID = 'XR004' ORDER BY RequestNum DESC");
    ASSERT_FALSE(slip.isEmpty()) << "the request was not saved";
    EXPECT_EQ(rows::allRows(
                  *db, "SELECT SeqNum, AccountNum, Amount FROM BILLING..tbCompanyPayment WHERE RefNum = '" +
                           slip + "' AND ItemID = 'XR004' ORDER BY SeqNum"),
              "1|PDAF-0001|649.9;2|PDAF-0002|0.1");
    EXPECT_EQ(platform::vb::CStr(left("1")), "0");
    EXPECT_EQ(platform::vb::CStr(left("2")), "0");
}

TEST_F(FundWindows, ASpentFundOffersNoSaving)
{
    // Told once the window has put its department buttons up.
    dialogs.Answer("Cannot post charges, CDF Balance is 0.00");
    openVisit(Ramon, [&](frmOutPatient &w) {
        EXPECT_FALSE(w.cmdSave->isVisibleTo(&w));
        EXPECT_FALSE(w.cmdPrint->isVisibleTo(&w));
        EXPECT_FALSE(w.cmdCDF->isVisibleTo(&w));
        dialogs.Answer("Abandon current entry?", platform::vbYes);
        ui::Click(w.cmdClose);
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
}

TEST_F(FundWindows, AFailureInTheFundsPostingsKeepsNothingOfTheSave)
{
    // The n-th statement holding the text fails.
    struct Case {
        const char *name;
        const char *statement;
        int nth;
    };
    const Case cases[] = {
        {"the registered account's balance", "sp_PDAF_GetAllocation_RegAccount", 1},
        {"the fund's account list", "sp_PDAF_GetAllocation ", 1},
        {"the second account's payment line", "sp_PARS_SaveCompanyPayment", 2},
        {"the registration's update", "SP_PDAF_UpdateOPDRegistration", 1},
    };
    // Her fund as the demo gives it: 650.00 left on the registered account,
    // so the exam takes two payment lines.
    db->Execute("DELETE FROM BILLING..tbCompanyPayment WHERE HospNum = 'H910001' AND RefNum <> 'C3601X'");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = counts(Isabel);
        const double paidBefore =
            sum("SELECT FundPaid FROM BILLING..tbParsCompany WHERE IDNum = '910001OPD'");
        openVisit(Isabel, [&](frmOutPatient &w) {
            chargeIsabel(w, "XR002", "3");
            int seen = 0;
            db->SetStatementHook([&](const QString &sql) {
                if (sql.contains(QLatin1String(c.statement)) && ++seen == c.nth)
                    throw platform::DbError(50000, QStringLiteral("The fund server is busy."));
            });
            dialogs.Answer("Nothing was saved");
            ui::Click(w.cmdSave);
            db->SetStatementHook({});
            const QString told = dialogs.Messages().empty() ? QString() : dialogs.Messages().back().text;
            EXPECT_TRUE(told.contains("fund allocation")) << told.toStdString();
            EXPECT_TRUE(told.contains("The fund server is busy.")) << told.toStdString();
            dialogs.Answer("Abandon current entry?", platform::vbYes);
            ui::Click(w.cmdClose);
        });
        EXPECT_EQ(dialogs.Pending(), 0u);
        EXPECT_FALSE(frmPDAF::Default().IsLoaded());
        EXPECT_EQ(counts(Isabel), before);
        EXPECT_EQ(sum("SELECT FundPaid FROM BILLING..tbParsCompany WHERE IDNum = '910001OPD'"), paidBefore);
    }
}

TEST_F(FundWindows, TheFundWindowOfARegistrationWithoutFundShowsNoughtsAndAFailedReadIsTold)
{
    QStringList shown;
    dialogs.OnShow<frmPDAF>([&](frmPDAF &f) {
        shown << f.txtHospBill->Text() << f.txtTotalCDF->Text() << f.txtCDFBalance->Text()
              << f.txtNetHospBill->Text();
        ui::Click(f.cmdClose);
    });
    cashier::OpenFundDetails("H000001", "000001OPD", {});
    EXPECT_EQ(shown, (QStringList{"0", "0", "0", "0"}));

    rows::FailAtStatement fail(*db, "sp_PDAF_GetBalance");
    dialogs.Answer("The fund details could not be read");
    cashier::OpenFundDetails("H910001", Isabel, {});
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_FALSE(frmPDAF::Default().IsLoaded());
}

TEST_F(FundWindows, TheInPatientsCdfWindowShowsTheFiguresItIsGiven)
{
    QStringList shown;
    auto read = [&](frmCdfViewing &f) {
        shown = {f.Caption(),           f.lblHospBill->Caption(), f.txtHospBill->Text(),
                 f.txtTotalCDF->Text(), f.txtCDFBalance->Text(),  f.txtNetHospBill->Text()};
        ui::Click(f.cmdClose);
    };
    // From the in-patient window's "&CDF": nothing set.
    dialogs.OnShow<frmCdfViewing>(read);
    openAdmission("100025", [&](frmInPatient &w) {
        ui::Click(w.cmdCDF);
        dialogs.Answer("Abandon current entry?", platform::vbYes);
        ui::Click(w.cmdClose);
    });
    EXPECT_EQ(shown, (QStringList{"CDF", "Hospital Bill :", "0.00", "0.00", "0.00", "0.00"}));

    frmCdfViewing &w = frmCdfViewing::Default();
    w.HospBill = 1500;
    w.TotalCDF = 1234567.891;
    w.CDFBalance = 1234.5;
    w.NetHospBill = -25;
    w.PaidCDF = 999; // kept, never shown
    dialogs.OnShow<frmCdfViewing>(read);
    cashier::OpenFundViewing();
    EXPECT_EQ(shown,
              (QStringList{"CDF", "Hospital Bill :", "1,500.00", "1,234,567.89", "1,234.50", "(25.00)"}));
    w.HospBill = w.TotalCDF = w.CDFBalance = w.NetHospBill = w.PaidCDF = 0;
}

} // namespace
