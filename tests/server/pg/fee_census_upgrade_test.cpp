// A database made before the program wrote the professional-fee census with
// the bills gets a census row, once, for each doctor's fee its bills hold
// where none stands for the same visit, slip and doctor, on either server:
// the fee as it stands (its reversals taken off, a cancelling line stored
// positive among them), under the section of the slip's exam; the same
// upgrade then gives a fee taken off in part its charge and its reversal,
// each on its day, as this release writes them
// (fee_reversals_upgrade_test.cpp). A fee reversed whole gets its charge
// and its reversal too, as this release's save and the upgrade from the
// release that wrote the census give them; a fee whose census row is there
// (settled by the cashier) keeps that row alone.
#include "support/upgraded_rows.h"

#include <gtest/gtest.h>

namespace {

// The bills and census of the release before, "$B." standing for the
// billing database as each server names it from the radiology database.
const char *const rowsBefore[] = {
    // Admission 100: an X-ray and D001's 100.00 on C1; D002's 50.00 on C2,
    // reversed whole.
    "INSERT INTO $B.tbBillDailyBill (IDNum, HospNum, RefNum, RevenueID, ItemID, DoctorID, DrCr, Amount, "
    "TransDate) VALUES ('100', 'H100', 'C1', 'XR', 'XR001', NULL, 'D', 350, '2026-12-01 09:00:00.000'), "
    "('100', 'H100', 'C1', 'MD', 'D001', 'D001', 'D', 100, '2026-12-01 09:00:00.000'), "
    "('100', 'H100', 'C2', 'MD', 'D002', 'D002', 'D', 50, '2026-12-01 10:00:00.000'), "
    "('100', 'H100', 'C2', 'MD', 'D002', 'D002', 'C', -50, '2026-12-01 11:00:00.000')",
    // Registration 200OPD: a CT and D003's 30.00 on C3, 10.00 of it reversed
    // by a line stored positive; D004's 40.00 on C3, settled by OR1.
    "INSERT INTO $B.tbBillOPDailyOut (IDNum, HospNum, RefNum, RevenueID, ItemID, DoctorID, DrCr, Amount, "
    "TransDate) VALUES ('200OPD', 'H200', 'C3', 'CT', 'CT001', NULL, 'D', 2500, '2026-12-02 09:00:00.000'), "
    "('200OPD', 'H200', 'C3', 'MD', 'D003', 'D003', 'D', 30, '2026-12-02 09:00:00.000'), "
    "('200OPD', 'H200', 'C3', 'MD', 'D003', 'D003', 'C', 10, '2026-12-02 12:00:00.000'), "
    "('200OPD', 'H200', 'C3', 'MD', 'D004', 'D004', 'D', 40, '2026-12-02 09:00:00.000')",
    "INSERT INTO tbRadDailyCensusPF (IDNum, HospNum, DoctorID, Description, TransDate, RefNum, ItemPrice, "
    "SectionID, RevenueID, ORNum, ProfFee) VALUES ('200OPD', 'H200', 'D004', 'READER''S FEE', "
    "'2026-12-02 09:00:00.000', 'C3', 40, 'CT', 'CT', 'OR1', 40)",
};

const QString censusRows = "SELECT IDNum, RefNum, DoctorID, ItemPrice, RevenueID, ISNULL(ORNum, '-'), "
                           "CONVERT(varchar(10), TransDate, 101) FROM RADIOLOGY..tbRadDailyCensusPF "
                           "ORDER BY IDNum, RefNum, DoctorID, CensusID";
const char *const censusAfterTheUpgrade = "100|C1|D001|100|XR|-|12/01/2026;"
                                          "100|C2|D002|50||-|12/01/2026;"
                                          "100|C2|D002|-50||-|12/01/2026;"
                                          "200OPD|C3|D003|30|CT|-|12/02/2026;"
                                          "200OPD|C3|D003|-10|CT|-|12/02/2026;"
                                          "200OPD|C3|D004|40|CT|OR1|12/02/2026";

} // namespace

TEST(FeeCensusUpgrade, EarlierFeesGetTheirCensusRowOnceOnBothServers)
{
    const servertest::ReadAfterUpgrade read = servertest::readAfterUpgrade(689, rowsBefore, {censusRows});
    for (const QStringList *server : {&read.department, &read.embedded}) {
        SCOPED_TRACE(server == &read.department ? "department server" : "embedded server");
        EXPECT_EQ(server->value(0).toStdString(), censusAfterTheUpgrade);
    }
}
