// The default radiologist of a section that has none, set at two
// workstations at the same moment on the department server: the clerk's
// window found no row and is about to add one when another workstation's
// whole save adds it first. The table keeps one row a section, so the
// server refuses the clerk's; the clerk reads the window's framing and the
// refusal in words (never the server's text naming its key), nothing of his
// save is kept (neither the row nor its audit row), and the window stays
// open for him to look again.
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

TEST_F(DefaultRadiologistSavedAtOnce, TheClerkIsToldInWordsAndNothingOfHisSaveIsKept)
{
    bool met = false;
    bool stillOpen = false;
    dialogs.OnShow<frmDefaultRadio>([&](frmDefaultRadio &w) {
        EXPECT_EQ(w.txtCode->Text(), "");
        ui::Focus(w.txtSname);
        ui::Type(w.txtSname, "o'neil");
        ui::Press(w.txtSname, platform::vbKeyReturn);
        ui::Flush();
        ASSERT_EQ(w.txtCode->Text(), "D003");
        dialogs.Answer("");
        // The window found no row of the section (its update changed none)
        // and is about to add one when the other workstation's save runs.
        met = pgtest::RunBetween(
            *department, QStringLiteral("UPDATE RADIOLOGY..tbRadDefaultRadiologist"),
            [&] { otherSetsTheDefault(); }, [&] { ui::Click(w.cmdOk); });
        stillOpen = w.IsLoaded();
        ui::Click(w.cmdClose);
    });
    frmDefaultRadio::Default().Show(platform::vbModal);

    ASSERT_TRUE(met) << "the other workstation's save never ran between the window's update and its insert";
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].text,
              "The default radiologist was not saved: Another workstation has stored the same entry at the "
              "same moment, and it is kept only once: nothing of this save was kept. Please look it up "
              "again.");
    EXPECT_TRUE(stillOpen);
    // The other workstation's row stands alone, with its one audit row.
    EXPECT_EQ(rows::allRows(*department,
                            "SELECT Code, LastName FROM RADIOLOGY..tbRadDefaultRadiologist WHERE "
                            "RevenueID = 'XR'"),
              "D001|Santos");
    EXPECT_EQ(rows::allRows(*department, "SELECT EmployeeID FROM BUILD_FILE..tbUserLog WHERE Activity = "
                                         "'SAVE DEFAULT RADIOLOGIST'"),
              "2002");
    // The program's texts still name no default of the clerk's.
    EXPECT_NE(Prog.DefaultRadiologistCode, "D003");
}

} // namespace
