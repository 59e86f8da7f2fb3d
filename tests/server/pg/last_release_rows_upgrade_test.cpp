// Rows the last release saved get what this release's saves give them, on
// either server, when its database is opened by this release:
// - a cash assessment's reader's fee, saved with no section, is filed under
//   the section of the exam it reads (the latest line before it that is the
//   assessment's exam read by that reader, else its latest line before it
//   that is no doctor's fee), so that the section's status window and lists
//   count it; a fee with no such line keeps none, and one filed keeps its;
// - a rights row whose isActive is NULL, which the last release's log-in
//   read as in force, is in force (1); one set aside (0) stays so.
#include "support/upgraded_rows.h"

#include <gtest/gtest.h>

namespace {

const char *const lastReleaseRowsBefore[] = {
    // XR1: an exam read by D001, then its fee.
    "INSERT INTO $B.tbCashAssessment (RefNum, HospNum, RevenueID, ItemID, Amount, DepartmentID, ReaderID, "
    "isDoctorFee, DoctorID) VALUES ('XR1', 'H1', 'XR', 'XR002', 520, 'XR', 'D001', '0', 'D004')",
    "INSERT INTO $B.tbCashAssessment (RefNum, HospNum, RevenueID, ItemID, Amount, DepartmentID, ReaderID, "
    "isDoctorFee, DoctorID) VALUES ('XR1', 'H1', 'MD', 'D001', 52, NULL, 'D001', '1', 'D004')",
    // US2, of unified sections: an ultrasound read by D002 and its fee, then
    // an X-ray read by D001 and its fee.
    "INSERT INTO $B.tbCashAssessment (RefNum, HospNum, RevenueID, ItemID, Amount, DepartmentID, ReaderID, "
    "isDoctorFee, DoctorID) VALUES ('US2', 'H2', 'US', 'US001', 1800, 'US', 'D002', '0', 'D004')",
    "INSERT INTO $B.tbCashAssessment (RefNum, HospNum, RevenueID, ItemID, Amount, DepartmentID, ReaderID, "
    "isDoctorFee, DoctorID) VALUES ('US2', 'H2', 'MD', 'D002', 180, NULL, 'D002', '1', 'D004')",
    "INSERT INTO $B.tbCashAssessment (RefNum, HospNum, RevenueID, ItemID, Amount, DepartmentID, ReaderID, "
    "isDoctorFee, DoctorID) VALUES ('US2', 'H2', 'XR', 'XR001', 350, 'XR', 'D001', '0', 'D004')",
    "INSERT INTO $B.tbCashAssessment (RefNum, HospNum, RevenueID, ItemID, Amount, DepartmentID, ReaderID, "
    "isDoctorFee, DoctorID) VALUES ('US2', 'H2', 'MD', 'D001', 35, NULL, 'D001', '1', 'D004')",
    // CT3: a CT whose line names no reader, a film, then D003's fee.
    "INSERT INTO $B.tbCashAssessment (RefNum, HospNum, RevenueID, ItemID, Amount, DepartmentID, ReaderID, "
    "isDoctorFee, DoctorID) VALUES ('CT3', 'H3', 'CT', 'CT001', 4500, 'CT', NULL, '0', 'D004')",
    "INSERT INTO $B.tbCashAssessment (RefNum, HospNum, RevenueID, ItemID, Amount, DepartmentID, ReaderID, "
    "isDoctorFee, DoctorID) VALUES ('CT3', 'H3', 'CY', '100201', 850, 'CT', NULL, '0', 'D004')",
    "INSERT INTO $B.tbCashAssessment (RefNum, HospNum, RevenueID, ItemID, Amount, DepartmentID, ReaderID, "
    "isDoctorFee, DoctorID) VALUES ('CT3', 'H3', 'MD', 'D003', 450, NULL, 'D003', '1', 'D004')",
    // MD4: a fee alone; XR5: a fee filed already.
    "INSERT INTO $B.tbCashAssessment (RefNum, HospNum, RevenueID, ItemID, Amount, DepartmentID, ReaderID, "
    "isDoctorFee, DoctorID) VALUES ('MD4', 'H4', 'MD', 'D001', 60, NULL, 'D001', '1', 'D004')",
    "INSERT INTO $B.tbCashAssessment (RefNum, HospNum, RevenueID, ItemID, Amount, DepartmentID, ReaderID, "
    "isDoctorFee, DoctorID) VALUES ('XR5', 'H5', 'MD', 'D004', 500, 'XR', NULL, '1', 'D004')",
    // Rights rows: in force, NULL, set aside.
    "INSERT INTO tbRadioUserRights (EmployeeID, EmployeeRights, isActive) VALUES ('E1', '|1|35', 1), "
    "('E2', '|1|35', NULL), ('E3', '|1|35', 0)",
};

const QString feeRows = "SELECT RefNum, ItemID, ISNULL(DepartmentID, '-') FROM BILLING..tbCashAssessment "
                        "WHERE isDoctorFee = '1' ORDER BY RefNum, AssessID";
const char *const feesAfterTheUpgrade =
    "CT3|D003|CT;MD4|D001|-;US2|D002|US;US2|D001|XR;XR1|D001|XR;XR5|D004|XR";
const QString rightsRows =
    "SELECT EmployeeID, CASE WHEN isActive IS NULL THEN 'NULL' WHEN isActive = 1 THEN 'in force' "
    "ELSE 'set aside' END FROM RADIOLOGY..tbRadioUserRights WHERE EmployeeID LIKE 'E%' ORDER BY EmployeeID";
const char *const rightsAfterTheUpgrade = "E1|in force;E2|in force;E3|set aside";

} // namespace

TEST(LastReleaseRowsUpgrade, FeesAreFiledUnderTheirSectionAndRightsRowsRead)
{
    const servertest::ReadAfterUpgrade read =
        servertest::readAfterUpgrade(690, lastReleaseRowsBefore, {feeRows, rightsRows});
    for (const QStringList *server : {&read.department, &read.embedded}) {
        SCOPED_TRACE(server == &read.department ? "department server" : "embedded server");
        EXPECT_EQ(server->value(0).toStdString(), feesAfterTheUpgrade);
        EXPECT_EQ(server->value(1).toStdString(), rightsAfterTheUpgrade);
    }
}
