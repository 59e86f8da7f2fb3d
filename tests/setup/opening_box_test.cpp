// The box a set-up window opens on is entered as a box the user tabs to:
// the rights editor shows its shortcut line and the user logs' search box
// turns yellow with SEARCH ready, before anything is clicked.
#include "support/demo_suite.h"
#include "support/dialog_script.h"
#include "support/program_fixture.h"
#include "support/ui.h"

#include "common/section_setup.h"
#include "common/sections.h"
#include "common/state.h"
#include "platform/services/services.h"
#include "setup/frmuserlogs.h"
#include "setup/frmuserrights.h"

#include <QApplication>

using common::Prog;

namespace {

// Opens the rights editor and the user logs modally and checks that the first box already has the
// focus, and the look that comes with it, before the test sends a key or a click. The checks run
// in a handler while Show is waiting, and the handler unloads the window so that Show returns. The
// rights editor runs on a few rows inserted here, the user logs on the demo suite's data with a
// stopped clock.
class RightsOpening : public ProgramTest {
protected:
    RightsOpening()
    {
        Prog.CurrentSectionID = "XR";
        Prog.CurrentSectionForm = "XRAY";
        Prog.CurrentEmployeeCode = "E001";
        exec("INSERT INTO RADIOLOGY..tbRadioSection (RadioSectionID, RadioSection, departmentID, Status) "
             "VALUES ('XR', 'General Radiology', 'IMG', 'A')");
        exec("INSERT INTO RADIOLOGY..tbRadiology_UserLogin (logsequence, EmployeeID, Remarks) VALUES "
             "(1, 'E001', '')");
    }
};

TEST_F(RightsOpening, TheEmployeeBoxOpensYellowWithTheShortcutLine)
{
    dialogs.OnShow<frmUserRights>([](frmUserRights &w) {
        // Compares with the widget that receives the box's keys, which need not be the box object
        // itself.
        EXPECT_EQ(QApplication::focusWidget(), ui::KeyTarget(w.txtEmployeeID));
        EXPECT_TRUE(w.Label5->isVisible());
        EXPECT_EQ(w.Label5->Caption(), "F12 - Add Rights  |   F2 - Setup  |   F10 - Build Form Formats   |  "
                                       "F3 - Register Finger Print");
        EXPECT_EQ(w.txtEmployeeID->BackColor(), platform::RGB(255, 255, 192));
        w.Unload();
    });
    frmUserRights::Default().Show(platform::vbModal);
}

class LogsOpening : public DemoSuite {
protected:
    void SetUp() override
    {
        DemoSuite::SetUp();
        const QDate day = madeAt.date();
        // The clock stands still at noon on the day of madeAt, so the result does not depend on
        // when the test runs. The day is captured by value because the function is still called
        // after SetUp has returned.
        platform::SetClock([day] { return QDateTime(day, QTime(12, 0)); });
        Prog.CurrentEmployeeCode = QStringLiteral("1001");
        ModFunc::LoadUserSections(true);
        StoredProcs::SelectSection(QStringLiteral("XR"));
        StoredProcs::LoadSectionSetup(QStringLiteral("XR"));
    }
    ScriptedDialogs dialogs;
};

TEST_F(LogsOpening, TheSearchBoxOpensYellowWithSearchReady)
{
    dialogs.OnShow<frmUserLogs>([](frmUserLogs &w) {
        EXPECT_EQ(QApplication::focusWidget(), ui::KeyTarget(w.txtSearch));
        // The same light yellow as in the rights editor: blue is the high byte, so RGB(255, 255,
        // 192) is 0xC0FFFF.
        EXPECT_EQ(w.txtSearch->BackColor(), 0xC0FFFF);
        // The button is ready although nothing has been typed; the focus alone is enough.
        EXPECT_TRUE(w.cmdSearch->Enabled());
        w.Unload();
    });
    frmUserLogs::Default().Show(platform::vbModal);
}

} // namespace
