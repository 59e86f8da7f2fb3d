// The stand-ins behind the turnaround targets, the borrowed film status and
// the films released window, with the statements those windows send.
#include "procs_fixture.h"

#include "masters/statements.h"

using procstest::allText;

namespace {

class ReleaseProcs : public procstest::DemoProcs {
protected:
};

TEST_F(ReleaseProcs, TargetsAreStoredOncePerExamAndSection)
{
    namespace sql = masters::sql;
    // The values are section, exam, hours and minutes in, hours and minutes out, active flag and
    // employee. The minutes in are left empty here.
    db->Execute(sql::SaveTurnaroundTargets({"XR", "XR004", "3", "", "1", "20", "1", "1001"}));
    // The same exam and section again: this row takes the place of the first, so XR reads
    // 5|10|2|0|0|2001 and nothing of employee 1001's save remains.
    db->Execute(sql::SaveTurnaroundTargets({"XR", "XR004", "5", "10", "2", "0", "0", "2001"}));
    // The same exam under another section gets a row of its own and leaves the XR row alone.
    db->Execute(sql::SaveTurnaroundTargets({"CT", "XR004", "9", "0", "9", "0", "1", "2001"}));
    EXPECT_EQ(rows("SELECT revenueid, InHours, InMinutes, OutHours, OutMinutes, Active, EmployeeID FROM "
                   "RADIOLOGY..tbBuildTAT WHERE itemid = 'XR004' ORDER BY revenueid"),
              "CT|9|0|9|0|1|2001;XR|5|10|2|0|0|2001");
    // The ordering is appended to the statement's text, so the statement must end where an ORDER
    // BY can still follow.
    EXPECT_EQ(rows(sql::TurnaroundTargets("XR001", "XR") + " ORDER BY itemid"),
              rows("SELECT * FROM RADIOLOGY..tbBuildTAT WHERE itemid = 'XR001' AND revenueid = 'XR'"));
    EXPECT_EQ(
        rows("SELECT InHours, InMinutes, OutHours, OutMinutes FROM RADIOLOGY..tbBuildTAT WHERE itemid = "
             "'XR001' AND revenueid = 'XR'"),
        "4|30|1|0");
}

TEST_F(ReleaseProcs, LoansCarryTheirDaysOutAndFolder)
{
    namespace sql = masters::sql;
    // Each expected text is request number and due value per loan, in the order the rows come,
    // highest request first. Mode 9 is none of the modes tried above it, yet its text still
    // narrows the list to one loan.
    struct Case {
        const char *name, *mode, *text, *requestsAndDue;
    } cases[] = {
        {"every loan", "1", "", "9000007|1;9000006|R;9000005|4"},
        {"by borrower", "2", "Dr. Patrick", "9000007|1"},
        {"by request", "4", "9000005", "9000005|4"},
        {"anything else", "9", "Dr. Antonio", "9000006|R"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        platform::Recordset rs = db->Execute(sql::BorrowedFilmStatus("XR", c.mode, c.text));
        QStringList got;
        for (; !rs.Eof(); rs.MoveNext())
            got << rs.Text(QStringLiteral("RequestNum")) + '|' + rs.Text(QStringLiteral("due"));
        EXPECT_EQ(got.join(';'), c.requestsAndDue);
    }
    // The folder of 9000007: the patient's X-ray exams, the one out marked.
    platform::Recordset folder = db->Execute(sql::ExamsPerFolder("9000007", "XR"));
    QStringList marked;
    // The sixth column carries the mark and the first the request number. Comparing the whole list
    // means that a second marked exam would fail the test as surely as none.
    for (; !folder.Eof(); folder.MoveNext())
        if (folder.Text(5) == QLatin1String("Y")) marked << folder.Text(0);
    EXPECT_EQ(marked, QStringList{"9000007"});
}

TEST_F(ReleaseProcs, AReleaseIsReplacedAndReadWithItsRequest)
{
    namespace sql = masters::sql;
    db->Execute(sql::UpdateFilmsReleased(
        {"2", "9000006", "2026-12-11 14:05:30", "2001", "Ana O`Neil", "1", "0", "0"}));
    // The second save changes the time, the employee and the flags of the same request. The record
    // read back must show 1001 and "01", film only off and result only on, where the first save
    // had 2001 and "10".
    db->Execute(sql::UpdateFilmsReleased(
        {"2", "9000006", "2026-12-11 15:00:00", "1001", "Ana O`Neil", "0", "1", "0"}));
    platform::Recordset rs = db->Execute(sql::FilmReleaseRecord("2", "9000006"));
    // Fields are read only once a row is known to be there.
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs.Text(QStringLiteral("RequestNum")), "9000006");
    EXPECT_EQ(rs.Text(QStringLiteral("filmsusercode")) + '|' + rs.Text(QStringLiteral("FilmsReceivedBy")) +
                  '|' + rs.Text(QStringLiteral("FilmOnly")) + rs.Text(QStringLiteral("ResultOnly")),
              "1001|Ana O`Neil|01");
    // The record read above shows one row at a time, so the table is counted to prove that the
    // first release was replaced and not kept beside the second.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM RADIOLOGY..tbRadioFilmsReleased WHERE RequestNum = '9000006'"), "1");
    // Another group's request is not found; a request without a release
    // comes with empty release columns.
    EXPECT_TRUE(db->Execute(sql::FilmReleaseRecord("1", "9000006")).Eof());
    // The request row itself must still come back here, unlike the wrong group's call above, which
    // ends at once.
    platform::Recordset none = db->Execute(sql::FilmReleaseRecord("2", "9000001"));
    ASSERT_FALSE(none.Eof());
    EXPECT_EQ(none.Text(QStringLiteral("FilmsReceivedBy")), "");
}

} // namespace
