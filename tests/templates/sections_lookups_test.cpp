// The section buttons of the template editor and the look-ups of its header
// fields.
#include "template_fixture.h"

#include "components/program.h"
#include "lookups/codesearch_component.h"
#include "platform/forms/keys.h"

namespace {

// Checks how the editor follows the current section and how codes typed in its header fields are
// turned into names. Clicking a section button changes the shared common::Prog state, and the
// list, title and fields must follow it. The look-up tests type a code, press Enter and read the
// name box beside it; they also require that no message was shown.
TEST_F(TemplateEditorTest, TheSectionButtonsSwitchTheListAndTheTitle)
{
    common::Prog.SetupUnifiedSections = true;
    edit([&](frmInterpretBuild &w) {
        int ct = 0;
        // The button is found by its caption, so its position may change. If none matches, ct
        // stays 0 and the assertion leaves the lambda before a button is clicked.
        for (int i = 1; i <= 11; ++i)
            if (w.optDepartment(i)->Caption() == "CT") ct = i;
        ASSERT_GT(ct, 0);
        EXPECT_FALSE(w.optDepartment(0)->isVisible());
        EXPECT_TRUE(w.optDepartment(ct)->isVisible());
        editListed(w, "XC01");
        ui::Click(w.optDepartment(ct));
        EXPECT_EQ(common::Prog.CurrentRevenueID, "CT");
        EXPECT_EQ(w.Label6->Caption(), common::Prog.CurrentSectionName + " Interpretation Maintenance");
        EXPECT_EQ(w.tabBuild->Tab(), 0);
        // The template loaded from the earlier section must not stay in the editor after the
        // switch.
        EXPECT_EQ(w.txtCode->Text(), "");
        EXPECT_EQ(
            listed(w).size(),
            scalar("SELECT COUNT(*) FROM RADIOLOGY..tbRadInterpretations WHERE RevenueID = 'CT'").toInt());
        EXPECT_FALSE(w.Command1->isVisible());
    });
}

TEST_F(TemplateEditorTest, TheRadiologistAndSectionAreLookedUpOnEnter)
{
    edit([&](frmInterpretBuild &w) {
        ui::Click(w.cmdNew);
        ui::Type(w.txtRadioID, "D002");
        ui::Press(w.txtRadioID, platform::vbKeyReturn);
        EXPECT_EQ(w.txtRadioID->Text(), "D002");
        EXPECT_EQ(w.txtRadio->Text(), "Antonio Reyes");
        ui::Type(w.txtSectionID, "CT");
        ui::Press(w.txtSectionID, platform::vbKeyReturn);
        EXPECT_EQ(w.txtSectionID->Text(), "CT");
        EXPECT_EQ(w.txtSection->Text(), "CT Scan");
    });
    EXPECT_TRUE(dialogs.Messages().empty());
}

} // namespace

namespace {

TEST_F(TemplateEditorTest, EnterInTheExamBoxSearchesTheXRayListInAnySection)
{
    components::Program.CodeSearch = std::make_shared<Sollen::clsCodeSearch>();
    StoredProcs::SelectSection(QStringLiteral("CT"));
    ASSERT_EQ(common::Prog.CurrentSectionForm, "CTSCAN");
    edit([&](frmInterpretBuild &w) {
        ui::Click(w.cmdNew);
        // The button searches the section's own list: no CT exam has the code.
        ui::Type(w.txtExamID, "XR001");
        ui::Click(w.cmdExam);
        // The button's search must leave the name empty, so that the name found after Enter can
        // only come from the second look-up.
        EXPECT_EQ(w.txtExamName->Text(), "");
        ui::Press(w.txtExamID, platform::vbKeyReturn);
        EXPECT_EQ(w.txtExamID->Text(), "XR001");
        EXPECT_EQ(w.txtExamName->Text(), "Chest PA");
    });
    EXPECT_TRUE(dialogs.Messages().empty());
}

} // namespace
