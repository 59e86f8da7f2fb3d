// The worklist query: which requests each filter lets through, checked by
// the rows a small department returns.
#include "worklist_fixture.h"

#include "worklist/statements.h"

#include <functional>

using worklist::WorklistContext;
using worklist::WorklistFilter;

namespace {
const QDate Day(2026, 12, 10);
}

class QueryTest : public WorklistTest {
protected:
    QueryTest()
    {
        // X-ray, the 10th: one request in each state, two patients.
        addSectionRequest({"X1", "XR", "SANTOS"});
        addSectionRequest({.requestNum = "X2",
                           .section = "XR",
                           .last = "SANTOS",
                           .first = "Ben",
                           .state = RequestState::Drafted,
                           .radCode = "D100",
                           .resident = "R01",
                           .isStat = "1"});
        addSectionRequest({.requestNum = "X3",
                           .section = "XR",
                           .last = "O`NEIL",
                           .state = RequestState::Verified,
                           .hospNum = "H2",
                           .idNum = "200002OPD",
                           .radCode = "D200",
                           .coRad1 = "D300",
                           .interpretation = "Small nodule in the right lung.",
                           .email = "1"});
        addSectionRequest({.requestNum = "X4",
                           .section = "XR",
                           .last = "REYES",
                           .state = RequestState::Released,
                           .item = "XR002",
                           .description = "Chest PA and Lateral",
                           .radCode = "D300"});
        addSectionRequest(
            {.requestNum = "X5", .section = "XR", .last = "REYES", .state = RequestState::Cancelled});
        addSectionRequest(
            {.requestNum = "X6", .section = "XR", .last = "LIM", .state = RequestState::ExamOngoing});
        addSectionRequest(
            {.requestNum = "X7", .section = "XR", .last = "LIM", .state = RequestState::Held, .supply = "1"});
        // Another day and other sections.
        addSectionRequest(
            {.requestNum = "X8", .section = "XR", .last = "SANTOS", .when = "2026-12-08 08:00:00"});
        addSectionRequest({.requestNum = "C1",
                           .section = "CT",
                           .last = "SANTOS",
                           .state = RequestState::Verified,
                           .item = "CT001",
                           .description = "CT Brain",
                           .doctor = "D200",
                           .interpretation = "Small nodule seen."});
        addSectionRequest({.requestNum = "M1",
                           .section = "MR",
                           .last = "SANTOS",
                           .state = RequestState::Drafted,
                           .item = "MR001",
                           .description = "MRI Brain",
                           .interpretation = "Small nodule, left."});
    }
};

