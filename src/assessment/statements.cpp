/*
 * Builds the SQL text of the walk-in patients' statements and runs none of it; the caller executes
 * each string on its own connection. Drawing a number takes four of them in a fixed order: hold
 * the counter, read it, advance it, then count the patients who already have the number. The
 * stored procedure calls pass their arguments by position, so the order of the values in the code
 * is part of the contract with the server.
 */
#include "assessment/statements.h"

#include "platform/database/database.h"

namespace assessment::sql {

using platform::SqlLiteral;

QString HoldWalkInCounter()
{
    // Sets the column to itself: no value changes, but the update makes the server lock the row
    // until the transaction ends.
    return QStringLiteral("UPDATE PATIENT_DATA..tbLastWalkInNum SET transnum = transnum");
}

QString WalkInCounter()
{
    return QStringLiteral("SELECT * FROM PATIENT_DATA..tbLastWalkInNum");
}

QString AdvanceWalkInCounter(const QString &lastOpd, const QString &transNum)
{
    // There is no WHERE clause, so the table is treated as holding a single counter row.
    return QStringLiteral("UPDATE PATIENT_DATA..tbLastWalkInNum SET lastopd = %1, transnum = %2")
        .arg(SqlLiteral(lastOpd), SqlLiteral(transNum));
}

QString CashPatientCount(const QString &hospNum)
{
    return QStringLiteral("select Count(*) [RecCount] from PATIENT_DATA..tbCashPatient where Hospnum = %1")
        .arg(SqlLiteral(hospNum));
}

QString AddCashPatient(const WalkInPatient &p)
{
    // One arg() call fills all the places in a single pass, so a typed value that itself contains
    // "%2" is left alone; chained calls would substitute into it.
    return QStringLiteral("RADIOLOGY..spRadio_AddCashPatient %1,%2,%3,%4,%5,%6,%7,%8,%9,%10,%11")
        .arg(SqlLiteral(p.hospNum), SqlLiteral(p.lastName), SqlLiteral(p.firstName), SqlLiteral(p.middleName),
             SqlLiteral(p.house), SqlLiteral(p.barangay), SqlLiteral(p.addressCode), SqlLiteral(p.birthDate),
             SqlLiteral(p.civilStatus), SqlLiteral(p.age), SqlLiteral(p.sex));
}

QString ListWalkIn(int mode, const QString &text)
{
    return QStringLiteral("PATIENT_DATA..spGlobal_ListWalkIn %1,%2")
        .arg(SqlLiteral(QString::number(mode)), SqlLiteral(text));
}

QString LoadWalkIn(const QString &hospNum)
{
    return QStringLiteral("PATIENT_DATA..spGlobal_LoadWalkIn %1").arg(SqlLiteral(hospNum));
}

QString UpdateWalkIn(const WalkInCorrection &c)
{
    // The order differs from AddCashPatient: here the birth date, age and sex come before the
    // civil status, and the address comes last.
    return QStringLiteral("PATIENT_DATA..spGlobal_UpdateWalkIn %1,%2,%3,%4,%5,%6,%7,%8,%9,%10,%11")
        .arg(SqlLiteral(c.hospNum), SqlLiteral(c.lastName), SqlLiteral(c.firstName), SqlLiteral(c.middleName),
             SqlLiteral(c.birthDate), SqlLiteral(c.age), SqlLiteral(c.sex), SqlLiteral(c.civilStatus),
             SqlLiteral(c.address1), SqlLiteral(c.address2), SqlLiteral(c.zipCode));
}

} // namespace assessment::sql
