/*
 * Builds the SQL text for late-charge entry; running it is left to the caller. Values are joined
 * in as the literals SqlLiteral makes, so the templates put no quotes of their own around them.
 */
#include "receivables/statements.h"

#include "platform/database/database.h"

using platform::SqlLiteral;

namespace receivables::sql {

QString BilledPatients(const QString &text)
{
    return QStringLiteral("RADIOLOGY..spGlobal_BilledPatients ") + SqlLiteral(text);
}

QString AgeOfBirthDate(const QString &birthDate)
{
    return QStringLiteral("Laboratory..Lab_GetAge ") + SqlLiteral(birthDate);
}

QString RoomRecord(const QString &roomId)
{
    return QStringLiteral("Select * From Build_file..tbcoRoom where roomid = ") + SqlLiteral(roomId);
}

QString OutPatientAccount(const QString &idNum)
{
    return QStringLiteral("Select  Hospnum,accountNum from  Patient_Data..tboutpatient where  idnum = ") +
           SqlLiteral(idNum);
}

QString DefaultFilm(const QString &examCode, const QString &section)
{
    // Both markers are filled in one arg call, so a "%2" typed inside an exam code stays as it is.
    return QStringLiteral("SELECT * FROM Radiology..tbInvDefaultFilm WHERE ItemID = %1 and DepartmentID = %2")
        .arg(SqlLiteral(examCode), SqlLiteral(section));
}

QString UpdateReceivableOtherInfo(const QString &idNum)
{
    // Trimmed here; the statements above pass their text as given.
    return QStringLiteral("Billing..sp_Pars_UpdateReceivableOtherInfo ") + SqlLiteral(idNum.trimmed()) +
           QStringLiteral(", '0'");
}

} // namespace receivables::sql
