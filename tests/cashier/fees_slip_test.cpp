// The charge-slip look-ups as the cashier meets them on the demo department:
// "Slip &Verification" (the server's lines of a slip) and "Doctor PF" (the
// doctors' fees of a slip). Slip C940101 of admission 940001 holds a chest
// X-ray and two doctors' fees; C940102 of 940002OPD a CT and one fee.
#include "fees_fixture.h"

#include "cashier/frmdoctorpf.h"
#include "cashier/frmverifyslip.h"
#include "common/section_setup.h"
#include "common/sections.h"
#include "common/state.h"
#include "common/stockcard.h"
#include "lookups/frmsearchrequest.h"
#include "platform/forms/keys.h"
#include "unitrequests/frmcancellation.h"

namespace {

class SlipLookUpTest : public CashFeesTest {
protected:
    void openVerify(const std::function<void(frmVerifySlip &)> &user)
    {
        frmMain &main = start();
        bool shown = false;
        dialogs.OnShow<frmVerifySlip>([&](frmVerifySlip &w) {
            shown = true;
            user(w);
            if (w.IsLoaded()) ui::Click(w.cmdClose);
        });
        ui::Click(main.cmdSlip);
        EXPECT_TRUE(shown);
    }
    static void lookUp(frmVerifySlip &w, const QString &slip)
    {
        w.txtRefNum->SetText(QString());
        ui::Type(w.txtRefNum, slip);
        ui::Press(w.txtRefNum, platform::vbKeyReturn);
    }
    // The grid's data rows, each as its cells 1 to 6 joined by "|".
    static QStringList rowsOf(platform::FlexGrid *grid, int firstCol = 1)
    {
        QStringList rows;
        for (int r = grid->FixedRows(); r < grid->Rows(); ++r) {
            QStringList cells;
            for (int c = firstCol; c < grid->Cols(); ++c)
                cells << grid->TextMatrix(r, c);
            if (!cells.join(QString()).trimmed().isEmpty()) rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
};

TEST_F(SlipLookUpTest, ASlipNumberShowsItsLinesAndAnotherReplacesThem)
{
    openVerify([&](frmVerifySlip &w) {
        EXPECT_TRUE(rowsOf(w.grdSlip).isEmpty());
        lookUp(w, "C940101");
        EXPECT_EQ(w.grdSlip->TextMatrix(0, 1), "ADM #.");
        EXPECT_EQ(w.grdSlip->TextMatrix(0, 6), "ENCODER");
        const QStringList lines = rowsOf(w.grdSlip);
        ASSERT_EQ(lines.size(), 3) << lines.join("\n").toStdString();
        EXPECT_TRUE(lines[0].startsWith("940001|XR001|Chest PA|1|385")) << lines[0].toStdString();
        EXPECT_TRUE(lines[1].startsWith("940001|D001|PROFESSIONAL FEE - Maria Santos|1|500"));
        EXPECT_TRUE(lines[0].endsWith("|Dela Cruz")) << lines[0].toStdString();
        EXPECT_TRUE(w.cmdSearch->Enabled());

        // The second look-up shows only the second slip.
        lookUp(w, "C940102");
        const QStringList second = rowsOf(w.grdSlip);
        ASSERT_EQ(second.size(), 2) << second.join("\n").toStdString();
        EXPECT_TRUE(second[0].startsWith("940002OPD|CT001|CT Brain Plain|1|4500"));

        ui::Click(w.cmdReset);
        EXPECT_TRUE(rowsOf(w.grdSlip).isEmpty());
        EXPECT_TRUE(w.txtRefNum->Text().isEmpty());
        EXPECT_TRUE(w.txtRefNum->hasFocus());
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
}

TEST_F(SlipLookUpTest, AnUnknownOrEmptyNumberListsNothing)
{
    openVerify([&](frmVerifySlip &w) {
        // Empty: "..." only moves the focus, Enter does nothing; no query.
        ui::Click(w.cmdSearch);
        ui::Press(w.txtRefNum, platform::vbKeyReturn);
        EXPECT_TRUE(w.txtRefNum->hasFocus());

        lookUp(w, "C940101");
        ASSERT_FALSE(rowsOf(w.grdSlip).isEmpty());
        for (const QString &unknown : {QStringLiteral("NOSUCH1"), QStringLiteral("O'BRIEN')--")}) {
            SCOPED_TRACE(unknown.toStdString());
            dialogs.Answer("Charge Slip # " + unknown + " does not exists.");
            lookUp(w, unknown);
            EXPECT_TRUE(rowsOf(w.grdSlip).isEmpty());
            EXPECT_EQ(dialogs.Messages().back().icon, platform::MsgIcon::Exclamation);
        }
    });
    EXPECT_EQ(dialogs.Messages().size(), 2u);
    EXPECT_EQ(dialogs.Pending(), 0u);
}

TEST_F(SlipLookUpTest, ADepartmentOptionChangesOnlyTheCurrentSection)
{
    openVerify([&](frmVerifySlip &w) {
        ASSERT_TRUE(common::Prog.SetupUnifiedSections);
        int xr = 0;
        for (int i = 1; i <= frmVerifySlip::LastDepartment; ++i)
            if (w.optDepartment(i)->Visible() && w.optDepartment(i)->Caption() == "XR") xr = i;
        ASSERT_GT(xr, 0);
        EXPECT_EQ(common::Prog.CurrentRevenueID, "CT");
        ui::Click(w.optDepartment(xr));
        EXPECT_EQ(common::Prog.CurrentRevenueID, "XR");
        // The slip alone chooses the lines: a CT slip is found from X-ray.
        lookUp(w, "C940102");
        EXPECT_EQ(rowsOf(w.grdSlip).size(), 2);
    });
}

// Maricel Cruz's X-ray slip C3101X (admission 100015: a chest PA 385.00, an
// abdomen 450.00, Dr. Garcia's fee 500.00) cancelled as a whole from the
// cancellation window; the cashier then looks the slip up. Each charge is
// followed by its credit line, marked, so the slip nets to 0.00; the charges
// were encoded by Dela Cruz (2001), the cancellation by Navarro (1001).
TEST_F(SlipLookUpTest, ACancelledSlipShowsItsCreditLinesWithTheCharges)
{
    frmMain &main = start();
    // The drug component's stock cards, which take the slip's supplies back.
    common::SetStockCardPoster(std::make_shared<common::DatabaseStockCardPoster>());
    StoredProcs::SelectSection("XR");
    StoredProcs::LoadSectionSetup("XR");
    ASSERT_TRUE(common::Prog.SetupCancelRequestBy);
    dialogs.OnShow<frmSearchRequest>([](frmSearchRequest &w) {
        ui::Choose(w.cmbSearch, "ChargeSlip #");
        ui::Type(w.txtSearch, "C3101X");
        ui::Press(w.txtSearch, platform::vbKeyReturn);
        ASSERT_GT(w.grdTable->Rows(), 1);
        ui::ClickCell(w.grdTable, 1, frmSearchRequest::ColSlip);
        ui::Click(w.cmdSelect);
    });
    dialogs.OnShow<frmCancellation>([&](frmCancellation &w) {
        ui::Type(w.txtReason, "Requested for the wrong patient");
        dialogs.Answer("Record Successfully Cancelled.");
        ui::Click(w.cmdSave);
    });
    ui::Click(main.btnCancellation);
    ASSERT_EQ(scalar("SELECT SUM(Amount) FROM BILLING..tbBillDailyBill WHERE RefNum = 'C3101X'"), "0");
    const QString encoder = scalar("SELECT LastName FROM PASSWORD..tbPasswordMain WHERE EmployeeID = '2001'");
    const QString canceller =
        scalar("SELECT LastName FROM PASSWORD..tbPasswordMain WHERE EmployeeID = '1001'");

    openVerify([&](frmVerifySlip &w) {
        lookUp(w, "C3101X");
        EXPECT_EQ(rowsOf(w.grdSlip),
                  (QStringList{"100015|XR001|Chest PA|1|385|Dela Cruz",
                               "100015|XR008|Abdomen Supine/Upright|1|450|Dela Cruz",
                               "100015|D004|PROFESSIONAL FEE - Elena Garcia|1|500|Dela Cruz",
                               "100015|XR001|CANCELLED: Chest PA|-1|-385|Navarro",
                               "100015|XR008|CANCELLED: Abdomen Supine/Upright|-1|-450|Navarro",
                               "100015|D004|CANCELLED: PROFESSIONAL FEE - Elena Garcia|-1|-500|Navarro"}))
            << rowsOf(w.grdSlip).join("\n").toStdString();
    });
    EXPECT_EQ(dialogs.Pending(), 0u);
}

class DoctorFeeTest : public CashFeesTest {
protected:
    void openDoctorPF(const std::function<void(frmDoctorPF &)> &user)
    {
        frmMain &main = start();
        ASSERT_TRUE(main.DoctorPF->Visible()) << "numbered setting 39 is off in the demo";
        bool shown = false;
        dialogs.OnShow<frmDoctorPF>([&](frmDoctorPF &w) {
            shown = true;
            user(w);
            if (w.IsLoaded()) w.Unload(); // its close box
        });
        ui::Click(main.DoctorPF);
        EXPECT_TRUE(shown);
    }
    static void find(frmDoctorPF &w, const QString &slip)
    {
        w.txtChargeSlip->SetText(QString());
        ui::Type(w.txtChargeSlip, slip);
        ui::Click(w.cmdFind);
    }
};

TEST_F(DoctorFeeTest, TheFeesOfASlipAreListedAndReplacedByTheNext)
{
    openDoctorPF([&](frmDoctorPF &w) {
        EXPECT_EQ(w.Caption(), "Doctor Professional Fee");
        EXPECT_EQ(w.lblLabel->Caption(), "Chargslip Number:");
        // No slip: no query, no message, the grid as it was.
        ui::Click(w.cmdFind);

        find(w, "C940101");
        platform::FlexGrid &grid = *w.grdDetails;
        ASSERT_EQ(grid.Rows(), 3);
        EXPECT_EQ(grid.TextMatrix(0, 1), "DoctorName");
        EXPECT_EQ(grid.TextMatrix(1, 1), "Maria Santos");
        EXPECT_EQ(grid.TextMatrix(2, 1), "Elena Garcia");
        EXPECT_EQ(grid.TextMatrix(1, 8), "MAGSAYSAY, LORNA REYES");
        EXPECT_NEAR(grid.ColWidth(5), 3500, 15); // whole pixels
        EXPECT_NEAR(grid.ColWidth(6), 0, 15);
        EXPECT_NEAR(grid.ColWidth(11), 0, 15);

        // An assessed slip's fee comes from the cash assessment; Enter
        // finds as the button does.
        w.txtChargeSlip->SetText(QString());
        ui::Type(w.txtChargeSlip, "XR9401");
        ui::Press(w.txtChargeSlip, platform::vbKeyReturn);
        ASSERT_EQ(grid.Rows(), 2);
        EXPECT_EQ(grid.TextMatrix(1, 1), "Elena Garcia");
        EXPECT_EQ(grid.TextMatrix(1, 9).toDouble(), 500);

        // A slip without doctors' fees empties the grid, silently.
        find(w, "C3102X'");
        EXPECT_TRUE(grid.TextMatrix(1, 1).isEmpty());
        EXPECT_LE(grid.Rows(), 2);
    });
    EXPECT_TRUE(dialogs.Messages().empty());
}

} // namespace
