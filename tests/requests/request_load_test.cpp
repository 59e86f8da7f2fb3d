// A ward request or a schedule brought into a request window's grid: each
// column the server gives lands in its cell of the in-patient or the
// out-patient grid, and the first row tells the request's number, doctor,
// portable and STAT marks.
#include "requests/request_load.h"

#include "support/program_fixture.h"
#include "support/request_rows.h"

#include "common/request_grid.h"

using common::GridColumns;
using common::TableCells;
using namespace requests;

namespace {

// Loads ward requests and schedules into a bare TableCells grid, with no window open, and checks
// both the cells and the LoadResult. The constructor stores the exams, the doctor, one admission
// and one out-patient visit; each test then adds the requests it needs for those two stays. The
// loaded part of a result is empty when nothing was found, so it is tested before its fields are
// read. ReadWardReason is checked by itself, straight from the stored requests.
class RequestLoadTest : public ProgramTest {
protected:
    // The texts expected below rest on these rows: XR001 at 350 gives the price "350.00" and, for
    // a quantity of 2, the amount "700.00".
    RequestLoadTest()
    {
        addExam("XR", "XR001", "Chest PA", 350);
        addExam("XR", "XR002", "Skull AP/LAT", 420);
        rows::addDoctor(*db, "D001", "REYES", "Jose", "M");
        rows::addAdmission(*db, "100009", "H9", "201");
        rows::addVisit(*db, "000011OPD", "H11");
    }
    platform::Connection &conn() { return *db; }
};

// The column is a pointer to member, so one entry finds its position in either layout through
// cols.*column. A null header means that the two grids word the heading differently; those
// headings are compared for each stay instead.
struct Cell {
    const char *what;
    int GridColumns::*column;
    const char *header;
    const char *text;
};

TEST_F(RequestLoadTest, EachColumnOfAStatWardLineLandsInItsCellInBothGrids)
{
    // The amount is 2 x 350.00 = 700.00: the loaded line carries no STAT mark-up in it, although
    // its type reads "Stat".
    const Cell cells[] = {
        {"department", &GridColumns::department, "Department", "XR"},
        {"code", &GridColumns::code, "Code", "XR001"},
        {"exam", &GridColumns::exam, "Exam", "Chest PA"},
        {"price", &GridColumns::price, "Price", "350.00"},
        {"quantity", &GridColumns::quantity, "Quantity", "2"},
        {"amount", &GridColumns::amount, "Amount", "700.00"},
        {"can edit", &GridColumns::canEdit, "Can Edit?", "Y"},
        {"portable price", &GridColumns::portable, nullptr, "0.00"},
        {"fixed rate", &GridColumns::fixRate, nullptr, "Y"},
        {"location", &GridColumns::location, nullptr, ""},
        {"limit mark-up", &GridColumns::limit, "Highest Mark-up Limit", "0.00"},
        {"holiday mark-up", &GridColumns::holiday, "Holiday", "0.00"},
        {"STAT flag", &GridColumns::statFlag, "StatFlag", "Y"},
        {"request reference", &GridColumns::lineRequestRef, nullptr, "NR1"},
        {"reader", &GridColumns::reader, "Reader", "0"},
        {"reader fee", &GridColumns::readerFee, "ReaderFee", "0"},
        {"PF", &GridColumns::pf, "PF", "0"},
        {"type", &GridColumns::type, "Routine", "Stat"},
    };
    // Holds the layout to load into and the four headings that differ between the two grids.
    struct Stay {
        const char *idNum;
        const GridColumns &cols;
        const char *portableHeader, *fixRateHeader, *locationHeader, *refHeader;
    };
    const Stay stays[] = {
        {"100009", common::InPatientColumns(), "Portable Price", "FixRate", "Location", "WardRequestNum"},
        {"000011OPD", common::OutPatientColumns(), "Portable", "FixedRate", "LocationID", "SourceRequestRef"},
    };
    for (const Stay &stay : stays) {
        SCOPED_TRACE(stay.idNum);
        rows::addWardRequest(conn(), {stay.idNum, "XR", "XR001", "NR1", "2", "", "Y", "1"});
        // Row 0 takes the headings and row 1 the single line, so a load of one line leaves the row
        // count at 2.
        TableCells grid(2, stay.cols.count);
        const LoadResult result =
            LoadRequest(conn(), RequestSource::Ward, grid, stay.cols, stay.idNum, "XR", "XR001");
        // The checks further down go through result.loaded, so the test has to stop here if it is
        // empty.
        ASSERT_TRUE(result.loaded);
        EXPECT_EQ(grid.Rows(), 2);
        EXPECT_EQ(grid.Cols(), stay.cols.count); // the trailing columns are cut off
        for (const Cell &cell : cells) {
            SCOPED_TRACE(cell.what);
            EXPECT_EQ(grid.Text(1, stay.cols.*cell.column), QString::fromUtf8(cell.text));
            if (cell.header) {
                EXPECT_EQ(grid.Text(0, stay.cols.*cell.column), QString::fromUtf8(cell.header));
            }
        }
        EXPECT_EQ(grid.Text(0, stay.cols.portable), stay.portableHeader);
        EXPECT_EQ(grid.Text(0, stay.cols.fixRate), stay.fixRateHeader);
        EXPECT_EQ(grid.Text(0, stay.cols.location), stay.locationHeader);
        EXPECT_EQ(grid.Text(0, stay.cols.lineRequestRef), stay.refHeader);

        EXPECT_EQ(result.loaded->requestNum, "NR1");
        EXPECT_EQ(result.loaded->doctorId, "D001");
        EXPECT_TRUE(result.loaded->doctorName.startsWith("REYES"));
        EXPECT_TRUE(result.loaded->portable);
        EXPECT_EQ(result.loaded->stat, "Y");
        EXPECT_EQ(result.loaded->lines, 1);
        // The next pass stores NR1 for XR001 again, for the other stay, and should find no row
        // left by this one.
        exec("DELETE FROM STATION..tbNurseCommunicationFile");
    }
}

TEST_F(RequestLoadTest, OneItemOrEveryPendingItemOfTheSection)
{
    rows::addWardRequest(conn(), {"100009", "XR", "XR001", "NR1"});
    rows::WardRequest second{"100009", "XR", "XR002", "NR2"};
    second.requestDate = "2026-12-10 09:00:00";
    rows::addWardRequest(conn(), second);
    const GridColumns &cols = common::InPatientColumns();

    // Both requests are pending, so only the item code keeps XR001 out of this grid.
    TableCells one(2, cols.count);
    LoadRequest(conn(), RequestSource::Ward, one, cols, "100009", "XR", "XR002");
    ASSERT_EQ(one.Rows(), 2);
    EXPECT_EQ(one.Text(1, cols.code), "XR002");

    // An empty item code asks for all pending items of the section, and the grid grows from two
    // rows to three to hold them.
    TableCells every(2, cols.count);
    const LoadResult all = LoadRequest(conn(), RequestSource::Ward, every, cols, "100009", "XR", "");
    ASSERT_EQ(every.Rows(), 3);
    EXPECT_EQ(every.Text(1, cols.code), "XR001");
    EXPECT_EQ(every.Text(2, cols.code), "XR002");
    EXPECT_EQ(every.Text(2, cols.lineRequestRef), "NR2"); // each line its own request
    EXPECT_EQ(all.loaded->requestNum, "NR1");             // the request is the first line's
}

TEST_F(RequestLoadTest, ARequestWithoutRowsLeavesTheGridAndNamesTheStatement)
{
    const GridColumns &cols = common::OutPatientColumns();
    TableCells grid(2, cols.count);
    // Filled beforehand, so that a grid left alone can be told from one that was cleared.
    grid.SetText(1, cols.code, "XR001");
    const LoadResult result = LoadRequest(conn(), RequestSource::Schedule, grid, cols, "000011OPD", "XR");
    EXPECT_FALSE(result.loaded);
    // With no item given, the statement carries the stay, '0' and the section.
    EXPECT_EQ(result.statement, "RADIOLOGY..spRadio_SchedRequestByIdNum_AllSecs '000011OPD','0','XR'");
    EXPECT_EQ(grid.Text(1, cols.code), "XR001");
}

TEST_F(RequestLoadTest, AScheduleReadWithoutItsLinesKeepsTheGrid)
{
    rows::addSchedule(conn(), "100009", "XR", "XR001", "D001", "1");
    rows::addSchedule(conn(), "100009", "XR", "XR002", "D001", "0", "C"); // cancelled
    const GridColumns &cols = common::InPatientColumns();
    TableCells grid(2, cols.count);
    // The last argument, false, leaves the lines out: the doctor and the portable mark still come
    // back, while the line count is 0 and row 1 stays blank.
    const LoadResult result =
        LoadRequest(conn(), RequestSource::Schedule, grid, cols, "100009", "XR", QString(), false);
    ASSERT_TRUE(result.loaded);
    EXPECT_TRUE(result.loaded->portable);
    EXPECT_EQ(result.loaded->doctorId, "D001");
    EXPECT_EQ(result.loaded->lines, 0);
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.Text(1, cols.code), "");
}

