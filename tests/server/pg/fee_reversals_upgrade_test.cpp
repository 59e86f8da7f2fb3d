// A database of the release before, whose fee census took a reversed fee
// off the fee's own row, upgraded on either server: where the bills tell how
// each row was lowered, the row reads the fee charged again and the reversal
// is a row of its own, dated the day of the bill's cancelling line, naming
// the fee's row; a row the bills cannot account for one by one stays as it
// stood, and so does a fee nothing was taken off. Written out:
//  - admission 100, slip C1, D002: 66.50 charged 12/14, taken off whole
//    12/15 (its row lowered to 0.00, the cashier's OR1 recorded on it):
//    66.50 on 12/14 with OR1, -66.50 on 12/15;
//  - admission 100, slip C2, D001: 52.00 and 91.20 charged at one moment
//    12/14, the 91.20 taken off 12/16 by a line stored positive (the newer
//    row lowered to 0.00): 52.00, 91.20 and -91.20 on 12/16;
//  - registration 200OPD, slip C3, D003: 100.00 charged 12/14, 30.00 and
//    30.00 taken off 12/15 (the row lowered to 40.00 by both): stays 40.00;
//  - registration 200OPD, slip C4, D004: 97.50, nothing taken off: stays.
#include "support/upgraded_rows.h"

#include <gtest/gtest.h>

namespace fee_reversals_upgrade_test {
namespace {

// The bills and census as the release before wrote them, "$B." standing
// for the billing database as each server names it from the radiology
// database.
const char *const rowsBefore[] = {
    "INSERT INTO $B.tbBillDailyBill (IDNum, HospNum, RefNum, RevenueID, ItemID, DoctorID, DrCr, Amount, "
    "TransDate) VALUES ('100', 'H100', 'C1', 'XR', 'XR002', NULL, 'D', 520, '2026-12-14 10:00:00.000'), "
    "('100', 'H100', 'C1', 'MD', 'D002', 'D002', 'D', 66.5, '2026-12-14 10:00:00.000'), "
    "('100', 'H100', 'C1', 'MD', 'D002', 'D002', 'C', -66.5, '2026-12-15 09:30:00.000'), "
    "('100', 'H100', 'C2', 'MD', 'D001', 'D001', 'D', 52, '2026-12-14 11:00:00.000'), "
    "('100', 'H100', 'C2', 'MD', 'D001', 'D001', 'D', 91.2, '2026-12-14 11:00:00.000'), "
    "('100', 'H100', 'C2', 'MD', 'D001', 'D001', 'C', 91.2, '2026-12-16 08:00:00.000')",
    "INSERT INTO $B.tbBillOPDailyOut (IDNum, HospNum, RefNum, RevenueID, ItemID, DoctorID, DrCr, Amount, "
    "TransDate) VALUES ('200OPD', 'H200', 'C3', 'MD', 'D003', 'D003', 'D', 100, '2026-12-14 12:00:00.000'), "
    "('200OPD', 'H200', 'C3', 'MD', 'D003', 'D003', 'C', -30, '2026-12-15 12:00:00.000'), "
    "('200OPD', 'H200', 'C3', 'MD', 'D003', 'D003', 'C', -30, '2026-12-15 12:30:00.000'), "
    "('200OPD', 'H200', 'C4', 'MD', 'D004', 'D004', 'D', 97.5, '2026-12-14 13:00:00.000')",
    "INSERT INTO tbRadDailyCensusPF (IDNum, HospNum, DoctorID, Description, TransDate, RefNum, ItemPrice, "
    "SectionID, RevenueID, ORNum, ProfFee) VALUES "
    "('100', 'H100', 'D002', 'PROFESSIONAL FEE', '2026-12-14 10:00:00.000', 'C1', 0, 'XR', 'XR', 'OR1', "
    "66.5), "
    "('100', 'H100', 'D001', 'PROFESSIONAL FEE', '2026-12-14 11:00:00.000', 'C2', 52, 'XR', 'XR', NULL, 0), "
    "('100', 'H100', 'D001', 'PROFESSIONAL FEE', '2026-12-14 11:00:00.000', 'C2', 0, 'XR', 'XR', NULL, 0), "
    "('200OPD', 'H200', 'D003', 'READER''S FEE', '2026-12-14 12:00:00.000', 'C3', 40, 'CT', 'CT', NULL, 0), "
    "('200OPD', 'H200', 'D004', 'READER''S FEE', '2026-12-14 13:00:00.000', 'C4', 97.5, 'CT', 'CT', NULL, 0)",
};

// Each row: the slip, doctor, description, day, fee, section, receipt, and
// the slip and fee of the row it takes its amount off.
const QString censusRows =
    "SELECT c.RefNum, c.DoctorID, c.Description, CONVERT(varchar(10), c.TransDate, 101), c.ItemPrice, "
    "c.RevenueID, ISNULL(c.ORNum, '-'), ISNULL(f.RefNum + ' ' + CONVERT(varchar(20), f.ItemPrice), '-') "
    "FROM RADIOLOGY..tbRadDailyCensusPF c LEFT JOIN RADIOLOGY..tbRadDailyCensusPF f ON f.CensusID = "
    "c.ReversesID ORDER BY c.CensusID";
const char *const censusAfterTheUpgrade =
    "C1|D002|PROFESSIONAL FEE|12/14/2026|66.5|XR|OR1|-;"
    "C2|D001|PROFESSIONAL FEE|12/14/2026|52|XR|-|-;"
    "C2|D001|PROFESSIONAL FEE|12/14/2026|91.2|XR|-|-;"
    "C3|D003|READER'S FEE|12/14/2026|40|CT|-|-;"
    "C4|D004|READER'S FEE|12/14/2026|97.5|CT|-|-;"
    "C1|D002|CANCELLED: PROFESSIONAL FEE|12/15/2026|-66.5|XR|-|C1 66.50;"
    "C2|D001|CANCELLED: PROFESSIONAL FEE|12/16/2026|-91.2|XR|-|C2 91.20";

} // namespace

TEST(FeeReversalsUpgrade, AFeeLoweredByAnEarlierReversalIsChargedAgainAndReversedOnItsDay)
{
    const servertest::ReadAfterUpgrade read = servertest::readAfterUpgrade(690, rowsBefore, {censusRows});
    for (const QStringList *server : {&read.department, &read.embedded}) {
        SCOPED_TRACE(server == &read.department ? "department server" : "embedded server");
        EXPECT_EQ(server->value(0).toStdString(), censusAfterTheUpgrade);
    }
}

} // namespace fee_reversals_upgrade_test
