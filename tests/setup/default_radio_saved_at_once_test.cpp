// The default radiologist of a section that has none, set at two
// workstations at the same moment on the department server, each to another
// doctor: the clerk's window found no row and is about to add one when
// another workstation's whole save adds it first. The table keeps one row a
// section; the clerk's save then changes the row the other made, as it
// changes any row found, and the later save stands, as it stands over any
// earlier one: the clerk's doctor is stored, both audit rows are written,
// and the window closes as after every save, with no message. (It used to
// be refused as "the same entry", though the doctors differed.)
#include "support/two_workstations.h"

#include "common/state.h"
#include "components/program.h"
#include "lookups/codesearch_component.h"
#include "setup/frmdefaultradio.h"
#include "setup/statements.h"

#include "support/dialog_script.h"
#include "support/meanwhile.h"
#include "support/request_rows.h"
#include "support/ui.h"

#include <gtest/gtest.h>

using common::Prog;

namespace {

class DefaultRadiologistSavedAtOnce : public TwoWorkstationsSuite {
protected:
    DefaultRadiologistSavedAtOnce() : TwoWorkstationsSuite(QStringLiteral("2001")) {}
    void SetUp() override
    {
        TwoWorkstationsSuite::SetUp();
        Prog.CurrentEmployeeCode = QStringLiteral("2001");
        Prog.CurrentRevenueID = QStringLiteral("XR");
        Prog.CurrentSectionForm = QStringLiteral("XRAY");
        components::Program.CodeSearch = std::make_shared<Sollen::clsCodeSearch>();
        common::Run(QStringLiteral("DELETE FROM RADIOLOGY..tbRadDefaultRadiologist WHERE RevenueID = 'XR'"));
    }

    // The other workstation's whole save, as its window sends it.
    void otherSetsTheDefault()
    {
        platform::Transaction save(*other);
        long changed = 0;
        other->Execute(setup::sql::UpdateDefaultRadiologist(QStringLiteral("XR"), QStringLiteral("D001"),
                                                            QStringLiteral("Santos"), QStringLiteral("Maria"),
                                                            QStringLiteral("Lopez")),
                       &changed);
        if (changed == 0)
            other->Execute(setup::sql::InsertDefaultRadiologist(
                QStringLiteral("XR"), QStringLiteral("D001"), QStringLiteral("Santos"),
                QStringLiteral("Maria"), QStringLiteral("Lopez")));
        other->Execute(setup::sql::LogUserUpdate(QStringLiteral("2002"), QStringLiteral("XRAY"),
                                                 QStringLiteral("SAVE DEFAULT RADIOLOGIST")));
        save.Commit();
    }

    ScriptedDialogs dialogs;
};

TEST_F(DefaultRadiologistSavedAtOnce, TheLaterOfTwoFirstSavesStandsAndNeitherIsRefused)
{
    bool met = false;
    bool stillOpen = true;
    dialogs.OnShow<frmDefaultRadio>([&](frmDefaultRadio &w) {
        EXPECT_EQ(w.txtCode->Text(), "");
        ui::Focus(w.txtSname);
        ui::Type(w.txtSname, "o'neil");
        ui::Press(w.txtSname, platform::vbKeyReturn);
        ui::Flush();
        ASSERT_EQ(w.txtCode->Text(), "D003");
        // The window found no row of the section (its update changed none)
        // and is about to add one when the other workstation's save runs.
        met = pgtest::RunBetween(
            *department, QStringLiteral("UPDATE RADIOLOGY..tbRadDefaultRadiologist"),
            [&] { otherSetsTheDefault(); }, [&] { ui::Click(w.cmdOk); });
        stillOpen = w.IsLoaded();
        if (stillOpen) ui::Click(w.cmdClose);
    });
    frmDefaultRadio::Default().Show(platform::vbModal);

    ASSERT_TRUE(met) << "the other workstation's save never ran between the window's update and its insert";
    EXPECT_EQ(dialogs.Messages().size(), 0u);
    EXPECT_FALSE(stillOpen);
    // The clerk's doctor, saved after the other's, with both audit rows.
    EXPECT_EQ(rows::allRows(*department,
                            "SELECT Code FROM RADIOLOGY..tbRadDefaultRadiologist WHERE RevenueID = 'XR'"),
              "D003");
    EXPECT_EQ(rows::allRows(*department, "SELECT EmployeeID FROM BUILD_FILE..tbUserLog WHERE Activity = "
                                         "'SAVE DEFAULT RADIOLOGIST' ORDER BY EmployeeID"),
              "2001;2002");
    EXPECT_EQ(Prog.DefaultRadiologistCode, "D003");
}

} // namespace
