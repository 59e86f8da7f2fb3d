/*
 * Runs the SQL texts behind two request counters against a test database and checks the totals
 * they return. The texts depend on the settings held in Prog, so a test changes those and asks
 * again.
 */
#include "support/program_fixture.h"

#include "common/request_counts.h"

using common::Prog;

namespace {

class RequestCountsTest : public ProgramTest {
protected:
    RequestCountsTest() : ProgramTest(QStringLiteral("2001")) {}
};

} // namespace

TEST_F(RequestCountsTest, PendingRequestsFollowTheSectionUnlessUnified)
{
    exec("INSERT INTO RADIOLOGY..tbRadiologyRevenues (RevenueID, Active) VALUES ('XR', '1'), ('CT', '1')");
    // A blank or NULL status counts as pending, 'X' does not. XR therefore has N1 and N2, CT has
    // N3, and unified sections see all three.
    exec("INSERT INTO STATION..tbNurseCommunicationFile (ReferenceNum, Revenueid, RecordStatus) VALUES "
         "('N1', 'XR', ''), ('N2', 'XR', NULL), ('N3', 'CT', ''), ('N4', 'XR', 'X')");
    // The SQL is built anew on each call, because the current section and the unified setting
    // shape it.
    auto pending = [this] { return db->Execute(StoredProcs::PendingRequestsSql()).Text("TotalPending"); };
    Prog.CurrentRevenueID = "XR";
    EXPECT_EQ(pending(), "2");
    Prog.CurrentRevenueID = "CT";
    EXPECT_EQ(pending(), "1");
    Prog.SetupUnifiedSections = true;
    EXPECT_EQ(pending(), "3");
    Prog.CurrentRevenueID = "O'X"; // quoted, never breaks the statement
    Prog.SetupUnifiedSections = false;
    EXPECT_EQ(pending(), "0");
}

TEST_F(RequestCountsTest, PackageRequestsCountUnprintedOnesOncePerReference)
{
    exec("INSERT INTO RADIOLOGY..tbRadiologyRevenues (RevenueID, Active) VALUES ('XR', '1'), ('P4', '0')");
    exec("INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum) VALUES ('100OPD', 'H1')");
    exec("INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum) VALUES ('5001', 'H2')");
    exec(
        "INSERT INTO STATION..tbNurseLogbook (ReferenceNum, Idnum, Revenueid, Packageid, RequestPrintDate) "
        "VALUES "
        "('R1', '100OPD', 'XR', 'PK1', NULL), ('R1', '100OPD', 'XR', 'PK1', NULL)," // one reference, two rows
        "('R2', '5001', 'XR', 'PK2', NULL),"                                        // an admission
        "('R3', '5001', 'XR', 'PK2', '2026-12-01'),"                                // printed
        "('R4', '5001', 'XR', '', NULL), ('R5', '5001', 'XR', NULL, NULL),"         // no package
        "('R6', '5001', 'P4', 'PK3', NULL)");                                       // inactive section
    // R1 counts once despite its two rows, and R2 makes the second; the others drop out for the
    // reasons beside them.
    EXPECT_EQ(db->Execute(StoredProcs::PackageRequestsSql()).Text("TotalRequests"), "2");
}
