// The daily and period reports' procedures on the demo department, called
// with the statements the daily report window sends: each fills its work
// table with today's rows of the DAYLO family, under the employee who asked.
#include "procs_fixture.h"

#include "reports/statements.h"
#include "support/qt_print.h"

using procstest::allText;
namespace rsql = reports::sql;

namespace {

class ReportDailyProcs : public procstest::DemoProcs {
protected:
    ReportDailyProcs() { today = rows("SELECT convert(varchar(10), getdate(), 101)"); }
    QString films(const QString &user)
    {
        return rows("SELECT Kind, RevenueID, FilmCode, Film, PatientType, Quantity FROM "
                    "RADIOLOGY..tbRadioDailyFilmRep WHERE UserID = '" +
                    user + "' AND RevenueID = 'XR' ORDER BY FilmCode, PatientType");
    }
    QString census(const QString &user, const QString &hospPrefix = "H98")
    {
        return rows("SELECT PatientType, RequestNum, IdNum, PatientName, Description FROM "
                    "RADIOLOGY..tbRadioDailyCensusRep WHERE UserID = '" +
                    user + "' AND HospNum LIKE '" + hospPrefix + "%' ORDER BY RequestNum");
    }

    QString today;
};

TEST_F(ReportDailyProcs, FilmsUsedAndWastedOfTheDayPerFilmAndPatientType)
{
    // Today's demo X-rays used films of both kinds.
    exec(rsql::FilmsUsedOfDay(today, "2001"));
    EXPECT_TRUE(films("2001").contains("USED|XR|2|10 X 12|O|")) << films("2001").toStdString();

    // A day of its own: an in-patient's and an out-patient's X-rays, one
    // cancelled, and a film spoilt.
    exec("INSERT INTO RADIOLOGY..tbXRRequest (RequestNum, RevenueID, HospNum, IdNum, Code, TransDate) VALUES "
         "('T1', 'XR', 'H980002', '198002', 'XR001', '2020-01-15 08:00:00.000'), "
         "('T2', 'XR', 'H980003', '980003OPD', 'XR001', '2020-01-15 09:00:00.000'), "
         "('T3', 'XR', 'H980003', '980003OPD', 'XR001', '2020-01-15 10:00:00.000')");
    exec("UPDATE RADIOLOGY..tbXRRequest SET swfin = 'C' WHERE RequestNum = 'T3'");
    exec("INSERT INTO RADIOLOGY..tbRadioRequestDetails (RequestNum, RevenueID, Film1, Film2) VALUES "
         "('T1', 'XR', '1', '2'), ('T2', 'XR', NULL, '1'), ('T3', 'XR', '5', '5')");
    exec("INSERT INTO RADIOLOGY..tbRadioFilmWaste (RequestNum, RevenueID, FilmCode, Quantity, TransDate) "
         "VALUES "
         "('T1', 'XR', '2', 1, '2020-01-15 08:20:00.000'), ('T2', 'XR', '1', 2, '2020-01-16 09:00:00.000')");
    exec(rsql::FilmsUsedOfDay("01/15/2020", "2001"));
    EXPECT_EQ(films("2001"), "USED|XR|1|8 X 10|I|1;USED|XR|2|10 X 12|I|2;USED|XR|2|10 X 12|O|1");

    // The wastage, as the daily window sends it (two values) and as the
    // launcher sends it (a period): each run replaces that employee's rows only.
    exec(rsql::FilmsWasted("01/15/2020", "2002"));
    EXPECT_EQ(films("2002"), "WASTE|XR|2|10 X 12|I|1");
    exec(rsql::FilmsWasted("01/15/2020", "2001", "01/16/2020"));
    EXPECT_EQ(films("2001"), "WASTE|XR|1|8 X 10|O|2;WASTE|XR|2|10 X 12|I|1");
    EXPECT_EQ(films("2002"), "WASTE|XR|2|10 X 12|I|1");
    exec(rsql::FilmsWasted("01/01/2000", "2001", "01/02/2000"));
    EXPECT_EQ(films("2001"), "");
}

TEST_F(ReportDailyProcs, DailyAndPeriodCensusTakeTheSectionGroupsPatientsOfTheirType)
{
    exec(rsql::DailyCensus("I", "2", today, "2001"));
    EXPECT_EQ(census("2001"), "I|RD980001|198002|DAYLO, PEDRO REYES|Chest PA");
    // Every row of the census is an in-patient's.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM RADIOLOGY..tbRadioDailyCensusRep WHERE UserID = '2001' AND "
                   "RIGHT(IdNum, 3) = 'OPD'"),
              "0");
    exec(rsql::DailyCensus("O", "2", today, "2001"));
    EXPECT_EQ(census("2001"), "O|RD980002|980003OPD|DAYLO, ISABEL CRUZ|Chest PA");
    // Another group's sections: none of the X-rays.
    exec(rsql::DailyCensus("O", "1", today, "2001"));
    EXPECT_EQ(census("2001"), "");

    exec(rsql::PeriodCensus("I", "2", "01/01/2000", today, "2003"));
    EXPECT_EQ(census("2003"), "I|RD980001|198002|DAYLO, PEDRO REYES|Chest PA");
    exec(rsql::PeriodCensus("O", "2", "01/01/2000", "01/31/2000", "2003"));
    EXPECT_EQ(census("2003", ""), "");
}

TEST_F(ReportDailyProcs, DailyDischargesListTheAdmissionsDischargedThatDay)
{
    exec(rsql::DailyDischarges(today));
    const QString list = rows("SELECT IDNum, PatientName, RoomID FROM PATIENT_DATA..tbAdmDailyDischargeRep "
                              "WHERE HospNum LIKE 'H98%'");
    EXPECT_EQ(list, "198001|DAYLO, CARMEN REYES|301");
    // Asked again, the day's list is the same, not doubled.
    exec(rsql::DailyDischarges(today));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM PATIENT_DATA..tbAdmDailyDischargeRep WHERE HospNum LIKE 'H98%'"),
              "1");
}

TEST_F(ReportDailyProcs, RefusesCallsThatNameNoDayOrTheWrongNumberOfValues)
{
    struct Case {
        const char *name;
        QString statement;
        QString refusal;
    };
    const Case cases[] = {
        {"a date box left half typed", rsql::FilmsUsedOfDay("12/__/____", "2001"), "is not a date"},
        {"a census of no day", rsql::DailyCensus("I", "2", "", "2001"), "is not a date"},
        {"a reversed period", rsql::PeriodCensus("O", "2", "12/31/2026", "12/01/2026", "2001"),
         "ends before it begins"},
        {"a discharge list of no day", rsql::DailyDischarges("13/45/2026"), "is not a date"},
        {"four values of the wastage",
         "RADIOLOGY..spRadio_InOutDailyRep_Waste '12/01/2026','2001','12/02/2026','x'", "too many arguments"},
        {"one value of the wastage", "RADIOLOGY..spRadio_InOutDailyRep_Waste '12/01/2026'", "@p2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(refusal(c.statement).contains(c.refusal, Qt::CaseInsensitive))
            << refusal(c.statement).toStdString();
    }
    EXPECT_EQ(rows("SELECT COUNT(*) FROM RADIOLOGY..tbRadioDailyCensusRep"), "0");
}

} // namespace
