// The worklist query: which requests each filter lets through, checked by
// the rows a small department returns.
#include "worklist_fixture.h"

#include "worklist/statements.h"

#include <functional>

using worklist::WorklistContext;
using worklist::WorklistFilter;

namespace {
// Requests added without a `when` fall on this day: the unfiltered first case below, whose window
// is Day to Day, lists X1 to X7, while X8 carries its own date.
const QDate Day(2026, 12, 10);
}

// gtest builds a new fixture object for each TEST_F, so the constructor's ten requests are added
// before every test body. The expected lists name these rows: a further X-ray request on the 10th
// would also turn up in every case whose filter it passes. Most rows therefore differ in one or
// two fields that a single case singles out.
class QueryTest : public WorklistTest {
protected:
    QueryTest()
    {
        // X-ray, the 10th: one request in each state, two patients.
        addSectionRequest({"X1", "XR", "SANTOS"});
        // The one draft, the one stat request and the one with a resident. It shares SANTOS with
        // X1, so the case with first name "B" has to tell the two apart by the first name.
        addSectionRequest({.requestNum = "X2",
                           .section = "XR",
                           .last = "SANTOS",
                           .first = "Ben",
                           .state = RequestState::Drafted,
                           .radCode = "D100",
                           .resident = "R01",
                           .isStat = "1"});
        // Carries D300 as co-radiologist while X4 carries D300 as radiologist, which lets the
        // cases tell the two filters apart. The number ending in OPD makes it an out-patient's for
        // the tests without access to previous files.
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
        // The one X-ray request with its own exam code and description, so a search for XR002 or
        // for "Lateral" must find it alone.
        addSectionRequest({.requestNum = "X4",
                           .section = "XR",
                           .last = "REYES",
                           .state = RequestState::Released,
                           .item = "XR002",
                           .description = "Chest PA and Lateral",
                           .radCode = "D300"});
        // Shares its last name with X4, so the search for "REY" has to return two requests in
        // different states.
        addSectionRequest(
            {.requestNum = "X5", .section = "XR", .last = "REYES", .state = RequestState::Cancelled});
        addSectionRequest(
            {.requestNum = "X6", .section = "XR", .last = "LIM", .state = RequestState::ExamOngoing});
        // Held and tagged as a supply at once: it leaves the pending list under setting 22, and it
        // is the one row dropped when supplies are left out.
        addSectionRequest(
            {.requestNum = "X7", .section = "XR", .last = "LIM", .state = RequestState::Held, .supply = "1"});
        // Another day and other sections.
        addSectionRequest(
            {.requestNum = "X8", .section = "XR", .last = "SANTOS", .when = "2026-12-08 08:00:00"});
        // C1 and M1 are of the same day as the X-ray rows, so what keeps them out of the X-ray
        // cases is their section. Both texts contain "nodule", as X3's does, for the search across
        // sections.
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
    // One filter setting and the requests it should return. The order of `expected` doesn't
    // matter, as both lists are sorted before they are compared.
    struct Case {
        const char *name;
        // Changes only what the case is about, starting from the day's window, the X-ray context
        // and empty search pieces. Parameters a case leaves alone are declared `auto &` without a
        // name.
        std::function<void(WorklistFilter &, WorklistContext &, worklist::SearchPieces &)> set;
        QStringList expected;
    };
    using P = worklist::SearchPieces;
    const Case cases[] = {
        {"the day, every status", [](auto &, auto &, auto &) {}, {"X1", "X2", "X3", "X4", "X5", "X6", "X7"}},
        {"pending only (held and under way count as pending)",
         [](WorklistFilter &f, auto &, auto &) {
             // allOf leaves allExams on, which is why the first case lists every state. The status
             // cases switch it off before they tick anything.
             f.allExams = false;
             f.pending = true;
         },
         {"X1", "X6", "X7"}},
        {"no status ticked lists the pending",
         [](WorklistFilter &f, auto &, auto &) { f.allExams = false; },
         {"X1", "X6", "X7"}},
        {"drafts and released",
         [](WorklistFilter &f, auto &, auto &) {
             // Two ticked statuses widen the list: a request passes if it has either one, so X2
             // (drafted) and X4 (released) both appear.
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
             // Compare the plain pending case, which returns X1, X6 and X7: setting 22 takes out
             // the held X7 and leaves X6, whose exam is under way.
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
        // Stored with a backtick: either form typed finds it.
        {"name with an apostrophe", [](auto &, auto &, P &p) { p.lastName = "O'NEIL"; }, {"X3"}},
        {"name with a backtick", [](auto &, auto &, P &p) { p.lastName = "O`NEIL"; }, {"X3"}},
        {"admission number", [](auto &, auto &, P &p) { p.number = "200002OPD"; }, {"X3"}},
        {"hospital number", [](WorklistFilter &f, auto &, auto &) { f.hospNum = " H2 "; }, {"X3"}},
        {"accession", [](WorklistFilter &f, auto &, auto &) { f.accession = "X4"; }, {"X4"}},
        {"resident", [](WorklistFilter &f, auto &, auto &) { f.residentId = "R01"; }, {"X2"}},
        {"radiologist", [](WorklistFilter &f, auto &, auto &) { f.radiologistId = "D300"; }, {"X4"}},
        {"co-radiologist", [](WorklistFilter &f, auto &, auto &) { f.coRadiologistId = "D300"; }, {"X3"}},
        {"radiologist or co-radiologist, each under the status filter",
         [](WorklistFilter &f, auto &, auto &) {
             // D300 reads X4 and co-reads X3, so the two ids together match both. X3 is verified,
             // not released, and must still drop out: the status condition has to bind both halves
             // of the "or". If it bound only the radiologist's half, X3 would slip in through the
             // other.
             f.radiologistId = "D300", f.coRadiologistId = "D300";
             f.allExams = false, f.released = true;
         },
         {"X4"}},
        {"radiologist or co-radiologist, each under my patients",
         [](WorklistFilter &f, WorklistContext &c, auto &) {
             // The same check with the doctor's own patients as the extra condition. Being
             // co-radiologist of X3 doesn't make it D300's patient, so only X4, which D300 reads,
             // may remain.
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
             // The blanks, the quotes and the trailing comma must not reach the comparison. The
             // box yields XR002 and XR009; no request here has XR009, so X4 alone is found.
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
             // With unified sections the ticked departments decide, not the context's current
             // section: the X-ray rows stay out because XR is unticked.
             c.unifiedSections = true;
             f.departments = {{"XR", false}, {"CT", true}, {"MR", true}};
         },
         {"C1", "M1"}},
        {"unified sections, none ticked",
         [](WorklistFilter &f, WorklistContext &c, auto &) {
             // Nothing ticked means an empty list; the query must not fall back on the current
             // section.
             c.unifiedSections = true;
             f.departments = {{"XR", false}, {"CT", false}};
         },
         {}},
        {"result text in any ticked section, the MRI section through its master row",
         [](WorklistFilter &f, WorklistContext &c, auto &) {
             c.unifiedSections = true;
             // Names the result table for MR only; XR and CT have no entry and must still be
             // searched. Each section has one request on the day with "nodule" in its text: X3, C1
             // and M1. M1 is only a draft, so the search isn't limited to verified results.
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
        // Filter, context and pieces are built anew for each case, so a setting made by one case
        // can't leak into the next.
        WorklistFilter f = allOf(Day, Day);
        WorklistContext context = xrayContext();
        worklist::SearchPieces pieces;
        c.set(f, context, pieces);
        QStringList found = run(f, context, pieces);
        // Sorting both sides keeps the listing order out of this test; RowCapListsTheNewest checks
        // which rows a capped list keeps.
        found.sort();
        QStringList expected = c.expected;
        expected.sort();
        // A mismatch prints the query built from the same three inputs, next to the case name from
        // SCOPED_TRACE.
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

TEST_F(QueryTest, CurrentFilesAreTheAdmittedTodaysPendingAndResultedToday)
{
    // An admission number ends in a digit, a registration's does not. Rows
    // written straight into the request table (as another program writes
    // them), some renumbered afterwards.
    const QString yesterday = QDate::currentDate().addDays(-1).toString("yyyy-MM-dd ");
    const QString before = "2026-12-08 10:00:00";
    // The rows share section, patient and hospital number. Number, state and time are all that
    // vary, so a difference in listing comes from those or from the updates that follow.
    const auto row = [&](const char *number, const QString &idNum, RequestState state, const QString &when) {
        addSectionRequest({.requestNum = number,
                           .section = "XR",
                           .last = "CRUZ",
                           .state = state,
                           .when = when,
                           .hospNum = "H7",
                           .idNum = idNum});
    };
    // CA1 and CO1 have the same state and time and differ only in the patient's number: 100001
    // ends in a digit and is listed, 200002OPD doesn't and isn't.
    row("CA1", "100001", RequestState::Verified, before);
    row("CO1", "200002OPD", RequestState::Verified, before);
    row("CO2", "200002OPD", RequestState::Verified, today("08:00:00"));
    row("CO3", "200002OPD", RequestState::Pending, before);
    row("CO4", "200002OPD", RequestState::Drafted, before);
    // Moves only the result's date to today; the request stays on the 8th. CO4 can therefore be
    // listed on the strength of its result alone.
    exec("UPDATE RADIOLOGY..tbXRResult SET ResultDate = '" + today("07:00:00") +
         "' WHERE RequestNum = 'CO4'");
    // `yesterday` ends in a blank, so the time can be appended directly. One second before
    // midnight tests for the calendar day: at ten in the morning this row is about ten hours old,
    // and a rule of "the last 24 hours" would wrongly list it.
    row("CO5", "200002OPD", RequestState::Verified, yesterday + "23:59:59");
    row("CO6", "200002OPD", RequestState::Drafted, before);
    exec("UPDATE RADIOLOGY..tbXRResult SET ResultDate = '" + yesterday +
         "23:59:59' WHERE RequestNum = 'CO6'");
    row("CR1", "100001", RequestState::Verified, before);
    // The number is changed after the request was added, so CR1 and CR2 show that the list goes by
    // what the request row holds now, not by the number it was created with.
    exec("UPDATE RADIOLOGY..tbXRRequest SET IdNum = '300003OPD' WHERE RequestNum = 'CR1'");
    row("CR2", "300004OPD", RequestState::Verified, before);
    exec("UPDATE RADIOLOGY..tbXRRequest SET IdNum = '100004' WHERE RequestNum = 'CR2'");
    row("CN1", QString(), RequestState::Verified, before);
    row("CN2", "", RequestState::Verified, before);
    // The rule looks at the very last character without trimming: here that is a blank, so 100005
    // doesn't count as an admission.
    row("CS1", "100005 ", RequestState::Verified, before);

    // The window has to reach today, because CO2 is dated today and CO5 yesterday.
    WorklistFilter f = allOf(QDate(2026, 12, 7), QDate::currentDate());
    WorklistContext c = xrayContext();
    c.previousFilesAccess = false;
    const QStringList found = run(f, c);
    struct Case {
        const char *request;
        bool listed;
    };
    const Case cases[] = {
        {"CA1", true},  // admitted, of another day
        {"CO1", false}, // a registration's, requested and resulted another day
        {"CO2", true},  // a registration's of today
        {"CO3", true},  // pending
        {"CO4", true},  // a registration's resulted today
        {"CO5", false}, // requested and resulted at the last moment of yesterday
        {"CO6", false}, // resulted at the last moment of yesterday
        {"CR1", false}, // an admission's renumbered as a registration's
        {"CR2", true},  // a registration's renumbered as an admission's
        {"CN1", false}, // no number
        {"CN2", false}, // an empty number
        {"CS1", false}, // a number ending in a blank
    };
    for (const Case &k : cases)
        EXPECT_EQ(found.contains(k.request), k.listed) << k.request;
    // With access to previous files every one of them is listed.
    c.previousFilesAccess = true;
    // The same window with access granted. It proves that the rows missing above were held back by
    // the access rule and not by the dates or a failed insert.
    const QStringList all = run(f, c);
    for (const Case &k : cases)
        EXPECT_TRUE(all.contains(k.request)) << k.request;
}

TEST_F(QueryTest, AnOutPatientsRoomShowsTheEmergencyRegistration)
{
    addSectionRequest(
        {.requestNum = "ER1", .section = "XR", .last = "CRUZ", .hospNum = "H8", .idNum = "800001OPD"});
    addSectionRequest(
        {.requestNum = "ER2", .section = "XR", .last = "CRUZ", .hospNum = "H8", .idNum = "800002OPD"});
    // The registration's number under another patient's hospital number.
    addSectionRequest(
        {.requestNum = "ER3", .section = "XR", .last = "CRUZ", .hospNum = "H9", .idNum = "800001OPD"});
    addSectionRequest(
        {.requestNum = "ER4", .section = "XR", .last = "CRUZ", .hospNum = "H8", .idNum = "800003"});
    // A request with a room of its own keeps it: ER4 must show 301 and not one of the out-patient
    // labels.
    exec("UPDATE RADIOLOGY..tbXRRequest SET RoomID = '301' WHERE RequestNum = 'ER4'");
    // "OPD/ER" needs a registration row with an ERNum that matches both the IDNum and the HospNum.
    // ER1 has one, ER2's row has NULL, and ER3 shares ER1's IDNum but under H9, so the last two
    // read "OPD".
    exec("INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, ERNum) VALUES ('800001OPD', 'H8', 'ER-1'), "
         "('800002OPD', 'H8', NULL)");
    platform::Recordset rs = common::Open(worklist::BuildWorklistQuery(allOf(Day, Day), xrayContext(), {}));
    QMap<QString, QString> rooms;
    // Rows are counted apart from the map, which would merge duplicates under one key. If the
    // registration lookup returned a request twice, `rows` would exceed the map's size.
    int rows = 0;
    for (; !rs.Eof(); rs.MoveNext(), ++rows)
        rooms[rs.Text("RequestNum")] = rs.Text("RoomID");
    EXPECT_EQ(rooms["ER1"], "OPD/ER");
    EXPECT_EQ(rooms["ER2"], "OPD");
    EXPECT_EQ(rooms["ER3"], "OPD");
    EXPECT_EQ(rooms["ER4"], "301");
    EXPECT_EQ(rows, rooms.size()); // each request once
}

TEST_F(QueryTest, RowCapListsTheNewest)
{
    // N00 to N59 fall on consecutive days from 1 January to 29 February 2020, all older than the
    // constructor's requests, so the oldest of them are the first to be cut.
    for (int i = 0; i < 60; ++i)
        addSectionRequest(
            {.requestNum = QString("N%1").arg(i, 2, 10, QChar('0')),
             .section = "XR",
             .last = "NEW",
             .when = QDateTime(QDate(2020, 1, 1), QTime(8, 0)).addDays(i).toString("yyyy-MM-dd HH:mm:ss")});
    // The cap must count rows after the status filter. Of the 68 X-ray rows added, the 50 newest
    // are X1 to X8 and N18 to N59, and only 46 of those are pending. Capping first would return 46
    // instead of 50.
    for (bool statuses : {false, true}) {
        SCOPED_TRACE(statuses ? "status filter" : "all statuses");
        WorklistFilter f = allOf(Day, Day);
        // Lifts the one-day window, without which the rows of 2020 would not be candidates at all.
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
    // Setting 46 changes one code only: X6, whose exam is under way, reads "Ex" with it and "X"
    // without. The held X7 reads "X" either way.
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
    // `released` is the flag as text, "0" or "1", and `images` says whether " + PACS" is added to
    // the status text. The expected colour belongs to the code.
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
    // Five pieces come from the commas; the blanks and both kinds of quote are stripped, and the
    // two empty pieces, between the double comma and after the last one, are dropped.
    EXPECT_EQ(worklist::ExamCodes(" XR001, 'XR002' ,,`XR003`,"), QStringList({"XR001", "XR002", "XR003"}));
    // Only blanks around a comma must give an empty list, not a list of empty codes.
    EXPECT_TRUE(worklist::ExamCodes(" , ").isEmpty());
}
