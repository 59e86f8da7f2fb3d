// Report files that share one family file: each keeps its title, parameters
// and formulas, the family gives the queries and the layout.
#include "report_fixture.h"

using platform::Report;
using platform::ReportError;

namespace {

// A request list: rows between two dates of one section, a line each, counted.
const char *importFamilyText = R"(# The request lists' shared layout
page A4 portrait margins=10
parameter FirstDay date
parameter LastDay date
parameter Section text default="%"
formula Heading = "Requests"
table tbXRRequest RADIOLOGY.dbo.tbXRRequest
query
  SELECT RequestNum, Section, Exam, Amount FROM {tbXRRequest}
  WHERE RequestDate >= {?FirstDay} AND RequestDate < {?LastDay} AND Section LIKE {?Section}
  ORDER BY RequestNum
end
section report-header height=14
  field w=190 h=7 align=center = ReportTitle
  field y=7 w=190 h=7 align=center = {@Heading} & " from " & ToText({?FirstDay}, "MM/dd/yyyy")
section details height=6
  field x=0 w=30 = {RequestNum}
  field x=30 w=40 = {Section}
  field x=70 w=60 = {Exam}
section report-footer height=8
  field w=100 = "Requests: " & ToText(Count({RequestNum}))
)";

// Gives each test the same four requests: three of section XRAY and one of ULTRASOUND, with R4
// dated the day before December and the others on its first three days. The date and section
// filters of the family can therefore be told apart by which request numbers appear in the output.
class ImportReportTest : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        QDir(reportsFolder()).mkpath(QStringLiteral("families"));
        addRequest("R1", "H1", "XRAY", "Chest PA", "100.00", "2026-12-01T08:00:00");
        addRequest("R2", "H2", "ULTRASOUND", "Whole abdomen", "900.00", "2026-12-02T09:00:00");
        addRequest("R3", "H3", "XRAY", "Skull APL", "250.00", "2026-12-03T10:00:00");
        addRequest("R4", "H4", "XRAY", "Pelvis AP", "300.00", "2026-11-30T10:00:00");
    }

    // Exports with the parameter values set so far and reads the text back from the file. The name
    // is the same on each call, so a later export in a test takes the place of the earlier one.
    QString pdfOf(Report &report)
    {
        const QString out = outPath(QStringLiteral("import.pdf"));
        report.ExportToPdf(out);
        return pdfText(out);
    }
};

