// The in-house report component's OpenMainReport as the report launchers and
// result printing hand it their reports: which value fills which field, and
// whether the report prints at once or shows in a report window.
#include "viewer_fixture.h"

#include "components/inhouse.h"
#include "reports/frmreport.h"

#include "support/report_text.h"

namespace {

const char *threeDates = R"(report "PET-CT Procedures"
parameter First text
parameter Second text
parameter Third text
parameter Fourth text
parameter Fifth text
parameter Sixth text
section report-header height=10
  field w=180 = HospitalName & "|" & {?First} & "|" & {?Second} & "|" & {?Third}
)";

} // namespace

TEST_F(ViewerTest, TheReportComponentPresentsEachReportAsItsUseSays)
{
    for (const char *file : {"RadioResult.rpt", "InventoryReportWithPName.rpt", "ProcedureReportPet.rpt"})
        write(QStringLiteral("Reports/") + QLatin1String(file), threeDates);
    KESTRAClasses::clsKESTRA component;
    component.UseDefaultDatabase = true;
    reporttext::ShownReport shown;
    bool groupTree = false;
    dialogs.OnShow<reports::frmReport>([&](reports::frmReport &w) {
        groupTree = w.crvReport->option(251);
        shown.caption = w.Caption();
        shown.parameters.clear();
        for (platform::ParameterField &p : w.crvReport->reportSource()->parameters())
            shown.parameters << platform::valueText(p.Value());
        shown.text = reporttext::ReportText(*w.crvReport->reportSource());
        ui::Click(w.cmdClose);
    });

    // The detailed inventory: shown, titled and its fields from the fourth value on.
    component.OpenMainReport(requested(QStringLiteral("InventoryReportWithPName.rpt")),
                             {QStringLiteral("Inventory Report"), true, QStringLiteral("Quillmere"),
                              QStringLiteral("River Road"), QStringLiteral("XR"),
                              QStringLiteral("12/01/2026"), QStringLiteral("12/31/2026"),
                              QStringLiteral("XR")});
    EXPECT_EQ(shown.caption, "Inventory Report");
    EXPECT_TRUE(groupTree);
    EXPECT_EQ(shown.parameters,
              QStringList({"Quillmere", "River Road", "XR", "12/01/2026", "12/31/2026", "XR"}));
    EXPECT_TRUE(shown.text.contains("Quillmere|Quillmere|River Road|XR"));

    // PET-CT: no caption given, so the file's name; three fields.
    component.OpenMainReport(requested(QStringLiteral("ProcedureReportPet.rpt")),
                             {QString(), QStringLiteral("RADIOLOGY"), QStringLiteral("12/01/2026"),
                              QStringLiteral("12/31/2026"), QStringLiteral("P4")});
    EXPECT_EQ(shown.caption, "ProcedureReportPet");
    EXPECT_FALSE(groupTree);
    EXPECT_EQ(shown.parameters.mid(0, 3), QStringList({"12/01/2026", "12/31/2026", "P4"}));
    EXPECT_EQ(shown.parameters.at(3), "");
    EXPECT_EQ(prints, 0);

    // A result: printed at once, no window.
    component.OpenMainReport(requested(QStringLiteral("RadioResult.rpt")),
                             {QString(), QString(), QStringLiteral("RADIOLOGY"), QStringLiteral("Quillmere"),
                              QStringLiteral("River Road"), QStringLiteral("2001"), QStringLiteral("100001"),
                              QStringLiteral("46")});
    EXPECT_EQ(prints, 1);
    EXPECT_TRUE(reporttext::PdfText(program.filePath(QStringLiteral("print1.pdf")))
                    .contains("Quillmere||Quillmere|River Road"));

    // A file that is not there is the component's failure, raised to the caller.
    EXPECT_THROW(component.OpenMainReport(requested(QStringLiteral("NoSuch.rpt")), {}),
                 platform::ReportError);
}