TEST_F(RequestLoadTest, TheWardsReason)
{
    // Both out-patient requests are of the same stay and section, so the reason that comes back
    // tells which of them was read.
    rows::WardRequest older{"000011OPD", "XR", "XR001", "NR1"};
    older.reason = "fall from a tree";
    rows::addWardRequest(conn(), older);
    rows::WardRequest later{"000011OPD", "XR", "XR002", "NR2"};
    later.reason = "patient's cough";
    later.requestDate = "2026-12-11 08:00:00";
    rows::addWardRequest(conn(), later);
    rows::WardRequest admitted{"100009", "XR", "XR001", "NR3"};
    admitted.reason = "post-op check";
    rows::addWardRequest(conn(), admitted);

    // The out-patient's latest in the section, apostrophes as backticks.
    EXPECT_EQ(ReadWardReason(conn(), common::RequestKind::OutPatient, "XR", "000011OPD", QString()),
              "patient`s cough");
    // The in-patient's loaded request.
    EXPECT_EQ(ReadWardReason(conn(), common::RequestKind::InPatient, "XR", "100009", "NR3"), "post-op check");
    // A number that no request of the stay has gives no value at all.
    EXPECT_FALSE(ReadWardReason(conn(), common::RequestKind::InPatient, "XR", "100009", "NR9"));
}

} // namespace
