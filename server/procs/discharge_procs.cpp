// Discharge notices and the clearance of a patient for discharge in a
// section, the laboratory's check of pending work, and the patient header of
// ledgers and statements of account.

#include "server/procs/all.h"
#include "server/procs/proc_support.h"

namespace server {

using namespace procs;

namespace {

// "LASTNAME, FIRSTNAME MIDDLENAME" of the master row aliased m; an admission
// without a master row reads as its number's patient with no name.
QString dischargePatientName()
{
    return QStringLiteral("ISNULL(%1, '')")
        .arg(platform::SqlSurnameFirst(QStringLiteral("m.LastName"), QStringLiteral("m.FirstName"),
                                       QStringLiteral("m.MiddleName")));
}

// The clearance of the notice's admission (aliased n) in a section, joined
// as c: only a row that records a clearance counts.
QString clearanceJoin(const QString &section)
{
    return QStringLiteral("LEFT JOIN RADIOLOGY..tbRadioClearance c ON c.IDNum = n.idnum AND c.RevenueID = %1 "
                          "AND ISNULL(c.RecordStatus, 0) <> 0")
        .arg(lit(section));
}

// Radiology..spRadio_LoadDischargeNotice '<section>': the discharge notices
// of admissions still in the hospital. A ward's notice goes to every
// department, each clearing the patient on its own behalf, so every section
// lists them all, each with the section's own clearance date.
void loadDischargeNotice(ProcedureContext &ctx, const QVariantList &args)
{
    expectArgs(ctx, args, QStringLiteral("Radiology..spRadio_LoadDischargeNotice"), {1});
    const QString section = argText(args, 0).trimmed();
    returnQuery(ctx, QStringLiteral(
                         "SELECT %1 AS PatientName, p.RoomID, n.idnum AS IdNum, n.DischargeNurse, "
                         "n.NoticeDate, c.ClearedDate AS ClearDate "
                         "FROM STATION..tbnursedischargenotice n "
                         "JOIN PATIENT_DATA..tbPatient p ON p.IDNum = n.idnum "
                         "LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum %2 "
                         "WHERE p.DcrDate IS NULL "
                         "ORDER BY CASE WHEN n.NoticeDate IS NULL THEN 0 ELSE 1 END, n.NoticeDate, n.idnum")
                         .arg(dischargePatientName(), clearanceJoin(section)));
}

// Radiology..spRadio_LoadDischargeNoticePatient '<IdNum>', '<section>': one
// admission's notice with its admission, and the section's clearance; the
// clearer as "(code) name".
void loadDischargeNoticePatient(ProcedureContext &ctx, const QVariantList &args)
{
    expectArgs(ctx, args, QStringLiteral("Radiology..spRadio_LoadDischargeNoticePatient"), {2});
    const QString idNum = argText(args, 0).trimmed();
    const QString section = argText(args, 1).trimmed();
    returnQuery(
        ctx, QStringLiteral(
                 "SELECT p.HospNum, p.IDNum AS IdNum, p.AdmDate, p.RoomID, "
                 "CASE WHEN d.DoctorID IS NULL THEN NULL ELSE ISNULL(%3, '') END AS Doctor, "
                 "m.LastName, m.FirstName, m.MiddleName, n.NoticeDate, n.OrderedDate, n.DischargeNurse, "
                 "n.Remarks, c.ClearedDate AS ClearDate, "
                 "CASE WHEN c.IDNum IS NULL THEN NULL ELSE '(' + ISNULL(c.ClearedBy, '') + ') ' + "
                 "LTRIM(RTRIM(ISNULL(e.FirstName, '') + ' ' + ISNULL(e.LastName, ''))) END AS UserID, "
                 "c.ClearRemarks "
                 "FROM STATION..tbnursedischargenotice n "
                 "JOIN PATIENT_DATA..tbPatient p ON p.IDNum = n.idnum "
                 "LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum "
                 "LEFT JOIN BUILD_FILE..tbCoDoctor d ON d.DoctorID = p.AttendingDR1 %1 "
                 "LEFT JOIN PASSWORD..tbPasswordMain e ON e.EmployeeID = c.ClearedBy "
                 "WHERE n.idnum = %2")
                 .arg(clearanceJoin(section), lit(idNum),
                      platform::SqlSurnameFirst(QStringLiteral("d.Lastname"), QStringLiteral("d.Firstname"),
                                                QStringLiteral("d.Middlename"))));
}

// Radiology..spRadio_ClearPatientForDischarge '<IdNum>','<section>',
// '<employee>', '<remarks>': records the clearance. The first clearance of
// an admission in a section stands: clearing it again (another workstation
// that still showed the notice open) changes nothing. An admission without a
// notice, or a call without a number, section or employee, is refused.
void clearPatientForDischarge(ProcedureContext &ctx, const QVariantList &args)
{
    const QString procedure = QStringLiteral("Radiology..spRadio_ClearPatientForDischarge");
    expectArgs(ctx, args, procedure, {4});
    const QString idNum = argText(args, 0).trimmed();
    const QString section = argText(args, 1).trimmed();
    const QString employee = argText(args, 2).trimmed();
    const QString remarks = argText(args, 3);
    if (idNum.isEmpty()) ctx.raise(QStringLiteral("%1: the admission number is missing.").arg(procedure));
    if (section.isEmpty()) ctx.raise(QStringLiteral("%1: the section is missing.").arg(procedure));
    if (employee.isEmpty()) ctx.raise(QStringLiteral("%1: the employee is missing.").arg(procedure));
    if (!hasRow(ctx, QStringLiteral("SELECT idnum FROM STATION..tbnursedischargenotice WHERE idnum = %1")
                         .arg(lit(idNum))))
        ctx.raise(QStringLiteral("There is no discharge notice for admission %1.").arg(idNum));
    const QString values = QStringLiteral("RecordStatus = 1, ClearedBy = %1, ClearedDate = getdate(), "
                                          "ClearRemarks = %2")
                               .arg(lit(employee), lit(remarks));
    // A row that records no clearance (the request windows may keep one) is
    // completed; a recorded clearance is left as it is. Two clearances at
    // once: the second finds the first's row.
    takeKeyTurn(ctx, QStringLiteral("RADIOLOGY..tbRadioClearance"), {idNum, section});
    if (execute(ctx, QStringLiteral("UPDATE RADIOLOGY..tbRadioClearance SET %1 WHERE IDNum = %2 AND "
                                    "RevenueID = %3 AND ISNULL(RecordStatus, 0) = 0")
                         .arg(values, lit(idNum), lit(section))) > 0)
        return;
    execute(ctx,
            QStringLiteral("INSERT INTO RADIOLOGY..tbRadioClearance (IDNum, RevenueID, RecordStatus, "
                           "ClearedBy, ClearedDate, ClearRemarks) SELECT %1, %2, 1, %3, getdate(), %4 "
                           "WHERE NOT EXISTS (SELECT 1 FROM RADIOLOGY..tbRadioClearance WHERE IDNum = %1 "
                           "AND RevenueID = %2)")
                .arg(lit(idNum), lit(section), lit(employee), lit(remarks)));
}

// LABORATORY..Lab_CheckWithPending '<IdNum>','<section>': how many of the
// admission's laboratory orders for the section are still pending (Total).
void checkWithPending(ProcedureContext &ctx, const QVariantList &args)
{
    expectArgs(ctx, args, QStringLiteral("LABORATORY..Lab_CheckWithPending"), {2});
    returnQuery(ctx, QStringLiteral("SELECT COUNT(*) AS Total FROM LABORATORY..tbLabWorkOrder "
                                    "WHERE IdNum = %1 AND RevenueID = %2 AND ISNULL(Status, 'P') = 'P'")
                         .arg(lit(argText(args, 0).trimmed()), lit(argText(args, 1).trimmed())));
}

} // namespace

void registerDischargeProcedures(ProcedureRegistry &registry)
{
    // Reading only.
    registry.addProcedure(QStringLiteral("Radiology..spRadio_LoadDischargeNotice"), loadDischargeNotice);
    registry.addProcedure(QStringLiteral("Radiology..spRadio_LoadDischargeNoticePatient"),
                          loadDischargeNoticePatient);
    registry.addProcedure(QStringLiteral("LABORATORY..Lab_CheckWithPending"), checkWithPending);
    // Writing.
    registry.addProcedure(QStringLiteral("Radiology..spRadio_ClearPatientForDischarge"),
                          clearPatientForDischarge);
}

} // namespace server
