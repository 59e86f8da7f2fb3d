/*
 * Builds the SQL text for exam pricing and runs none of it. Each function joins fixed text with
 * values passed through one quoting helper, and the caller sends the result to the database.
 */
#include "pricing/statements.h"

#include "platform/database/database.h"

namespace pricing::sql {

namespace {
// The statements put no quote marks round a value themselves, so a new one has to pass its values
// through here as well.
QString q(const QString &value)
{
    return platform::SqlLiteral(value);
}
} // namespace

QString OpenQuantity(const QString &code, const QString &section)
{
    // IsNull turns a missing OpenQuantity into '0', so the caller sees no null in that column.
    return QStringLiteral("Select IsNull(OpenQuantity,'0') OpenQuantity, Classification from "
                          "Radiology..tbBillExamListing Where ItemID =  ") +
           q(code) + QStringLiteral(" and RevenueID = ") + q(section);
}

QString ExamListing(const QString &department, const QString &code)
{
    return QStringLiteral("SELECT * from RADIOLOGY..tbBillExamListing WHERE RevenueID = ") + q(department) +
           QStringLiteral(" and ItemID = ") + q(code);
}

QString OtherRevenue(const QString &otherSection, const QString &code)
{
    return QStringLiteral("SELECT * from Build_File..TbCoOtherRevenue WHERE OtherSectionID = ") +
           q(otherSection) + QStringLiteral(" and OtherRevenueID = ") + q(code);
}

QString BusinessClass(const QString &registration)
{
    // The function's result has no column name of its own; [class] gives it the one to read it by.
    return QStringLiteral("select RADIOLOGY.dbo.fn_GetBusinessClass(") + q(registration.trimmed()) +
           QStringLiteral(")[class]");
}

QString HmoClass(const QString &idNum)
{
    // A stored procedure called without EXEC, which SQL Server accepts only as the first statement
    // of a batch. Nothing may be put before it.
    return QStringLiteral("RADIOLOGY..Radiology_CheckIfHMO ") + q(idNum.trimmed());
}

QString SpecialHmoRate(const QString &code, const QString &section, const QString &hmo)
{
    // The arguments go by position: code, section, then HMO.
    return QStringLiteral("Radiology..Radio_SpecialHMORates ") + q(code) + QLatin1Char(',') + q(section) +
           QLatin1Char(',') + q(hmo);
}

QString AdmissionType9(const QString &admission)
{
    // The type is part of the condition, so an admission of another type gives no row rather than
    // a different value.
    return QStringLiteral("SELECT AdmissionTypeID FROM PATIENT_DATA..TBPATIENT2 WHERE IDNUM = ") +
           q(admission) + QStringLiteral(" and admissionTypeID = '9'");
}

QString MasterRateF(RateFMaster master, const QString &code, const QString &department)
{
    // The first three masters are keyed by the exam code alone and ignore the department. Other
    // revenue leaves the switch for the last statement, which needs both.
    switch (master) {
    case RateFMaster::CT:
        return QStringLiteral("select RateF from Build_file..tbcoCTexam where CTexamid = ") + q(code);
    case RateFMaster::XRay:
        return QStringLiteral("select RateF from Build_File..tbCoXrayExam where XrayExamID = ") + q(code);
    case RateFMaster::Ultrasound:
        return QStringLiteral("select RateF from Build_file..tbcOULTRAexam where ULTRAexamid = ") + q(code);
    case RateFMaster::OtherRevenue:
        break;
    }
    return QStringLiteral("select RateF from Build_file..tbCoOtherRevenueID where OtherRevevenueID = ") +
           q(code) + QStringLiteral(" and OtherSectionID = ") + q(department);
}

} // namespace pricing::sql