// Two files import the same family, one relying on equal parameter names and one mapping its own
// names with for=. The exported text shows that title, heading and rows follow each file while the
// layout is shared.
TEST_F(ImportReportTest, FilesOfOneFamilyDifferOnlyInTitleParametersAndFormulas)
{
    writeReport("families/RequestList.rpt", QString::fromUtf8(importFamilyText));
    // Called by position with the family's own names.
    writeReport("XrayLog.rpt", R"(report "X-Ray Logbook"
parameter FirstDay date
parameter LastDay date
parameter Section text
formula Heading = "X-ray requests"
import report families/RequestList.rpt
)");
    // Called by name with its own names, the section left to the family's default.
    writeReport("AllLog.rpt", R"(report "All Requests"
import report families/RequestList.rpt
parameter @DateTo datetime for=LastDay
parameter @DateFrom datetime for=FirstDay
)");

    struct Case {
        const char *file;
        QStringList values;
        QStringList names; // the parameters in the caller's order
        QStringList shown;
        QStringList absent;
    };
    // LastDay is exclusive and FirstDay inclusive. XrayLog asks for XRAY from December 1 up to the
    // 4th: R1 and R3 match, R2 is of another section and R4 is a day too early, so the count is 2.
    // AllLog gives its end date first and no section; the family's default "%" then lets R2 in as
    // well, for a count of 3.
    const Case cases[] = {
        {"XrayLog.rpt",
         {"2026-12-01", "2026-12-04", "XRAY"},
         {"FirstDay", "LastDay", "Section"},
         {"X-Ray Logbook", "X-ray requests from 12/01/2026", "R1 XRAY Chest PA", "R3 XRAY Skull APL",
          "Requests: 2"},
         {"R2", "R4", "Whole abdomen"}},
        {"AllLog.rpt",
         {"2026-12-04", "2026-12-01"},
         {"@DateTo", "@DateFrom", "Section"},
         {"All Requests", "Requests from 12/01/2026", "R2 ULTRASOUND Whole abdomen", "Requests: 3"},
         {"R4", "X-ray requests"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        auto report = open(QDir(reportsFolder()).filePath(QString::fromLatin1(c.file)));
        // AllLog declares two parameters but has three: the family's Section, which the file does
        // not mention, follows its own. The count is asserted because the loops below index by
        // position.
        ASSERT_EQ(report->ParameterFieldCount(), int(c.names.size()));
        for (int p = 0; p < c.names.size(); ++p)
            EXPECT_EQ(report->ParameterFields(p + 1).Name(), c.names[p]);
        // Parameter positions start at 1. AllLog has fewer values than names, which leaves Section
        // at the family's default.
        for (int p = 0; p < c.values.size(); ++p)
            report->ParameterFields(p + 1).SetCurrentValue(c.values[p]);
        const QString text = pdfOf(*report);
        for (const QString &s : c.shown)
            EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
        for (const QString &s : c.absent)
            EXPECT_FALSE(text.contains(s)) << s.toStdString();
    }
    // Each file keeps its parameters' types.
    auto all = open(QDir(reportsFolder()).filePath(QStringLiteral("AllLog.rpt")));
    // The file says datetime where the family says date for LastDay, and the file's type is the
    // one reported.
    EXPECT_EQ(all->ParameterFields(1).ValueType(), platform::ParameterValueType::DateTime);
    // Section is declared only in the family, so its text type comes from there.
    EXPECT_EQ(all->ParameterFields(3).ValueType(), platform::ParameterValueType::String);
}

// The importing file lies in a subfolder that holds no families folder of its own, so the import
// path has to be resolved from the reports folder and not from beside the file.
TEST_F(ImportReportTest, ACustomisedFileFindsItsFamilyInTheStandardFolder)
{
    writeReport("families/RequestList.rpt", QString::fromUtf8(importFamilyText));
    const QString custom = writeReport("customised/XrayLog.rpt", R"(report "Our X-Ray Book"
parameter FirstDay date
parameter LastDay date
import report families/RequestList.rpt
)");
    auto report = open(custom);
    // The range takes in all four requests, R4 of November 30 included, and the undeclared Section
    // keeps its default "%", hence the count of 4 below.
    report->ParameterFields(1).SetCurrentValue(QStringLiteral("2026-11-01"));
    report->ParameterFields(2).SetCurrentValue(QStringLiteral("2026-12-31"));
    const QString text = pdfOf(*report);
    EXPECT_TRUE(text.contains(QLatin1String("Our X-Ray Book")));
    EXPECT_TRUE(text.contains(QLatin1String("Requests: 4"))) << text.toStdString();
}

// Each case writes a family and a report file with one fault between them, and checks that opening
// reports the file to blame, the line in that file and the cause. No case needs the report to be
// rendered.
TEST_F(ImportReportTest, FaultsNameTheFileAndLine)
{
    const QString goodFamily = QString::fromUtf8(importFamilyText);
    const QString ownFile = QStringLiteral("report \"Log\"\n"
                                           "parameter FirstDay date\n"
                                           "parameter LastDay date\n"
                                           "import report families/RequestList.rpt\n");
    struct Case {
        const char *what;
        QString family; // written to families/RequestList.rpt (empty: none)
        QString file;   // written to Log.rpt
        // The bare file name, without the families folder, as the error gives it.
        const char *faultFile;
        int line;
        const char *cause;
    };
    const Case cases[] = {
        {"no family file",
         {},
         ownFile,
         "Log.rpt",
         4,
         "the family file \"families/RequestList.rpt\" does not exist"},
        {"a family importing a family", goodFamily + QStringLiteral("import report Other.rpt\n"), ownFile,
         "RequestList.rpt", 22, "a family file cannot import another family"},
        {"a parameter the family needs", goodFamily,
         QStringLiteral("report \"Log\"\nparameter FirstDay date\nimport report families/RequestList.rpt\n"),
         "Log.rpt", 3, "needs the parameter LastDay (its line 4)"},
        {"layout in the report file", goodFamily, ownFile + QStringLiteral("section details\n  text \"x\"\n"),
         "Log.rpt", 5, "\"section\" belongs in the family file"},
        {"a title in the family", QStringLiteral("report \"Family\"\n") + goodFamily, ownFile,
         "RequestList.rpt", 1, "a family file gives no title"},
        {"for= naming no family parameter", goodFamily,
         ownFile + QStringLiteral("parameter @Ward text for=Ward\n"), "Log.rpt", 5,
         "the family \"RequestList.rpt\" has no parameter Ward"},
        {"for= without a family",
         {},
         QStringLiteral("report \"Log\"\nparameter @From date for=FirstDay\n"),
         "Log.rpt",
         2,
         "the report imports no family"},
        {"a parameter of another kind than the family reads", goodFamily,
         QStringLiteral("report \"Log\"\nparameter FirstDay date\nparameter @To text for=LastDay\n"
                        "import report families/RequestList.rpt\n"),
         "Log.rpt", 3,
         "parameter @To is text, but the family \"RequestList.rpt\" reads LastDay as a date (its line 4)"},
        {"two families", goodFamily, ownFile + QStringLiteral("import report families/RequestList.rpt\n"),
         "Log.rpt", 5, "already imports a family (line 4)"},
        {"a fault inside the family",
         QString(goodFamily).replace(QStringLiteral("section details"), QStringLiteral("section detials")),
         ownFile, "RequestList.rpt", 16, "unknown section kind \"detials\""},
        {"a parameter neither declares",
         QString(goodFamily).replace(QStringLiteral("parameter LastDay date\n"), QString()),
         QStringLiteral("report \"Log\"\nparameter FirstDay date\nimport report families/RequestList.rpt\n"),
         "RequestList.rpt", 9, "unknown parameter {?LastDay}"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A family left by the previous case would hide the fault in the cases that need none to
        // exist.
        QFile::remove(QDir(reportsFolder()).filePath(QStringLiteral("families/RequestList.rpt")));
        if (!c.family.isEmpty()) writeReport("families/RequestList.rpt", c.family);
        const QString path = writeReport("Log.rpt", c.file);
        try {
            open(path);
            // Reached only when open accepts the faulty file; without it such a case would pass
            // unnoticed.
            ADD_FAILURE() << "no fault";
        } catch (const ReportError &e) {
            EXPECT_EQ(e.file(), QLatin1String(c.faultFile)) << e.message().toStdString();
            EXPECT_EQ(e.line(), c.line) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QLatin1String(c.cause))) << e.message().toStdString();
        }
    }
}

// These faults pass the opening of the file and come up in Render. Because open is called outside
// the try block, an error thrown there would fail the test instead of matching the case.
TEST_F(ImportReportTest, FaultsWhileRunningNameTheFamilysLine)
{
    struct Case {
        const char *from, *to;
        int line;
        const char *cause;
    };
    const Case cases[] = {
        {"SELECT RequestNum, Section", "SELECT RequestNum, NoSuchColumn", 8, "NoSuchColumn"},
        {"= {Exam}", "= {Examination}", 19, "unknown field {Examination}"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cause);
        // The family is written anew from the unchanged text, so each case carries only its own
        // fault.
        writeReport("families/RequestList.rpt",
                    QString::fromUtf8(importFamilyText).replace(QLatin1String(c.from), QLatin1String(c.to)));
        auto report = open(writeReport("Log.rpt", R"(report "Log"
parameter FirstDay date
parameter LastDay date
import report families/RequestList.rpt
)"));
        try {
            report->Render();
            ADD_FAILURE() << "no fault";
        } catch (const ReportError &e) {
            EXPECT_EQ(e.file(), QLatin1String("RequestList.rpt"));
            EXPECT_EQ(e.line(), c.line);
            EXPECT_TRUE(e.message().contains(QLatin1String(c.cause))) << e.message().toStdString();
        }
    }
}

// The main report and the subreport are given different days and sections, so each request number
// in the output tells whose values a query used.
TEST_F(ImportReportTest, AFamilysSubreportKeepsItsOwnParameters)
{
    // The family's subreport declares parameters named like the family's;
    // the file renames the family's, and the subreport's stay its own.
    writeReport("families/WithSub.rpt", R"(parameter FirstDay date
parameter Section text default="%"
table tbXRRequest RADIOLOGY.dbo.tbXRRequest
query
  SELECT RequestNum FROM {tbXRRequest} WHERE RequestDate >= {?FirstDay} AND Section LIKE {?Section}
end
section details height=6
  field w=60 = "Main " & {RequestNum}
section report-footer height=8
  subreport Others w=100 h=6
begin subreport Others
  parameter FirstDay date
  parameter Section text default="%"
  table tbXRRequest RADIOLOGY.dbo.tbXRRequest
  query
    SELECT RequestNum FROM {tbXRRequest} WHERE RequestDate < {?FirstDay} AND Section LIKE {?Section}
  end
  section details height=6
    field w=60 = "Before " & {RequestNum}
end subreport
)");
    // From reaches the family's FirstDay through for=, while Section is matched by its equal name.
    auto report = open(writeReport("Split.rpt", R"(report "Split"
parameter From date for=FirstDay
parameter Section text
import report families/WithSub.rpt
)"));
    // From December 2 on, XRAY leaves only R3 for the main query: R1 and R4 are earlier and R2 is
    // an ultrasound.
    report->ParameterFields(1).SetCurrentValue(QStringLiteral("2026-12-02"));
    report->ParameterFields(2).SetCurrentValue(QStringLiteral("XRAY"));
    // The subreport has no links to the main report, so its values are set here, before the export
    // that uses them.
    platform::Report &sub = report->OpenSubreport(QStringLiteral("Others"));
    ASSERT_EQ(sub.ParameterFieldCount(), 2);
    // Before December 1, in any section, there is only R4. Had the main report's December 2 been
    // used instead, R1 would be listed too, which the last check rules out.
    sub.ParameterFields(1).SetCurrentValue(QStringLiteral("2026-12-01"));
    sub.ParameterFields(2).SetCurrentValue(QStringLiteral("%"));
    const QString text = pdfOf(*report);
    EXPECT_TRUE(text.contains(QLatin1String("Main R3"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("Main R2"))) << "an ultrasound";
    EXPECT_TRUE(text.contains(QLatin1String("Before R4"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("Before R1"))) << "on the subreport's own day";
}

} // namespace
