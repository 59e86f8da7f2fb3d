// The main window's request cancellation on the demo department: the pick
// list, then the cancellation window on the picked request's slip.
#include "startup_fixture.h"

#include "app/placeholders.h"
#include "common/section_setup.h"
#include "common/sections.h"
#include "lookups/frmsearchrequest.h"
#include "platform/forms/keys.h"
#include "unitrequests/frmcancellation.h"

#include "support/ui.h"

namespace {

class CancelMainWindowTest : public StartupTest {};

TEST_F(CancelMainWindowTest, RequestCancellationOpensTheWindowOnThePickedSlip)
{
    logInAs(QStringLiteral("1001"), QStringLiteral("admin"));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    // The X-ray section, as its section button makes it current.
    StoredProcs::SelectSection("XR");
    StoredProcs::LoadSectionSetup("XR");
    dialogs.OnShow<frmSearchRequest>([](frmSearchRequest &w) {
        ui::Choose(w.cmbSearch, "ChargeSlip #");
        ui::Type(w.txtSearch, "C3102X");
        ui::Press(w.txtSearch, platform::vbKeyReturn);
        ASSERT_GT(w.grdTable->Rows(), 1);
        ui::ClickCell(w.grdTable, 1, frmSearchRequest::ColSlip);
        ui::Click(w.cmdSelect);
    });
    bool shown = false;
    dialogs.OnShow<frmCancellation>([&](frmCancellation &w) {
        shown = true;
        EXPECT_EQ(w.txtCSlip->Text(), "C3102X");
        EXPECT_EQ(w.txtSname->Text(), "Uy");
        EXPECT_TRUE(w.cmdSave->Enabled());
        dialogs.Answer("Abandon current entry?", platform::vbYes);
        ui::Click(w.cmdClose);
    });
    main.btnCancellation->Click();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(dialogs.MessageTexts().contains(app::NotAvailableText));
    EXPECT_TRUE(common::Prog.CancelRefNum.isEmpty());
    EXPECT_EQ(dialogs.Pending(), 0u);
}

} // namespace
