// Walk-in (cash) patients: their registration under the number the
// registration drew, and the master file's list, load and correction.

#include "server/procs/all.h"
#include "server/procs/proc_support.h"

#include "platform/database/name_search.h"

#include "platform/vb/birth_date.h"

#include <QDate>

namespace server {

using namespace procs;

namespace {

// A birth date as the clerk typed it, read as the window read it when it
// let the save go, as a date literal; NULL when empty. A text that is no
// date is refused, so that a wrong date never stands in the record as
// another one.
QString birthDate(ProcedureContext &ctx, const QString &procedure, const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return QStringLiteral("NULL");
    if (const std::optional<QDate> date = platform::ReadBirthDate(t))
        return lit(date->toString(QStringLiteral("yyyy-MM-dd")));
    ctx.raise(QStringLiteral("%1: '%2' is not a birth date.").arg(procedure, t));
    return {};
}

// Civil status codes 0 to 5; anything else is kept as no status.
QString civilStatus(const QString &code)
{
    const QString c = code.trimmed();
    return c.size() == 1 && c.at(0) >= QLatin1Char('0') && c.at(0) <= QLatin1Char('5')
               ? lit(c)
               : QStringLiteral("NULL");
}

QString sexLetter(const QString &sex)
{
    return sex.trimmed().toUpper().startsWith(QLatin1Char('M')) ? QStringLiteral("'M'")
                                                                : QStringLiteral("'F'");
}

// A new walk-in patient: number, last, first and middle name, house and
// street, barangay, address code, birth date, civil status, age and sex.
// A number already registered is refused, so no patient is overwritten.
void addCashPatient(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("RADIOLOGY..spRadio_AddCashPatient");
    expectArgs(ctx, args, procedure, {11});
    const QString hosp = argText(args, 0).trimmed();
    if (hosp.isEmpty()) ctx.raise(QStringLiteral("%1: the walk-in number is missing.").arg(procedure));
    takeKeyTurn(ctx, QStringLiteral("PATIENT_DATA..tbCashPatient"), {hosp});
    if (hasRow(ctx, QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbCashPatient WHERE HospNum = %1")
                        .arg(lit(hosp))))
        ctx.raise(QStringLiteral("The walk-in number %1 is already a patient's.").arg(hosp));
    execute(ctx,
            QStringLiteral("INSERT INTO PATIENT_DATA..tbCashPatient (HospNum, LastName, FirstName, "
                           "MiddleName, Address1, Address2, ZipCode, BirthDate, CivilStatusId, Age, Sex) "
                           "VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9, %10, %11)")
                .arg(lit(hosp), lit(argText(args, 1)), lit(argText(args, 2)), lit(argText(args, 3)),
                     lit(argText(args, 4)), lit(argText(args, 5)), lit(argText(args, 6).trimmed()),
                     birthDate(ctx, procedure, argText(args, 7)), civilStatus(argText(args, 8)),
                     lit(argText(args, 9).trimmed()), sexLetter(argText(args, 10))));
}

// The walk-in patients by the start of the last name (mode '0') or of the
// hospital number (mode '1'): number, last, first and middle name first.
void listWalkIn(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("PATIENT_DATA..spGlobal_ListWalkIn");
    expectArgs(ctx, args, procedure, {2});
    const QString mode = argText(args, 0).trimmed();
    const QString text = argText(args, 1).trimmed();
    const QString match = mode == QLatin1String("1")
                              ? QStringLiteral("HospNum LIKE %1").arg(prefixLike(text))
                              : platform::SqlNameStarts(QStringLiteral("LastName"), text);
    returnQuery(ctx, QStringLiteral("SELECT HospNum, LastName, FirstName, MiddleName, Sex, BirthDate "
                                    "FROM PATIENT_DATA..tbCashPatient WHERE %1 "
                                    "ORDER BY LastName, FirstName, HospNum")
                         .arg(match));
}

// One walk-in patient by number, with the town and province of the address
// code when the address list knows it.
void loadWalkIn(ProcedureContext &ctx, const QVariantList &args)
{
    expectArgs(ctx, args, QStringLiteral("PATIENT_DATA..spGlobal_LoadWalkIn"), {1});
    returnQuery(ctx,
                QStringLiteral("SELECT p.HospNum, p.LastName, p.FirstName, p.MiddleName, p.BirthDate, "
                               "p.Age, p.Sex, p.CivilStatusId, p.Address1, p.Address2, "
                               "ISNULL(a.Town + ', ' + ISNULL(a.Province, ''), '') AS Address3, p.ZipCode "
                               "FROM PATIENT_DATA..tbCashPatient p LEFT JOIN BUILD_FILE..tbCoAddress a "
                               "ON a.ZipCode = p.ZipCode WHERE p.HospNum = %1")
                    .arg(lit(argText(args, 0).trimmed())));
}

// Corrects a walk-in patient: number, last, first and middle name, birth
// date, age, sex, civil status, house and street, barangay, address code.
// An unknown number is refused: nothing would be corrected.
void updateWalkIn(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("PATIENT_DATA..spGlobal_UpdateWalkIn");
    expectArgs(ctx, args, procedure, {11});
    const QString hosp = argText(args, 0).trimmed();
    if (!hasRow(ctx, QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbCashPatient WHERE HospNum = %1")
                         .arg(lit(hosp))))
        ctx.raise(QStringLiteral("There is no walk-in patient %1.").arg(hosp));
    // The patient may be removed between the look and the write: the write
    // itself says whether there was still someone to correct.
    const long corrected = execute(
        ctx, QStringLiteral("UPDATE PATIENT_DATA..tbCashPatient SET LastName = %2, FirstName = %3, "
                            "MiddleName = %4, BirthDate = %5, Age = %6, Sex = %7, CivilStatusId = %8, "
                            "Address1 = %9, Address2 = %10, ZipCode = %11 WHERE HospNum = %1")
                 .arg(lit(hosp), lit(argText(args, 1)), lit(argText(args, 2)), lit(argText(args, 3)),
                      birthDate(ctx, procedure, argText(args, 4)), lit(argText(args, 5).trimmed()),
                      sexLetter(argText(args, 6)), civilStatus(argText(args, 7)), lit(argText(args, 8)))
                 .arg(lit(argText(args, 9)), lit(argText(args, 10).trimmed())));
    if (corrected == 0) ctx.raise(QStringLiteral("There is no walk-in patient %1.").arg(hosp));
}

} // namespace

void registerWalkInProcedures(ProcedureRegistry &registry)
{
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_AddCashPatient"), addCashPatient);
    registry.addProcedure(QStringLiteral("PATIENT_DATA..spGlobal_ListWalkIn"), listWalkIn);
    registry.addProcedure(QStringLiteral("PATIENT_DATA..spGlobal_LoadWalkIn"), loadWalkIn);
    registry.addProcedure(QStringLiteral("PATIENT_DATA..spGlobal_UpdateWalkIn"), updateWalkIn);
}

} // namespace server
