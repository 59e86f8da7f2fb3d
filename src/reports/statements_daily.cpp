// The daily and period reports' procedure calls.
#include "reports/statements.h"

#include "platform/database/database.h"

namespace reports::sql {

QString FilmsUsedOfDay(const QString &date, const QString &employeeCode)
{
    // The space that ends the procedure name is needed: it parts the name from the values appended
    // to it.
    return QStringLiteral("RADIOLOGY..spRadio_InOutDailyRep ") + platform::SqlLiterals({date, employeeCode});
}

// The number of values depends on `to`: with it empty the procedure gets two, the date and the
// employee code; otherwise `to` follows as a third. The employee code stays second in both cases.
QString FilmsWasted(const QString &from, const QString &employeeCode, const QString &to)
{
    QStringList values{from, employeeCode};
    if (!to.isEmpty()) values << to;
    return QStringLiteral("RADIOLOGY..spRadio_InOutDailyRep_Waste ") + platform::SqlLiterals(values);
}

QString DailyCensus(const QString &patientType, const QString &gtype, const QString &date,
                    const QString &employeeCode)
{
    // Only an exact "I" picks the in-patient procedure; "O", "A", a lower-case "i" or an empty
    // type goes to the out-patient one.
    const QString procedure = patientType == QLatin1String("I")
                                  ? QStringLiteral("RADIOLOGY..spRadio_DailyIn ")
                                  : QStringLiteral("RADIOLOGY..spRadio_DailyOut ");
    return procedure + platform::SqlLiterals({gtype, date, employeeCode});
}

QString PeriodCensus(const QString &patientType, const QString &gtype, const QString &from, const QString &to,
                     const QString &employeeCode)
{
    // The same choice as in DailyCensus, but these procedures take both ends of the period, so the
    // employee code moves from third place to fourth.
    const QString procedure = patientType == QLatin1String("I")
                                  ? QStringLiteral("RADIOLOGY..spRadio_MonthlyIn ")
                                  : QStringLiteral("RADIOLOGY..spRadio_MonthlyOut ");
    return procedure + platform::SqlLiterals({gtype, from, to, employeeCode});
}

QString DailyDischarges(const QString &date)
{
    return QStringLiteral("patient_data..sp_Adm_DailyDischarges ") + platform::SqlLiterals({date});
}

} // namespace reports::sql
