// The assessment status window on the demo department, as the main
// window's "Assessment Status" opens it: today's assessments in every status,
// of the section the clerk is in and of X-ray.
#include "startup_fixture.h"

#include "assessment/frmassessstatus.h"
#include "common/state.h"
#include "platform/forms/keys.h"
#include "support/ui.h"

namespace {

class AssessStatusDemoTest : public StartupTest {};

QStringList statusesListed(frmAssessStatus &w)
{
    QStringList statuses;
    for (int r = 1; r < w.grdTable->Rows(); ++r)
        statuses << w.grdTable->TextMatrix(r, frmAssessStatus::colStatus);
    return statuses;
}

TEST_F(AssessStatusDemoTest, AssessmentStatusListsTodaysAssessmentsInEveryStatus)
{
    logInAs(QStringLiteral("2001"), QStringLiteral("clerk"));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    const QString today = QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"));
    bool shown = false;
    dialogs.OnShow<frmAssessStatus>([&](frmAssessStatus &w) {
        shown = true;
        EXPECT_EQ(w.Caption(), "Assessment Status");
        EXPECT_EQ(common::Prog.CurrentRevenueID, "CT");  // where the log-in starts
        ui::Press(w.txtLastname, platform::vbKeyReturn); // every line of today
        EXPECT_EQ(statusesListed(w), (QStringList{today, today, "REVOKED", "OR200103"}));

        for (int i = 1; i <= 11; ++i)
            if (w.optDepartment(i)->Caption() == QLatin1String("XR")) ui::Click(w.optDepartment(i));
        ui::Press(w.txtLastname, platform::vbKeyReturn);
        const QStringList xray = statusesListed(w);
        for (const QString &status :
             {today, QStringLiteral("OR200101"), QStringLiteral("REVOKED"), QStringLiteral("CANCELLED")})
            EXPECT_TRUE(xray.contains(status)) << qPrintable(status);
        ui::Click(w.cmdClose);
    });
    main.btnAssessmentStatus->Click();
    EXPECT_TRUE(shown);
    EXPECT_EQ(dialogs.Pending(), 0u);
}

} // namespace
