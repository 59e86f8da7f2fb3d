/*
 * Builds the texts that append to the nurse log book and read a patient's billing flags, status
 * and doctor. The patient lookups trim the registration number before quoting it, so blanks around
 * it do not spoil the match.
 */
#include "unitrequests/statements.h"

#include "platform/database/database.h"

namespace unitrequests::sql {

using platform::SqlLiteral;

QString AppendNurseLogBook(const QStringList &values)
{
    QStringList quoted;
    for (const QString &value : values)
        quoted << SqlLiteral(value);
    // The arguments go by position, so the list must follow the procedure's parameter order and
    // hold at least one value; two values give both literals, then the fixed 0.
    return QStringLiteral("STATION..Nurse_AppendNurseLogBook ") + quoted.join(QLatin1Char(',')) +
           QStringLiteral(",0");
}

QString OutPatientCashBasis(const QString &idNum)
{
    return QStringLiteral("SELECT AskCashbasis FROM PATIENT_DATA..tbPatient2 WHERE IdNum = ") +
           SqlLiteral(idNum.trimmed());
}

QString OutPatientStatus(const QString &idNum)
{
    return QStringLiteral("SELECT OPDStatus FROM PATIENT_DATA..tbOutPatient WHERE IDNum = ") +
           SqlLiteral(idNum.trimmed());
}

QString ConfinedPatientFlags(const QString &idNum)
{
    return QStringLiteral("SELECT Askcashbasis, OkeyPH FROM PATIENT_DATA..tbPatient2 WHERE IdNum = ") +
           SqlLiteral(idNum.trimmed());
}

QString PatientDoctor(const QString &idNum)
{
    // One arg call fills both %1 markers. UNION ALL keeps duplicates, so a number found in both
    // tables gives two rows.
    return QStringLiteral(
               "SELECT AttendingDR1 AS DoctorID FROM PATIENT_DATA..tbPatient WHERE IDNum = %1 "
               "UNION ALL SELECT DoctorID1 AS DoctorID FROM PATIENT_DATA..tbOutPatient WHERE IDNum "
               "= %1")
        .arg(SqlLiteral(idNum.trimmed()));
}

} // namespace unitrequests::sql
