// The package and prepaid requests' lists and their "recognized" marks, the
// change of a slip's requesting doctor, the emergency-room charges of
// admitted patients and the charge-slip numbers clerks enter by hand.

#include "server/procs/all.h"
#include "server/procs/proc_support.h"

#include "platform/database/name_search.h"

#include <QDate>

namespace server {

using namespace procs;

namespace {

// A date as the workstation writes it ("12/13/2026", "12/13/2026 8:30:00 AM")
// or in the stored form; the day only. A text that is no date is refused.
QDate dayOf(ProcedureContext &ctx, const QString &procedure, const QString &text)
{
    const QString day = text.trimmed().section(QLatin1Char(' '), 0, 0);
    for (const char *format : {"M/d/yyyy", "MM/dd/yyyy", "yyyy-MM-dd"}) {
        const QDate date = QDate::fromString(day, QLatin1String(format));
        if (date.isValid()) return date;
    }
    ctx.raise(QStringLiteral("%1: '%2' is not a date.").arg(procedure, text));
}

QString dayLiteral(const QDate &date)
{
    return lit(date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00.000"));
}

// The prepaid exams of a section not yet recognized: the hospital number
// first and the charge slip eighth, as the pending list reads them.
void searchPrepaidRequest(ProcedureContext &ctx, const QVariantList &args)
{
    expectArgs(ctx, args, QStringLiteral("RADIOLOGY..spRadio_SearchPrepaidRequest"), {1});
    returnQuery(ctx,
                QStringLiteral("SELECT c.HospNum, c.IdNum, m.LastName, m.FirstName, m.MiddleName, c.ItemID, "
                               "c.Description, c.ChargeSlip, 'Pending' AS Status, "
                               "convert(varchar(10), c.TransDate, 101) AS RequestDate, c.Amount "
                               "FROM PREPAID..tbPrepaidCharges c "
                               "LEFT OUTER JOIN PATIENT_DATA..tbMaster m ON m.HospNum = c.HospNum "
                               "WHERE c.RevenueID = %1 AND ISNULL(c.PrintStatus, 0) = 0 "
                               "ORDER BY c.TransDate, c.ChargeSlip, c.ID")
                    .arg(lit(argText(args, 0).trimmed())));
}

// The requesting doctor of a charge slip's exams (the type code names no
// further choice here).
void getRequestingDoctor(ProcedureContext &ctx, const QVariantList &args)
{
    expectArgs(ctx, args, QStringLiteral("Radiology..spRadio_GetRequestingDoctor"), {1, 2});
    returnQuery(ctx, QStringLiteral("SELECT TOP 1 %2 AS DoctorName "
                                    "FROM RADIOLOGY..tbRadiologyRequests r "
                                    "JOIN BUILD_FILE..tbCoDoctor d ON d.DoctorID = r.RequestDoctorCode "
                                    "WHERE r.RefNum = %1")
                         .arg(lit(argText(args, 0).trimmed()),
                              platform::SqlSurnameFirst(QStringLiteral("d.Lastname"),
                                                        QStringLiteral("d.Firstname"))));
}

void getPackageName(ProcedureContext &ctx, const QVariantList &args)
{
    expectArgs(ctx, args, QStringLiteral("Radiology..spRadio_GetPackageName"), {1});
    returnQuery(ctx, QStringLiteral("SELECT TOP 1 p.Package FROM STATION..tbNurseLogbook l "
                                    "JOIN BUILD_FILE..tbcoAdmPackage p ON p.PackageID = l.Packageid "
                                    "WHERE l.ReferenceNum = %1")
                         .arg(lit(argText(args, 0).trimmed())));
}

// The request table of a section ("" when the section has none).
QString requestTableOf(ProcedureContext &ctx, const QString &revenueId)
{
    const QString table = scalarText(
        ctx,
        QStringLiteral("SELECT RequestTableName FROM RADIOLOGY..tbRadiologyRevenues WHERE RevenueID = %1")
            .arg(lit(revenueId)));
    return plainName(table) ? table : QString();
}

bool isZeroCode(const QString &code)
{
    bool number = false;
    const double value = code.trimmed().toDouble(&number);
    return number && value == 0;
}

// Mode '2' finds a charge slip or official receipt in a section: its
// patient, date and requesting doctor. Mode '1' gives its exams another
// requesting doctor: a doctor of the master by code, or, with the code 0, a
// doctor by name. A number the section does not have, an unknown doctor and
// a nameless doctor without a code are refused, so nothing is changed.
void changeRequestDoctor(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("RADIOLOGY..spRadioChangeRequestDoctor");
    expectArgs(ctx, args, procedure, {3, 4, 5});
    const QString number = argText(args, 0).trimmed();
    const QString revenueId = argText(args, 1).trimmed();
    const QString mode = argText(args, 2).trimmed();
    const QString table = requestTableOf(ctx, revenueId);
    const QString where =
        QStringLiteral("r.RevenueID = %1 AND r.RefNum = %2").arg(lit(revenueId), lit(number));
    if (mode == QLatin1String("2")) {
        if (table.isEmpty() || number.isEmpty()) {
            ctx.returnResult(textResult(
                {QStringLiteral("PatientName"), QStringLiteral("TransDate"), QStringLiteral("DoctorName")}));
            return;
        }
        returnQuery(
            ctx,
            QStringLiteral("SELECT TOP 1 %3 "
                           "AS PatientName, convert(varchar(10), r.TransDate, 101) AS TransDate, "
                           "CASE WHEN d.DoctorID IS NULL THEN ISNULL(r.RequestDoctorName, '') "
                           "ELSE %4 END "
                           "AS DoctorName FROM RADIOLOGY..%1 r "
                           "LEFT OUTER JOIN BUILD_FILE..tbCoDoctor d ON d.DoctorID = r.RequestDoctorCode "
                           "WHERE %2 ORDER BY r.RequestNum")
                .arg(table, where,
                     platform::SqlSurnameFirst(QStringLiteral("r.LastName"), QStringLiteral("r.FirstName"),
                                               QStringLiteral("r.MiddleName")),
                     platform::SqlSurnameFirst(QStringLiteral("d.Lastname"), QStringLiteral("d.Firstname"),
                                               QStringLiteral("d.Middlename"))));
        return;
    }
    if (mode != QLatin1String("1"))
        ctx.raise(QStringLiteral("%1: mode '%2' is unknown.").arg(procedure, mode));
    if (table.isEmpty()) ctx.raise(QStringLiteral("There is no section %1.").arg(revenueId));
    const QString doctorId = argText(args, 3).trimmed();
    const QString doctorName = argText(args, 4).trimmed();
    QString code, name = QStringLiteral("NULL");
    if (isZeroCode(doctorId)) {
        if (doctorName.isEmpty()) ctx.raise(QStringLiteral("A doctor without a code needs a name."));
        code = lit(QStringLiteral("0"));
        name = lit(doctorName);
    } else {
        if (!hasRow(ctx, QStringLiteral("SELECT DoctorID FROM BUILD_FILE..tbCoDoctor WHERE DoctorID = %1")
                             .arg(lit(doctorId))))
            ctx.raise(QStringLiteral("There is no doctor %1.").arg(doctorId));
        code = lit(doctorId);
    }
    const long changed =
        execute(ctx, QStringLiteral("UPDATE RADIOLOGY..%1 SET RequestDoctorCode = %2, RequestDoctorName = %3 "
                                    "WHERE RevenueID = %4 AND RefNum = %5")
                         .arg(table, code, name, lit(revenueId), lit(number)));
    if (changed == 0)
        ctx.raise(QStringLiteral("The number %1 is not on record in section %2.").arg(number, revenueId));
}

// The emergency-room charges of patients admitted under their ER number,
// between two days (both included), of a section or of every section (""),
// whose name ("Last, First Middle") starts with the criteria.
void checkAdmittedER(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("Radiology..Radio_CheckAdmittedER");
    expectArgs(ctx, args, procedure, {4});
    const QDate start = dayOf(ctx, procedure, argText(args, 1));
    const QDate end = dayOf(ctx, procedure, argText(args, 2));
    const QString revenueId = argText(args, 3).trimmed();
    const QString name = argText(args, 0).trimmed();
    QString where = QStringLiteral("c.DateRequest >= %1 AND c.DateRequest < %2")
                        .arg(dayLiteral(start), dayLiteral(end.addDays(1)));
    if (!revenueId.isEmpty()) where += QStringLiteral(" AND c.RevenueID = %1").arg(lit(revenueId));
    const QString patient = platform::SqlSurnameFirst(
        QStringLiteral("m.LastName"), QStringLiteral("m.FirstName"), QStringLiteral("m.MiddleName"));
    if (!name.isEmpty()) where += QStringLiteral(" AND ") + platform::SqlNameStarts(patient, name);
    returnQuery(
        ctx,
        QStringLiteral("SELECT %2 "
                       "AS PatientName, p.IDNum AS [Admission #], c.ERNum, c.ItemDesc AS Itemdesc, "
                       "c.DateRequest, c.Amount, %3 AS DRName, p.AdmDate, "
                       "p.RoomID, c.Stat "
                       "FROM RADIOLOGY..tbRadioERCharges c "
                       "JOIN PATIENT_DATA..tbPatient p ON p.ERNum = c.ERNum "
                       "LEFT OUTER JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum "
                       "LEFT OUTER JOIN BUILD_FILE..tbCoDoctor d ON d.DoctorID = c.DoctorID "
                       "WHERE %1 ORDER BY m.LastName, m.FirstName, c.DateRequest, c.ID")
            .arg(where, patient,
                 platform::SqlSurnameFirst(QStringLiteral("d.Lastname"), QStringLiteral("d.Firstname"))));
}

// The charge-slip numbers clerks entered by hand. The numbers of the
// requests are in use too: the store refuses them by its own look-up.
void checkCSlip(ProcedureContext &ctx, const QVariantList &args)
{
    expectArgs(ctx, args, QStringLiteral("RADIOLOGY..spRadio_CheckCSlip"), {0});
    returnQuery(ctx, QStringLiteral("SELECT RefNum FROM RADIOLOGY..tbRadioChargeSlipEntry ORDER BY RefNum"));
}

// Stores a charge-slip number for a section: section, number, employee. A
// number in use (entered before, or a request's; in any case, as the
// server compares names) is refused however many workstations store it at
// once: the insert itself tests for it, and the table keeps each number
// once.
void insertUpdateChargeSlip(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("RADIOLOGY..spRadio_InsertUpdateChargeSlip");
    expectArgs(ctx, args, procedure, {3});
    const QString revenueId = argText(args, 0).trimmed();
    const QString number = argText(args, 1).trimmed();
    const QString employee = argText(args, 2).trimmed();
    const QString used = QStringLiteral("Chargeslip number already used.");
    if (number.isEmpty()) ctx.raise(QStringLiteral("Cannot save a blank chargelip number."));
    if (hasRow(ctx,
               QStringLiteral("SELECT TOP 1 RefNum FROM RADIOLOGY..tbRadiologyRequests WHERE RefNum = %1")
                   .arg(lit(number))))
        ctx.raise(used);
    long added = 0;
    try {
        added =
            execute(ctx, QStringLiteral("INSERT INTO RADIOLOGY..tbRadioChargeSlipEntry (RefNum, RevenueID, "
                                        "EmployeeID, DateEntered) SELECT %1, %2, %3, GETDATE() "
                                        "WHERE NOT EXISTS (SELECT 1 FROM RADIOLOGY..tbRadioChargeSlipEntry "
                                        "WHERE RefNum = %1)")
                             .arg(lit(number), lit(revenueId), lit(employee)));
    } catch (const platform::DbError &) {
        ctx.raise(used); // another session stored it between the test and the insert
    }
    if (added == 0) ctx.raise(used);
}

} // namespace

void registerUnitSmallProcedures(ProcedureRegistry &registry)
{
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_SearchPrepaidRequest"), searchPrepaidRequest);
    registry.addProcedure(QStringLiteral("Radiology..spRadio_GetRequestingDoctor"), getRequestingDoctor);
    registry.addProcedure(QStringLiteral("Radiology..spRadio_GetPackageName"), getPackageName);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadioChangeRequestDoctor"), changeRequestDoctor);
    registry.addProcedure(QStringLiteral("Radiology..Radio_CheckAdmittedER"), checkAdmittedER);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_CheckCSlip"), checkCSlip);
    registry.addProcedure(QStringLiteral("RADIOLOGY..spRadio_InsertUpdateChargeSlip"),
                          insertUpdateChargeSlip);
}

} // namespace server
