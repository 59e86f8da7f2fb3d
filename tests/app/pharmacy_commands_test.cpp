// The main window's pharmacy and supply commands open their request
// windows on the demo department, and a medicine requested there reaches
// the nursing log book.
#include "startup_fixture.h"

#include "unitrequests/frmmedentry.h"

#include "support/ui.h"

// The first opening enters a whole medicine line and looks for it in the log book; the other three
// only prove that the commands open their windows, and leave with Esc.
TEST_F(StartupTest, ThePharmacyAndSupplyCommandsOpenTheirWindows)
{
    logInAs(QStringLiteral("1001"), QStringLiteral("admin"));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    const QString saved =
        "SELECT COUNT(*) FROM STATION..tbNurseLogbook WHERE Idnum = '100015' AND ItemID = '20101' "
        "AND Quantity = '3' AND ItemRemarks = 'PRN'";
    // Counted beforehand, so the check holds even if the demo already has such a line.
    const long before = count(saved);
    dialogs.OnShow<frmPHEntry>([](frmPHEntry &w) {
        ui::Type(w.txtPname, "100015");
        ui::Press(w.txtPname, platform::vbKeyReturn);
        ASSERT_EQ(w.txtIDNum->Text(), "100015");
        // One entry box takes the steps in turn. The empty step is Enter alone, accepting what the
        // window offers; the quantity 3 is never typed.
        for (const char *typed : {"20101", "TID", "", "PRN"}) {
            if (*typed) {
                w.txtEntry->SetText(QString());
                ui::Type(w.txtEntry, QString::fromLatin1(typed));
            }
            ui::Press(w.txtEntry, platform::vbKeyReturn);
        }
        ui::Click(w.cmdMedOption(0));
    });
    ui::Click(main.btnPHRequest);
    EXPECT_EQ(count(saved), before + 1);

    dialogs.OnShow<frmCSEntry>([](frmCSEntry &w) { ui::Press(w.txtPname, platform::vbKeyEscape); });
    ui::Click(main.btnCSRequest);
    dialogs.OnShow<frmPHEntry>([](frmPHEntry &w) { ui::Press(w.txtPname, platform::vbKeyEscape); });
    ui::Click(main.mnuPharmacyRequest);
    dialogs.OnShow<frmCSEntry>([](frmCSEntry &w) { ui::Press(w.txtPname, platform::vbKeyEscape); });
    ui::Click(main.mnuCSRRequest);
    // Two PH and two CS windows, from the buttons and the menu items.
    EXPECT_EQ(dialogs.ShownModal().filter("Entry").size(), 4);
    EXPECT_EQ(dialogs.Pending(), 0u);
}
