// The late-charge entry's server procedures: the billed registrations a
// clerk may still charge, the age of a birth date, and the closing billing
// update of a late charge.

#include "server/procs/all.h"
#include "server/procs/functions.h"
#include "server/procs/proc_support.h"

#include "platform/database/name_search.h"

namespace server {

using namespace procs;

namespace {

// The registrations whose bill is made (a billing date), by the start of the last name or,
// when the text is a registration number (it ends in a digit, or in "OPD"),
// by the start of that number. Nineteen columns in the order the search
// window reads them: hospital number, registration, last, first and middle
// name, room, admission and discharge dates, patient type, civil status,
// sex, birth date, age, house and street, barangay, town, province, account
// and company class. An empty text lists nothing.
void billedPatients(ProcedureContext &ctx, const QVariantList &args)
{
    expectArgs(ctx, args, QStringLiteral("RADIOLOGY..spGlobal_BilledPatients"), {1});
    const QString text = argText(args, 0).trimmed();
    const QStringList columns = {
        QStringLiteral("HospNum"),       QStringLiteral("IDNum"),       QStringLiteral("LastName"),
        QStringLiteral("FirstName"),     QStringLiteral("MiddleName"),  QStringLiteral("RoomID"),
        QStringLiteral("AdmDate"),       QStringLiteral("DcrDate"),     QStringLiteral("PatientType"),
        QStringLiteral("CivilStatus"),   QStringLiteral("Sex"),         QStringLiteral("BirthDate"),
        QStringLiteral("Age"),           QStringLiteral("HouseStreet"), QStringLiteral("Barangay"),
        QStringLiteral("Town"),          QStringLiteral("Province"),    QStringLiteral("AccountNum"),
        QStringLiteral("CompanyClassID")};
    if (text.isEmpty()) {
        ctx.returnResult(textResult(columns));
        return;
    }
    const bool byNumber = text.back().isDigit() || text.endsWith(QLatin1String("OPD"), Qt::CaseInsensitive);
    const QString where = byNumber ? QStringLiteral("p.IDNum LIKE %1").arg(prefixLike(text))
                                   : platform::SqlNameStarts(QStringLiteral("m.LastName"), text);
    // Each kind of registration gives its first 500 in the list's order (a
    // name search walks the name index and stops there), then the two are
    // merged.
    const QString order = byNumber ? QStringLiteral("p.IDNum") : QStringLiteral("m.LastName, m.FirstName");
    const QString select = QStringLiteral(
        "SELECT TOP 500 m.HospNum, p.IDNum, m.LastName, m.FirstName, m.MiddleName, %1 AS RoomID, "
        "convert(varchar(10), %2, 101) AS AdmDate, %3 AS DcrDate, '%4' AS PatientType, m.CivilStatus, m.Sex, "
        "convert(varchar(10), m.BirthDate, 101) AS BirthDate, "
        "ISNULL(Laboratory.dbo.fn_LabComputeAge(m.BirthDate, getdate()), 0) AS Age, "
        "m.HouseStreet, m.Barangay, m.Town, m.Province, p.AccountNum, c.HMOClass AS CompanyClassID "
        "FROM PATIENT_DATA..%5 p JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum "
        "LEFT OUTER JOIN BUILD_FILE..tbCoCompany c ON c.AccountNum = p.AccountNum "
        "WHERE p.BillingDate IS NOT NULL AND %6 ORDER BY %7");
    const QString inPatients = select.arg(QStringLiteral("p.RoomID"), QStringLiteral("p.AdmDate"),
                                          QStringLiteral("convert(varchar(10), p.DcrDate, 101)"),
                                          QStringLiteral("I"), QStringLiteral("tbPatient"), where, order);
    const QString outPatients =
        select.arg(QStringLiteral("''"), QStringLiteral("p.RegDate"), QStringLiteral("''"),
                   QStringLiteral("O"), QStringLiteral("tbOutPatient"), where, order);
    // The merged list names its columns itself, so every server gives them
    // in the spelling above.
    QStringList named;
    for (const QString &column : columns)
        named << QStringLiteral("x.%1 AS %1").arg(column);
    returnQuery(
        ctx, QStringLiteral("SELECT TOP 500 %1 FROM (SELECT * FROM (%2) a UNION ALL SELECT * FROM (%3) b) x "
                            "ORDER BY 3, 4, 2")
                 .arg(named.join(QStringLiteral(", ")), inPatients, outPatients));
}

// One row: the age in whole years of a birth date today, 0 for a text that
// is no date.
void labGetAge(ProcedureContext &ctx, const QVariantList &args)
{
    expectArgs(ctx, args, QStringLiteral("Laboratory..Lab_GetAge"), {1});
    const QVariant age = functions::labComputeAge(
        ctx, {argText(args, 0), scalarText(ctx, QStringLiteral("SELECT getdate()"))});
    ctx.returnResult(
        textResult({QStringLiteral("Age")}, {{age.isNull() ? QStringLiteral("0") : age.toString()}}));
}

// The closing billing update of a late charge: the registration's bill
// counts one more late charge (the second value, a mode, is "0").
void updateReceivableOtherInfo(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("Billing..sp_Pars_UpdateReceivableOtherInfo");
    expectArgs(ctx, args, procedure, {2});
    const QString idNum = argText(args, 0).trimmed();
    const QString billed =
        QStringLiteral("SELECT 1 FROM PATIENT_DATA..%1 WHERE IDNum = %2 AND BillingDate IS NOT NULL");
    if (!hasRow(ctx, billed.arg(QStringLiteral("tbPatient"), lit(idNum))) &&
        !hasRow(ctx, billed.arg(QStringLiteral("tbOutPatient"), lit(idNum))))
        ctx.raise(QStringLiteral("%1: the registration %2 has no bill.").arg(procedure, idNum));
    // Each late charge counts, also two first ones saved at once: the second
    // waits for the first's row and adds to it.
    takeKeyTurn(ctx, QStringLiteral("PATIENT_DATA..tbReceivableOtherInfo"), {idNum});
    if (execute(ctx, QStringLiteral(
                         "UPDATE PATIENT_DATA..tbReceivableOtherInfo SET LateCharges = LateCharges + 1, "
                         "LastCharge = getdate() WHERE IDNum = %1")
                         .arg(lit(idNum))) == 0)
        execute(ctx, QStringLiteral(
                         "INSERT INTO PATIENT_DATA..tbReceivableOtherInfo (IDNum, LateCharges, LastCharge) "
                         "VALUES (%1, 1, getdate())")
                         .arg(lit(idNum)));
}

} // namespace

void registerReceivableProcedures(ProcedureRegistry &registry)
{
    registry.addProcedure(QStringLiteral("RADIOLOGY..spGlobal_BilledPatients"), billedPatients);
    registry.addProcedure(QStringLiteral("Laboratory..Lab_GetAge"), labGetAge);
    registry.addProcedure(QStringLiteral("Billing..sp_Pars_UpdateReceivableOtherInfo"),
                          updateReceivableOtherInfo);
}

} // namespace server
