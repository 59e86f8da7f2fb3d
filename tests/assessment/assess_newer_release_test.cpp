// A newer release upgrades the department's data while the clerk works in
// the assessment and walk-in windows; at Save the workstation is refused:
// the clerk is told in the save's own words that nothing was saved and
// which release the data now needs, never a run-time error, and the window
// keeps its work. The assessment meets the refusal as its lines are priced
// again, before its save's transaction; the walk-in windows inside theirs.
#include "assess_entry_fixture.h"
#include "walkin_fixture.h"

#include "assessment/frmwalkin.h"
#include "assessment/frmwalkinupdate.h"
#include "support/last_release.h"

#include <QTemporaryDir>

#include <functional>

namespace {

class AssessNewerRelease : public AssessEntryTest {
protected:
    void SetUp() override
    {
        // A department of its own: the newer release's upgrade stays here.
        copyDepartmentTo(own.path());
        department = std::make_shared<server::EmbeddedConnection>(own.path());
        department->Open();
        AssessEntryTest::SetUp();
    }
    QTemporaryDir own;
};

TEST_F(AssessNewerRelease, SaveIsRefusedInTheSavesWordsNamingTheReleaseAndTheWindowKeepsItsWork)
{
    const Patient p = outPatient("YSMAEL");
    open([&](frmAssess &w) {
        findPatient(w, p.last);
        ui::Press(w.txtDoctorID, platform::vbKeyReturn);
        ui::Type(w.txtReason, "Fall at home");
        typeExam(w, 1, "XR002");
        const QString amount = cell(w, 1, cols().amount);
        const QString refused = lastrelease::upgradeByNewerRelease(own.path());
        dialogs.Answer(
            QStringLiteral("There was a problem saving the assessment (pricing its lines: %1). Nothing "
                           "was saved. Please contact IT Department.")
                .arg(refused));
        ui::Click(w.cmdSave);
        // Nothing else was said (no run-time error), and the work is there.
        EXPECT_EQ(dialogs.MessageTexts().size(), 1);
        EXPECT_TRUE(w.IsLoaded());
        EXPECT_EQ(w.txtSname->Text(), p.last);
        EXPECT_EQ(w.txtReason->Text(), "Fall at home");
        EXPECT_EQ(cell(w, 1, cols().code), "XR002");
        EXPECT_EQ(cell(w, 1, cols().amount), amount);
        leave(w);
    });
}

// The walk-in windows, each with its work typed when the newer release
// upgrades: what the clerk typed, as the window must keep it.
struct WalkInCase {
    const char *name;
    std::function<void(ScriptedDialogs &, const std::function<QString()> &upgrade)> work;
};

class WalkInNewerRelease : public WalkInTest, public ::testing::WithParamInterface<WalkInCase> {};

TEST_P(WalkInNewerRelease, SaveIsRefusedInWordsNamingTheReleaseAndTheWindowKeepsItsWork)
{
    GetParam().work(dialogs, [this] { return lastrelease::upgradeByNewerRelease(dir.path()); });
    EXPECT_EQ(dialogs.MessageTexts().size(), 1) << dialogs.MessageTexts().join('\n').toStdString();
}

const WalkInCase walkInCases[] = {
    {"Registration",
     [](ScriptedDialogs &dialogs, const std::function<QString()> &upgrade) {
         dialogs.OnShow<frmWalkIn>([&](frmWalkIn &w) {
             ui::Type(w.txtSname, "o'brien");
             ui::Type(w.txtFname, "ana");
             ui::Type(w.txtBirth, "05/12/1980");
             const QString surname = w.txtSname->Text();
             dialogs.Answer(upgrade());
             ui::Click(w.cmdSave);
             EXPECT_TRUE(w.IsLoaded());
             EXPECT_EQ(w.txtSname->Text(), surname);
             EXPECT_EQ(w.txtBirth->Text(), "05/12/1980");
             EXPECT_TRUE(w.cmdSave->Enabled());
             ui::Click(w.cmdClose);
         });
         frmWalkIn::Default().Show(platform::vbModal);
     }},
    {"Correction",
     [](ScriptedDialogs &dialogs, const std::function<QString()> &upgrade) {
         dialogs.OnShow<frmWalkInUpdate>([&](frmWalkInUpdate &w) {
             ui::Type(w.txtSearch, "CASTILLO");
             ui::Press(w.txtSearch, platform::vbKeyReturn);
             for (int r = 1; r < w.grdTable->Rows(); ++r)
                 if (w.grdTable->TextMatrix(r, 1) == "T103") ui::ClickCell(w.grdTable, r, 1);
             ui::Click(w.cmdEdit);
             ASSERT_EQ(w.txtHospNum->Text(), "T103");
             ui::Type(w.txtAddress1, "3 luna st");
             const QString address = w.txtAddress1->Text();
             dialogs.Answer(upgrade());
             ui::Click(w.cmdSave);
             EXPECT_TRUE(w.IsLoaded());
             EXPECT_EQ(w.txtHospNum->Text(), "T103");
             EXPECT_EQ(w.txtAddress1->Text(), address);
             ui::Click(w.cmdClose);
         });
         frmWalkInUpdate::Default().Show(platform::vbModal);
     }},
};

INSTANTIATE_TEST_SUITE_P(Windows, WalkInNewerRelease, ::testing::ValuesIn(walkInCases),
                         [](const ::testing::TestParamInfo<WalkInCase> &info) { return info.param.name; });

} // namespace