TEST_F(QueryTest, FiltersLetThroughTheirRequests)
{
    struct Case {
        const char *name;
        std::function<void(WorklistFilter &, WorklistContext &, worklist::SearchPieces &)> set;
        QStringList expected;
    };
    using P = worklist::SearchPieces;
    const Case cases[] = {
        {"the day, every status", [](auto &, auto &, auto &) {}, {"X1", "X2", "X3", "X4", "X5", "X6", "X7"}},
        {"pending only (held and under way count as pending)",
         [](WorklistFilter &f, auto &, auto &) {
             f.allExams = false;
             f.pending = true;
         },
         {"X1", "X6", "X7"}},
        {"no status ticked lists the pending",
         [](WorklistFilter &f, auto &, auto &) { f.allExams = false; },
         {"X1", "X6", "X7"}},
        {"drafts and released",
         [](WorklistFilter &f, auto &, auto &) {
             f.allExams = false;
             f.drafts = f.released = true;
         },
         {"X2", "X4"}},
        {"verified",
         [](WorklistFilter &f, auto &, auto &) { f.allExams = false, f.verified = true; },
         {"X3"}},
        {"cancelled whatever its status",
         [](WorklistFilter &f, auto &, auto &) { f.allExams = false, f.cancelled = true; },
         {"X5"}},
        {"ongoing exam with setting 46",
         [](WorklistFilter &f, WorklistContext &c, auto &) {
             f.allExams = false, f.ongoingExam = true;
             c.setting46 = true;
         },
         {"X6"}},
        {"setting 22: a held request is not pending",
         [](WorklistFilter &f, WorklistContext &c, auto &) {
             f.allExams = false, f.pending = true;
             c.setting22 = true;
         },
         {"X1", "X6"}},
        {"setting 22: cancelled stays cancelled",
         [](WorklistFilter &f, WorklistContext &c, auto &) {
             f.allExams = false, f.cancelled = true;
             c.setting22 = true;
         },
         {"X5"}},
        {"dates over three days",
         [](WorklistFilter &f, auto &, auto &) { f.startDate = Day.addDays(-2); },
         {"X1", "X2", "X3", "X4", "X5", "X6", "X7", "X8"}},
        {"last name", [](auto &, auto &, P &p) { p.lastName = "REY"; }, {"X4", "X5"}},
        {"last and first name",
         [](auto &, auto &, P &p) { p.lastName = "SANTOS", p.firstName = "B"; },
         {"X2"}},
        {"name with an apostrophe", [](auto &, auto &, P &p) { p.lastName = "O'NEIL"; }, {}},
        {"name with a backtick", [](auto &, auto &, P &p) { p.lastName = "O`NEIL"; }, {"X3"}},
        {"admission number", [](auto &, auto &, P &p) { p.number = "200002OPD"; }, {"X3"}},
        {"hospital number", [](WorklistFilter &f, auto &, auto &) { f.hospNum = " H2 "; }, {"X3"}},
        {"accession", [](WorklistFilter &f, auto &, auto &) { f.accession = "X4"; }, {"X4"}},
        {"resident", [](WorklistFilter &f, auto &, auto &) { f.residentId = "R01"; }, {"X2"}},
        {"radiologist", [](WorklistFilter &f, auto &, auto &) { f.radiologistId = "D300"; }, {"X4"}},
        {"co-radiologist", [](WorklistFilter &f, auto &, auto &) { f.coRadiologistId = "D300"; }, {"X3"}},
        {"radiologist or co-radiologist, each under the status filter",
         [](WorklistFilter &f, auto &, auto &) {
             f.radiologistId = "D300", f.coRadiologistId = "D300";
             f.allExams = false, f.released = true;
         },
         {"X4"}},
        {"radiologist or co-radiologist, each under my patients",
         [](WorklistFilter &f, WorklistContext &c, auto &) {
             f.radiologistId = "D300", f.coRadiologistId = "D300";
             c.myPatients = true, c.currentDoctorId = "D300";
         },
         {"X4"}},
        {"stat", [](WorklistFilter &f, auto &, auto &) { f.stat = f.routine = true; }, {"X2"}},
        {"routine",
         [](WorklistFilter &f, auto &, auto &) { f.routine = true; },
         {"X1", "X3", "X4", "X5", "X6", "X7"}},
        {"for e-mail with setting 2",
         [](WorklistFilter &f, WorklistContext &c, auto &) { f.forEmail = true, c.setting2 = true; },
         {"X3"}},
        {"exam codes, spaced and quoted",
         [](WorklistFilter &f, WorklistContext &c, auto &) {
             c.searchByExam = true, f.examByCode = true, f.exams = " XR002 , 'XR009',";
         },
         {"X4"}},
        {"empty exam box adds nothing",
         [](WorklistFilter &f, WorklistContext &c, auto &) { c.searchByExam = true, f.exams = ""; },
         {"X1", "X2", "X3", "X4", "X5", "X6", "X7"}},
        {"exam name",
         [](WorklistFilter &f, WorklistContext &c, auto &) { c.searchByExam = true, f.exams = "Lateral"; },
         {"X4"}},
        {"supplies left out",
         [](auto &, WorklistContext &c, auto &) { c.excludeTaggedSupply = true; },
         {"X1", "X2", "X3", "X4", "X5", "X6"}},
        {"my patients: requested by or read by the doctor",
         [](auto &, WorklistContext &c, auto &) { c.myPatients = true, c.currentDoctorId = "D100"; },
         {"X2"}},
        {"other section", [](auto &, WorklistContext &c, auto &) { c.currentRevenueId = "CT"; }, {"C1"}},
        {"unified sections, two ticked",
         [](WorklistFilter &f, WorklistContext &c, auto &) {
             c.unifiedSections = true;
             f.departments = {{"XR", false}, {"CT", true}, {"MR", true}};
         },
         {"C1", "M1"}},
        {"unified sections, none ticked",
         [](WorklistFilter &f, WorklistContext &c, auto &) {
             c.unifiedSections = true;
             f.departments = {{"XR", false}, {"CT", false}};
         },
         {}},
        {"result text in any ticked section, the MRI section through its master row",
         [](WorklistFilter &f, WorklistContext &c, auto &) {
             c.unifiedSections = true;
             c.sectionResultTables = {{"MR", "tbMRIResult"}};
             f.departments = {{"XR", true}, {"CT", true}, {"MR", true}};
             f.byInterpretation = true, f.reportBody = "nodule";
         },
         {"X3", "C1", "M1"}},
        {"result text, current section",
         [](WorklistFilter &f, auto &, auto &) { f.byInterpretation = true, f.reportBody = "right lung"; },
         {"X3"}},
        {"result text with an apostrophe",
         [](WorklistFilter &f, auto &, auto &) { f.byInterpretation = true, f.reportBody = "it's"; },
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WorklistFilter f = allOf(Day, Day);
        WorklistContext context = xrayContext();
        worklist::SearchPieces pieces;
        c.set(f, context, pieces);
        QStringList found = run(f, context, pieces);
        found.sort();
        QStringList expected = c.expected;
        expected.sort();
        EXPECT_EQ(found, expected) << worklist::BuildWorklistQuery(f, context, pieces).toStdString();
    }
}

TEST_F(QueryTest, CurrentFilesOnlyWithoutAccessToPreviousFiles)
{
    // A discharged-looking out-patient visit of another day drops out once it
    // has a result; pending requests stay.
    WorklistFilter f = allOf(Day.addDays(-3), Day);
    WorklistContext c = xrayContext();
    c.previousFilesAccess = false;
    const QStringList found = run(f, c);
    EXPECT_TRUE(found.contains("X1"));
    EXPECT_TRUE(found.contains("X8"));
    EXPECT_FALSE(found.contains("X3")); // an out-patient's result of another day
}

TEST_F(QueryTest, RowCapListsTheNewest)
{
    for (int i = 0; i < 60; ++i)
        addSectionRequest(
            {.requestNum = QString("N%1").arg(i, 2, 10, QChar('0')),
             .section = "XR",
             .last = "NEW",
             .when = QDateTime(QDate(2020, 1, 1), QTime(8, 0)).addDays(i).toString("yyyy-MM-dd HH:mm:ss")});
    for (bool statuses : {false, true}) {
        SCOPED_TRACE(statuses ? "status filter" : "all statuses");
        WorklistFilter f = allOf(Day, Day);
        f.allDates = true;
        f.selectAll = "B";
        f.allExams = !statuses;
        f.pending = statuses;
        const QStringList found = run(f, xrayContext());
        ASSERT_EQ(found.size(), 50);
        EXPECT_TRUE(found.contains("X1"));
        EXPECT_TRUE(found.contains("N59"));
        EXPECT_FALSE(found.contains("N00"));
    }
}

TEST_F(QueryTest, StatusColumnCodes)
{
    WorklistFilter f = allOf(Day, Day);
    for (bool s46 : {false, true}) {
        WorklistContext c = xrayContext();
        c.setting46 = s46;
        platform::Recordset rs = common::Open(worklist::BuildWorklistQuery(f, c, {}));
        QMap<QString, QString> codes;
        for (; !rs.Eof(); rs.MoveNext())
            codes[rs.Text("RequestNum")] = rs.Text("Status");
        EXPECT_EQ(codes["X1"], "X");
        EXPECT_EQ(codes["X2"], "Y");
        EXPECT_EQ(codes["X3"], "V");
        EXPECT_EQ(codes["X4"], "Re");
        EXPECT_EQ(codes["X5"], "R");
        EXPECT_EQ(codes["X6"], s46 ? "Ex" : "X");
        EXPECT_EQ(codes["X7"], "X");
    }
}

TEST(StatusLook, TextsAndColoursOfTheCodes)
{
    struct Case {
        const char *code, *released;
        bool images;
        const char *text;
        long colour;
    };
    const Case cases[] = {
        {"X", "0", false, "Pending", worklist::ColourPending},
        {"Y", "0", true, "Draft + PACS", worklist::ColourDraft},
        {"V", "0", false, "Verified", worklist::ColourVerified},
        {"Re", "1", false, "Released", worklist::ColourReleased},
        {"R", "0", true, "Cancelled + PACS", worklist::ColourCancelled},
        {"Ex", "0", false, "Ongoing Exam", worklist::ColourOngoingExam},
    };
    for (const Case &c : cases) {
        const worklist::StatusLook look = worklist::LookOfStatus(c.code, c.released, c.images);
        EXPECT_TRUE(look.matched) << c.code;
        EXPECT_EQ(look.text, c.text);
        EXPECT_EQ(look.colour, c.colour) << c.code;
    }
    EXPECT_FALSE(worklist::LookOfStatus("Re", "0", false).matched); // released only with its flag
    EXPECT_FALSE(worklist::LookOfStatus("ONGOING", "0", false).matched);
}

TEST(ExamCodes, SplitTrimmedAndUnquoted)
{
    EXPECT_EQ(worklist::ExamCodes(" XR001, 'XR002' ,,`XR003`,"), QStringList({"XR001", "XR002", "XR003"}));
    EXPECT_TRUE(worklist::ExamCodes(" , ").isEmpty());
}
