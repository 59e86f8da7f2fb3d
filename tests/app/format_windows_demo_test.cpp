// The form formats window and the coded-interpretation list on the demo
// department, as the program opens them: "Form Formats" of the main window,
// and a template appended to the open result-entry window through the link
// the program installs.
#include "startup_fixture.h"

#include "app/hooks.h"
#include "common/sections.h"
#include "common/state.h"
#include "results/frmresultentry.h"
#include "results/result_services.h"
#include "support/ui.h"
#include "templates/frmbuildformformats.h"
#include "templates/frmsearchinterpret.h"

#include <QPointer>

namespace {

class FormatDemoTest : public StartupTest {};

TEST_F(FormatDemoTest, FormFormatsOpensWithTheSectionsFormats)
{
    logInAs(QStringLiteral("1001"), QStringLiteral("admin"));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    // The administrator's first section is CT.
    ASSERT_EQ(common::Prog.CurrentRevenueID, "CT");
    bool shown = false;
    dialogs.OnShow<frmBuildFormFormats>([&](frmBuildFormFormats &w) {
        shown = true;
        EXPECT_EQ(w.Caption(), "BUILD FILE: Result Form Formats");
        ui::Click(w.cmdView);
        QStringList codes;
        for (int r = 1; r < w.grdExam->Rows(); ++r)
            codes << w.grdExam->TextMatrix(r, 2);
        EXPECT_EQ(codes, QStringList{"CTSPINE"});
        // The cervical spine has the spine levels form.
        w.txtExamID->SetText(QStringLiteral("CT005"));
        ui::Click(w.cmdSearch);
        EXPECT_EQ(w.txtFormatID->Text(), "CTSPINE");
        EXPECT_EQ(w.txtFormat->Text(), "Spine levels form");
        ui::Click(w.cmdClose);
    });
    main.Command3->Click();
    EXPECT_TRUE(shown);
    EXPECT_EQ(dialogs.Pending(), 0u);
}

TEST_F(FormatDemoTest, ASelectedTemplateIsAppendedToTheOpenResult)
{
    logInAs(QStringLiteral("3001"), QStringLiteral("radio"));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    app::InstallProgramHooks();

    // The worklist makes the request's section current before it opens it.
    StoredProcs::SelectSection(QStringLiteral("XR"));
    results::OpenRequest r;
    r.requestNum = QStringLiteral("8200001");
    r.revenueId = QStringLiteral("XR");
    r.gtype = QStringLiteral("2");
    r.hospNum = QStringLiteral("H009504");
    QPointer<frmResultEntry> result = results::OpenResultEntryWindow(r);
    ASSERT_NE(result, nullptr);
    result->txtInterpretation->SetText(QStringLiteral("Findings:"));

    frmSearchInterpret &list = frmSearchInterpret::Default();
    list.lblIndicator->SetCaption(QStringLiteral("frmRetrieve"));
    list.Show();
    ui::Activate(list);
    int row = -1;
    for (int i = 1; i < list.grdDispWindow->Rows(); ++i)
        if (list.grdDispWindow->TextMatrix(i, 2) == QLatin1String("2651")) row = i;
    ASSERT_GT(row, 0);
    ui::ClickCell(list.grdDispWindow, row, 1);
    ui::Click(list.cmdSelect);

    EXPECT_EQ(
        result->txtInterpretation->Text(),
        "Findings:\n\n\nThe lungs are clear. The heart is not enlarged. The costophrenic angles are sharp.");
    EXPECT_EQ(result->txtInterpretationCode->Text(), "2651");
}

} // namespace
