// The launcher's own reports as the clerk runs them: a code, a period typed,
// Ok. The audit and income reports by revenue fill their fields by name,
// close the launcher and stay on screen in a viewer of their own; the income,
// per-user statistics and professional-fee reports ask or check first and
// show their values in order, the launcher staying open.
#include "launcher_fixture.h"

#include "reports/frmdaterange.h"

namespace {

// The report files of the named family: every field the family may set, one
// spelt in other capitals (it gets nothing) and one of the report's own.
const char *namedReport = R"rpt(parameter Hospital text
parameter Address text
parameter @FirstDay text
parameter @LastDay text
parameter Title text default="(no title)"
parameter @RevenueID text default="(none)"
parameter Department text
parameter @StartDate text
parameter @EndDate text
parameter hospital text default="(other capitals)"
section report-header height=10
  field w=100 = {?Hospital} & " " & {?Title}
)rpt";

class NamedReportsTest : public LauncherTest {
protected:
    void write(const QString &name, const char *text)
    {
        QFile f(program.filePath("Reports/" + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // The viewers left on screen, read and closed as the user closes them.
    std::vector<std::map<QString, QString>> openViewers(QStringList *captions = nullptr)
    {
        std::vector<std::map<QString, QString>> out;
        for (platform::Form *form : platform::LoadedForms()) {
            auto *viewer = dynamic_cast<reports::frmReport *>(form);
            if (!viewer || !viewer->isVisible()) continue;
            std::map<QString, QString> fields;
            for (platform::ParameterField &f : viewer->crvReport->reportSource()->parameters())
                fields[f.Name()] = platform::valueText(f.Value());
            // The viewer shows its page counter, not its toolbar.
            EXPECT_FALSE(viewer->crvReport->option(253));
            EXPECT_TRUE(viewer->crvReport->option(259));
            if (captions) *captions << viewer->Caption();
            out.push_back(fields);
            ui::Click(viewer->cmdClose);
        }
        return out;
    }
};

TEST_F(NamedReportsTest, AuditAndIncomeByRevenueSetTheirFieldsByNameAndCloseTheLauncher)
{
    struct Case {
        const char *code, *file, *caption;
        std::map<QString, QString> fields;
    };
    const QString from = "02/01/2028", to = "02/10/2028";
    const Case cases[] = {
        {"AUDITZORP",
         "RadioAuditZORP.rpt",
         "Audit Report",
         {{"Hospital", "Quillmere General"},
          {"Address", "12 Alder Street"},
          {"@FirstDay", from},
          {"@LastDay", to},
          {"Title", " Audit Report"},
          {"@RevenueID", "XR"},
          {"hospital", "(other capitals)"}}},
        {"AUDIT_MAMMO",
         "RadioAudit_MM.rpt",
         "Audit Report",
         {{"Title", " Audit Report"}, {"@RevenueID", "XR"}}},
        // Bone densitometry's section and title whatever the current section.
        {"BMDAUDIT",
         "BMDAudit.rpt",
         "Audit Report",
         {{"@FirstDay", from}, {"Title", "OSTEOPOROSIS Audit Report"}, {"@RevenueID", "BM"}}},
        // No section and no title: the report's own stay.
        {"MAMMO",
         "MammographyReport.rpt",
         "Audit Report",
         {{"Hospital", "Quillmere General"},
          {"@LastDay", to},
          {"Title", "(no title)"},
          {"@RevenueID", "(none)"}}},
        {"INCOMEZORP",
         "RadioIncomeReportZORP.rpt",
         "Income Report",
         {{"Department", "X-Ray"},
          {"@StartDate", from},
          {"@EndDate", to},
          {"@RevenueID", "XR"},
          {"@FirstDay", ""}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        write(c.file, namedReport);
        useLauncher<reports::frmDateRange>(c.code, [&](reports::frmDateRange &w) {
            typeDate(w.mskRange1, "02012028");
            typeDate(w.mskRange2, "02102028");
            ui::Click(w.cmdOk);
            EXPECT_FALSE(w.IsLoaded()); // closed by the report
        });
        QStringList captions;
        const auto viewers = openViewers(&captions);
        ASSERT_EQ(viewers.size(), 1u);
        EXPECT_EQ(captions, QStringList{c.caption});
        for (const auto &[name, value] : c.fields)
            EXPECT_EQ(viewers[0].at(name), value) << name.toStdString();
    }
    EXPECT_TRUE(reportsShown.empty()); // none was shown modal
    // The next showing starts afresh, on the current month.
    useLauncher<reports::frmDateRange>("AUDITZORP", [&](reports::frmDateRange &w) {
        EXPECT_EQ(w.mskRange1->Text(), "02/01/2028");
        EXPECT_EQ(w.mskRange2->Text(), "02/29/2028");
    });
}

TEST_F(NamedReportsTest, AMissingFileOfTheNamedFamilyIsToldAndTheLauncherStaysOpen)
{
    dialogs.Answer("RadioAuditZORP.rpt");
    useLauncher<reports::frmDateRange>("AUDITZORP", [&](reports::frmDateRange &w) {
        ui::Click(w.cmdOk);
        EXPECT_TRUE(w.IsLoaded());
    });
    EXPECT_EQ(dialogs.Messages().back().icon, platform::MsgIcon::None);
    EXPECT_TRUE(openViewers().empty());
}

TEST_F(NamedReportsTest, IncomeReportPassesTheGroupingOrAtBexTheExam)
{
    writeReport("IncomeReport_Newer.rpt");
    writeReport("IncomeReport_BEX.rpt");
    useLauncher<reports::frmDateRange>("INCOME", [&](reports::frmDateRange &w) {
        ui::Click(w.cmdOk);
        ui::Click(w.chkSection);
        ui::Click(w.cmdOk);
        EXPECT_TRUE(w.IsLoaded());
    });
    common::Prog.ClientCode = "BEX";
    useLauncher<reports::frmDateRange>("INCOME", [&](reports::frmDateRange &w) {
        w.txtExamID->SetText("XR001"); // as the exam look-up beside it fills it
        ui::Click(w.cmdOk);
    });
    ASSERT_EQ(reportsShown.size(), 3u);
    const QStringList head = {"Quillmere General", "12 Alder Street", "X-RAY", "XR",
                              "02/01/2028",        "02/29/2028"};
    EXPECT_EQ(reportsShown[0].caption, "Income  Report");
    EXPECT_EQ(reportsShown[0].file, "IncomeReport_Newer.rpt");
    EXPECT_EQ(reportsShown[0].parameters, (head + QStringList{"0"}));
    EXPECT_EQ(reportsShown[1].parameters, (head + QStringList{"1"}));
    EXPECT_TRUE(reportsShown[0].exportButton);
    EXPECT_TRUE(reportsShown[0].viewerOption);
    EXPECT_EQ(reportsShown[2].file, "IncomeReport_BEX.rpt");
    EXPECT_EQ(reportsShown[2].parameters, (head + QStringList{"XR001", "0"}));
    EXPECT_FALSE(reportsShown[2].exportButton);
}

TEST_F(NamedReportsTest, StatisticsPerUserRunForTheGroupPicked)
{
    writeReport("StatisticalSummaryPerUser.rpt");
    useLauncher<reports::frmDateRange>("STATISTICALPERUSER", [&](reports::frmDateRange &w) {
        ui::Click(w.cmdOk);
        ASSERT_TRUE(w.pctPatientType->isVisible());
        ui::Click(w.optPatientType(1)); // "Technologist"
        ui::Click(w.optPatientType(2)); // "Resident"
    });
    ASSERT_EQ(reportsShown.size(), 2u);
    EXPECT_EQ(reportsShown[0].caption, "RESULTS");
    EXPECT_EQ(reportsShown[0].parameters, (QStringList{"Quillmere General", "12 Alder Street", "RESULTS",
                                                       "02/01/2028", "02/29/2028", "C"}));
    EXPECT_EQ(reportsShown[1].parameters.last(), "B");
}

TEST_F(NamedReportsTest, ProfessionalFeeReportsAskFirstAndPassTheirValues)
{
    writeReport("DailyProfessionalFeesRevenuePatient.rpt");
    writeReport("DailyUnsettledProfFees.rpt");
    writeReport("DiagnosticLog.rpt");
    dialogs.Answer("Do you want to include patients exam requests?", platform::vbYes);
    useLauncher<reports::frmDateRange>("PROFFEES", [&](reports::frmDateRange &w) {
        w.txtRadioID->SetText("D001");
        ui::Click(w.cmdOk);
        EXPECT_TRUE(w.IsLoaded());
    });
    useLauncher<reports::frmDateRange>("UNPROFFEES", [&](reports::frmDateRange &w) { ui::Click(w.cmdOk); });
    useLauncher<reports::frmDateRange>("DIAGNOSTICLOG",
                                       [&](reports::frmDateRange &w) { ui::Click(w.cmdOk); });
    ASSERT_EQ(reportsShown.size(), 3u);
    EXPECT_EQ(reportsShown[0].caption, "Daily Summary of Professional Fees");
    EXPECT_EQ(reportsShown[0].parameters, (QStringList{"Quillmere General", "12 Alder Street", "E001", "D001",
                                                       "0", "02/01/2028", "02/29/2028", "1"}));
    EXPECT_EQ(reportsShown[1].caption, "Daily Summary of Unsettled Professional Fees");
    EXPECT_EQ(reportsShown[1].parameters, (QStringList{"Quillmere General", "12 Alder Street", "E001", "0",
                                                       "02/01/2028", "02/29/2028", "XR"}));
    EXPECT_EQ(reportsShown[2].caption, "Daily Summary of Professional Fees");
    EXPECT_EQ(reportsShown[2].file, "DiagnosticLog.rpt");

    // Asked even when the file then proves missing; No passes "0".
    QFile::remove(program.filePath("Reports/DailyProfessionalFeesRevenuePatient.rpt"));
    dialogs.Answer("Do you want to include patients exam requests?", platform::vbNo);
    dialogs.Answer(
        "DailyProfessionalFeesRevenuePatient.rpt does not exists. Please inform Technical Support.");
    useLauncher<reports::frmDateRange>("PROFFEES", [&](reports::frmDateRange &w) {
        w.txtRadioID->SetText("D001");
        ui::Click(w.cmdOk);
    });
    EXPECT_EQ(reportsShown.size(), 3u);
}

} // namespace
