// The walk-in master file on the demo department, as the main window's
// "&Walk-in Master File" opens it.
#include "startup_fixture.h"

#include "assessment/frmwalkinupdate.h"
#include "platform/forms/keys.h"
#include "support/ui.h"

namespace {

class WalkInDemoTest : public StartupTest {};

TEST_F(WalkInDemoTest, WalkInMasterFileListsTheDemoWalkInPatients)
{
    logInAs(QStringLiteral("1001"), QStringLiteral("admin"));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    bool shown = false;
    dialogs.OnShow<frmWalkInUpdate>([&](frmWalkInUpdate &w) {
        shown = true;
        EXPECT_EQ(w.Caption(), "Walk-In Master File");
        ui::Press(w.txtSearch, platform::vbKeyReturn); // every walk-in patient
        QStringList numbers;
        for (int r = 1; r < w.grdTable->Rows(); ++r)
            numbers << w.grdTable->TextMatrix(r, 1);
        EXPECT_EQ(numbers, (QStringList{"T101", "T105", "T102", "T103", "T104"}));
        ui::Click(w.cmdClose);
    });
    main.cmdWalkInUpdate->Click();
    EXPECT_TRUE(shown);
    EXPECT_EQ(dialogs.Pending(), 0u);
}

} // namespace
