// The two consignment lists as a user adds to them: an item code and its
// description or supplier typed, ADD ITEM, and the list and the table read
// back; the codes each list refuses.
#include "support/program_fixture.h"
#include "support/saving_rows.h"

#include "app/hooks.h"
#include "common/state.h"
#include "components/logindialog.h"
#include "reports/viewer_hooks.h"
#include "setup/consign_window.h"

using common::Prog;

namespace {

class ConsignWindows : public ProgramTest {
protected:
    ConsignWindows()
    {
        exec("INSERT INTO INVENTORY..tbinvmaster (ItemID, ItemName) VALUES ('100201', 'Contrast medium 50 "
             "mL'), "
             "('100203', 'Syringe 10 mL')");
    }
    template <class W> void open(std::function<void(W &)> user)
    {
        dialogs.OnShow<W>(user);
        W::Default().Show(platform::vbModal);
    }
    static void add(frmConsignBase &w, const QString &code, const QString &second)
    {
        w.Text1->SetText(QString());
        ui::Type(w.Text1, code);
        w.Text2->SetText(QString());
        ui::Type(w.Text2, second);
        ui::Click(w.cmdSave);
    }
    static QString grid(frmConsignBase &w)
    {
        QStringList rows;
        for (int r = 1; r < w.grdDetails->Rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < w.grdDetails->Cols(); ++c)
                cells << w.grdDetails->TextMatrix(r, c);
            rows << cells.join('|');
        }
        return rows.join(';');
    }
};

} // namespace

TEST_F(ConsignWindows, TheGeneralListTakesAnItemWithItsDescription)
{
    open<frmInvConsign>([&](frmInvConsign &w) {
        EXPECT_EQ(w.Caption(), "Inventory Add Consignment");
        EXPECT_EQ(w.lblSecond->Caption(), "Description:");
        EXPECT_EQ(grid(w), "");
        // The code is stored without its blanks; the boxes keep the values.
        dialogs.Answer("Data Successfully Added.");
        add(w, "  100201 ", " Contrast on consignment ");
        EXPECT_EQ(grid(w), "100201|Contrast on consignment");
        EXPECT_EQ(w.Text1->Text(), "  100201 ");
        // Pressing again is refused, as is the code typed without blanks.
        dialogs.Answer("Format Already Exist.");
        ui::Click(w.cmdSave);
        EXPECT_EQ(dialogs.Messages().back().title, "MESSAGE");
        dialogs.Answer("Format Already Exist.");
        add(w, "100201", "Another");
        // An empty description is stored empty; an apostrophe as typed.
        dialogs.Answer("Data Successfully Added.");
        add(w, "100203", "");
        dialogs.Answer("Data Successfully Added.");
        add(w, "O'RING", "Seal");
        w.Unload();
    });
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbInvConsignList"), "3");
    EXPECT_EQ(scalar("SELECT Description + '#' FROM RADIOLOGY..tbInvConsignList WHERE ItemCode = '100201'"),
              "Contrast on consignment#");
    EXPECT_EQ(scalar("SELECT Description + '#' FROM RADIOLOGY..tbInvConsignList WHERE ItemCode = '100203'"),
              "#");
    EXPECT_EQ(scalar("SELECT Description FROM RADIOLOGY..tbInvConsignList WHERE ItemCode = 'O''RING'"),
              "Seal");
}

TEST_F(ConsignWindows, TheCathLabListTakesAnItemWithItsSupplier)
{
    open<frmCathLabCon>([&](frmCathLabCon &w) {
        EXPECT_EQ(w.Caption(), "Add Consignment Items");
        EXPECT_EQ(w.lblSecond->Caption(), "Supplier:");
        dialogs.Answer("Data Successfully Added.");
        add(w, "100201", "medisupply inc.");
        EXPECT_EQ(grid(w), "100201|MEDISUPPLY INC.|Contrast medium 50 mL");
        // Both boxes are emptied for the next item.
        EXPECT_EQ(w.Text1->Text() + w.Text2->Text(), "");
        // A code the inventory does not know has no name.
        dialogs.Answer("Data Successfully Added.");
        add(w, "CL9001", "cardioline");
        EXPECT_EQ(grid(w), "100201|MEDISUPPLY INC.|Contrast medium 50 mL;CL9001|CARDIOLINE|");
        dialogs.Answer("Format Already Exist.");
        add(w, " 100201", "other");
        w.Unload();
    });
    EXPECT_EQ(
        scalar("SELECT Supplier + '|' + Userid FROM RADIOLOGY..tbInvCathLabConsignList WHERE ItemCode = "
               "'100201'"),
        "MEDISUPPLY INC.|E001");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbInvCathLabConsignList"), "2");
}

TEST_F(ConsignWindows, RefusedAddsStoreNothing)
{
    open<frmCathLabCon>([&](frmCathLabCon &w) {
        // A blank code is ignored without a word.
        add(w, "   ", "SUPPLIER");
        EXPECT_TRUE(dialogs.Messages().empty());

        // The administrator's log-in refused: nothing added, no further word.
        Prog.SetupLoginID = true;
        dialogs.OnShow<KESTRA_User::frmUserLogin>(
            [](KESTRA_User::frmUserLogin &login) { ui::Click(login.cmdCancel); });
        dialogs.Answer("Access denied!");
        add(w, "100203", "SUPPLIER");
        Prog.SetupLoginID = false;

        // A database failure is told with its description; the window stays.
        {
            rows::FailAtStatement failing(*db, QStringLiteral("Insert into"));
            dialogs.Answer("");
            add(w, "100203", "SUPPLIER");
        }
        EXPECT_EQ(dialogs.Messages().back().icon, platform::MsgIcon::Critical);
        EXPECT_TRUE(w.IsLoaded());
        EXPECT_EQ(grid(w), "");
        w.Unload();
    });
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RADIOLOGY..tbInvCathLabConsignList"), "0");
}

TEST_F(ConsignWindows, TheReportViewersAddConsignmentOpensTheCathLabList)
{
    app::InstallProgramHooks();
    bool opened = false;
    dialogs.OnShow<frmCathLabCon>([&](frmCathLabCon &w) {
        opened = true;
        w.Unload();
    });
    reports::Hooks().addConsignment();
    EXPECT_TRUE(opened);
}
