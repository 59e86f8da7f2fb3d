// The demo department has rows for the census and the film-loan reports: the
// day's census lists the current admissions by station, and loans of the
// demo requests are out and back.
#include "support/demo_department.h"

#include "common/server_time.h"
#include "common/session.h"

class ViewerDemo : public DemoDepartmentSuite<> {};

TEST_F(ViewerDemo, TheCensusAndTheFilmLoansHaveRows)
{
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"));
    db->Execute(QStringLiteral("Patient_Data..sp_adm_censusbystation '%1', ''").arg(today));
    const int census =
        db->Execute("SELECT COUNT(*) FROM PATIENT_DATA..tbCensusReport WHERE Arrangement = 'S' "
                    "AND Station IS NOT NULL")
            .Text(0)
            .toInt();
    EXPECT_GE(census, 60); // the ward and ICU beds at least
    EXPECT_EQ(
        db->Execute("SELECT COUNT(*) FROM RADIOLOGY..tbRadioFilmLoans l JOIN RADIOLOGY..tbRadiologyRequests "
                    "r ON r.RequestNum = l.RequestNum AND r.RevenueID = l.RevenueID")
            .Text(0),
        "4");
    EXPECT_EQ(db->Execute("SELECT COUNT(*) FROM RADIOLOGY..tbRadioFilmLoans WHERE RevenueID = 'XR' AND "
                          "ReturnedDate IS NULL")
                  .Text(0),
              "2"); // out since yesterday, and overdue
}
