// A patient's age as the server works it out from the birth date: whole
// years completed on the server's day, on either server, in every list and
// header that gives one. Joy Miranda (H009504), whose X-ray 8200001 (slip
// C8201X) waits for its result, is given the birth dates of the cases.
#include "procs_fixture.h"

#include "common/statements.h"
#include "lookups/statements.h"
#include "results/statements.h"
#include "unitrequests/statements.h"
#include "worklist/schedule_statements.h"

#include "server/dialect/dialect.h"

namespace {

class Ages : public procstest::DemoProcs {
protected:
    void TearDown() override { server::dialect::setClock({}); }

    void bornOn(const QDate &birth)
    {
        const QString date = platform::SqlLiteral(birth.toString(Qt::ISODate));
        exec("UPDATE PATIENT_DATA..tbMaster SET BirthDate = " + date + " WHERE HospNum = 'H009504'");
        exec("UPDATE RADIOLOGY..tbXRRequest SET Birthdate = " + date + " WHERE HospNum = 'H009504'");
    }
    // The `column` of the first row of the patient's in the statement's result.
    QString ofPatient(const QString &sql, const QString &column = QStringLiteral("Age"))
    {
        platform::Recordset rs = db->Execute(sql);
        const int hosp = rs.FieldIndex(QStringLiteral("HospNum")) >= 0
                             ? rs.FieldIndex(QStringLiteral("HospNum"))
                             : rs.FieldIndex(QStringLiteral("Hosp. No."));
        for (; !rs.Eof(); rs.MoveNext())
            if (hosp < 0 || rs.Text(hosp).trimmed() == QLatin1String("H009504"))
                return rs.Text(column).trimmed();
        return QStringLiteral("(no row)");
    }
};

struct AgeCase {
    const char *what;
    QDate today, birth;
    const char *age;
};

const AgeCase ageCases[] = {
    {"the day before the first birthday", {2026, 12, 14}, {2025, 12, 15}, "0"},
    {"the first birthday", {2026, 12, 14}, {2025, 12, 14}, "1"},
    {"born today", {2026, 12, 14}, {2026, 12, 14}, "0"},
    {"eleven months old", {2026, 12, 14}, {2026, 1, 10}, "0"},
    {"the day before the 105th birthday", {2026, 12, 14}, {1921, 12, 15}, "104"},
    {"the 105th birthday", {2026, 12, 14}, {1921, 12, 14}, "105"},
    {"born on 29 February, on 28 February", {2026, 2, 28}, {2000, 2, 29}, "25"},
    {"born on 29 February, on 1 March", {2026, 3, 1}, {2000, 2, 29}, "26"},
    {"born on 29 February, on 29 February", {2028, 2, 29}, {2000, 2, 29}, "28"},
    {"born on 29 February, on 28 February of a leap year", {2028, 2, 28}, {2000, 2, 29}, "27"},
};

// Each statement that gives the patient's age, in each case.
TEST_F(Ages, EveryAgeIsInYearsCompletedOnTheServersDay)
{
    exec("INSERT INTO RADIOLOGY..tbRadioSchedule (RevenueID, IDNum, Status, ExamDate, ExamTime, HospNum, "
         "RefNum, ItemID, UserID, DoctorID, isportable, DateSaved) VALUES ('XR', '003168OPD', '', "
         "'2026-01-05 00:00:00.000', '08:00:00 AM', 'H009504', 'REFNNUM', 'XR001', '2001', 'D004', 0, "
         "'2026-01-01 08:00:00.000')");
    const struct {
        const char *who;
        QString sql;
    } statements[] = {
        {"the patient's particulars", common::statements::PatientInfo("H009504")},
        {"the result window's request", results::sql::LoadRequest("2", "8200001")},
        {"the cancellation's request header", unitrequests::sql::LoadRequestHeader("C8201X", "")},
        {"the registrations pick list by number", lookups::sql::CashAssessmentInfo(5, 1, "H009504")},
        {"the walk-in pick list by number", lookups::sql::CashAssessmentInfo(1, 1, "H009504")},
        {"the registered out-patients", "RADIOLOGY..spGlobal_RegisteredOPD '0', '0', 'Miranda'"},
        {"the schedule", worklist::sql::GetSchedule("XR", "01/01/2026", "01/31/2026")},
    };
    for (const AgeCase &c : ageCases) {
        SCOPED_TRACE(c.what);
        server::dialect::setClock([&c] { return QDateTime(c.today, QTime(10, 0)); });
        bornOn(c.birth);
        for (const auto &s : statements) {
            SCOPED_TRACE(s.who);
            EXPECT_EQ(ofPatient(s.sql).toStdString(), c.age);
        }
    }
}

// A senior citizen's discount from the day he is 60, not from new year.
TEST_F(Ages, TheSeniorCitizensDiscountBeginsOnTheSixtiethBirthday)
{
    exec("DELETE FROM RADIOLOGY..tbRadioPatientDiscount WHERE HospNum = 'H009504'");
    server::dialect::setClock([] { return QDateTime(QDate(2026, 12, 14), QTime(10, 0)); });
    const struct {
        QDate birth;
        const char *type;
    } cases[] = {{{1966, 12, 15}, ""}, {{1966, 12, 14}, "SM"}, {{1966, 1, 1}, "SM"}, {{1967, 1, 1}, ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.birth.toString(Qt::ISODate).toStdString());
        bornOn(c.birth);
        EXPECT_EQ(rows(lookups::sql::DiscountType("H009504", "003168OPD")).toStdString(), c.type);
    }
}

} // namespace
