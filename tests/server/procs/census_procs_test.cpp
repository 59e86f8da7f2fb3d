// The census procedures on the demo department, with the statements the
// census window sends: the day's census by station and by name, each
// replacing that day's earlier one; and the film loans the demo lends.
#include "procs_fixture.h"

#include "reports/statements.h"

#include <QDate>

using procstest::allText;

namespace {

class CensusProcs : public procstest::DemoProcs {};

TEST_F(CensusProcs, TheDaysCensusIsPreparedOncePerArrangement)
{
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"));
    const QString inHospital = rows("SELECT COUNT(*) FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL");
    for (int run = 0; run < 2; ++run) {
        db->Execute(reports::sql::CensusByStation(today));
        db->Execute(reports::sql::CensusAllPatients(today));
    }
    EXPECT_EQ(rows("SELECT COUNT(*) FROM PATIENT_DATA..tbCensusReport WHERE Arrangement = 'S'"), inHospital);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM PATIENT_DATA..tbCensusReport WHERE Arrangement = 'A'"), inHospital);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM PATIENT_DATA..tbCensusReport WHERE Arrangement = 'S' AND "
                   "Station = 'Intensive Care Unit'"),
              "6");
    EXPECT_THROW(db->Execute(reports::sql::CensusByStation(QStringLiteral("13/45/2026"))), platform::DbError);
}

TEST_F(CensusProcs, TheDemoLendsFilmsOfItsRequests)
{
    EXPECT_EQ(
        rows("SELECT l.RequestNum, r.RevenueID FROM RADIOLOGY..tbRadioFilmLoans l JOIN "
             "RADIOLOGY..tbRadiologyRequests r ON r.RequestNum = l.RequestNum WHERE l.ReturnedDate IS NULL "
             "ORDER BY l.RequestNum"),
        "9000005|XR;9000007|XR;9000015|CT");
}

} // namespace
