// The main window's "Interpretation" on the demo department: the template
// editor opens on the section's templates, a template is changed and saved,
// and the window closes back to the main window.
#include "startup_fixture.h"

#include "templates/frminterpretbuild.h"

#include "support/ui.h"

namespace {

TEST_F(StartupTest, InterpretationOpensTheTemplateEditor)
{
    logInAs(QStringLiteral("1001"), QStringLiteral("admin"));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    ASSERT_TRUE(main.btnInterpretation->Enabled());
    int shown = 0;
    dialogs.OnShow<frmInterpretBuild>([&](frmInterpretBuild &w) {
        ++shown;
        EXPECT_TRUE(w.Label6->Caption().endsWith(" Interpretation Maintenance"));
        ASSERT_GT(w.grdTable->Rows(), 1);
        const QString code = w.grdTable->TextMatrix(1, 1);
        ui::DoubleClick(w.grdTable);
        EXPECT_EQ(w.txtCode->Text(), code);
        ui::Focus(w.txtDescription);
        w.txtDescription->SelectAll();
        ui::Type(w.txtDescription, "Changed at the workstation");
        dialogs.Answer(QStringLiteral("The entry has been saved."));
        ui::Click(w.cmdSave);
        EXPECT_EQ(
            count(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY..tbRadInterpretations WHERE Code = '") +
                  code + QStringLiteral("' AND Description = 'Changed at the workstation'")),
            1);
        ui::Click(w.cmdClose);
    });
    ui::Click(main.btnInterpretation);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_TRUE(main.IsLoaded());
}

} // namespace
