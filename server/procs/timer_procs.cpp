// What the main window's timers poll besides pending requests: discharge
// notices and the section's appointments, with the appointment book itself.

#include "server/procs/all.h"
#include "server/procs/proc_support.h"

#include "platform/database/name_search.h"

#include <QDate>

namespace server {

using namespace procs;

namespace {

// Builds a half-open range so that each time of day on the date matches, with no need to know the
// column's precision: for 2026-12-31 the column must be at or after 2026-12-31 and before
// 2027-01-01. The column name goes in unquoted, so pass only names fixed in the code.
QString dayRange(const QDate &day, const QString &column)
{
    return QStringLiteral("%1 >= %2 AND %1 < %3")
        .arg(column, lit(day.toString(Qt::ISODate)), lit(day.addDays(1).toString(Qt::ISODate)));
}

// Discharge notices of patients still admitted who have a request of the
// section not yet resulted.
void dischargeNoticeCount(ProcedureContext &ctx, const QVariantList &args)
{
    // EXISTS counts a notice once however many open requests the patient has; a join to the
    // requests would count it once per request. ISNULL keeps requests whose swfin is null, since
    // NULL <> 'C' is not true in SQL.
    returnQuery(ctx, QStringLiteral(
                         "SELECT COUNT(*) AS RecCount FROM STATION..tbnursedischargenotice n "
                         "INNER JOIN PATIENT_DATA..tbPatient p ON p.IDNum = n.idnum "
                         "WHERE p.DcrDate IS NULL AND EXISTS (SELECT 1 FROM RADIOLOGY..tbRadiologyRequests r "
                         "WHERE r.IdNum = n.idnum AND r.RevenueID = %1 AND r.Status = 'X' "
                         "AND ISNULL(r.swfin, '') <> 'C')")
                         .arg(lit(argText(args, 0).trimmed())));
}

// Today's booked appointments of the section.
void getAppointment(ProcedureContext &ctx, const QVariantList &args)
{
    // A null or blank Status means still open, so a row that appointmentStatus has marked P or R
    // drops out of this list.
    returnQuery(ctx,
                QStringLiteral(
                    "SELECT PatientNo, PatientName, [Procedure], Doctor, AppointmentDate AS AppDate, Time, "
                    "ContactNo FROM RADIOLOGY..tbUltraAppointment WHERE RevenueID = %1 "
                    "AND ISNULL(Status, '') = '' AND %2 ORDER BY AppointmentDate, Time")
                    .arg(lit(argText(args, 0).trimmed()),
                         dayRange(ctx.now().date(), QStringLiteral("AppointmentDate"))));
}

// Finds open appointments by patient name on any date, past or future. The name comes first and
// the section second, whereas getAppointment takes the section first.
void searchAppointment(ProcedureContext &ctx, const QVariantList &args)
{
    returnQuery(
        ctx, QStringLiteral(
                 "SELECT PatientNo, PatientName, [Procedure], Doctor, AppointmentDate, Time, ContactNo, "
                 "Recordedby FROM RADIOLOGY..tbUltraAppointment WHERE RevenueID = %1 "
                 "AND ISNULL(Status, '') = '' AND %2 ORDER BY AppointmentDate, Time")
                 .arg(lit(argText(args, 1).trimmed()),
                      platform::SqlNameContains(QStringLiteral("PatientName"), argText(args, 0).trimmed())));
}

// Books an appointment: name, procedure, doctor, date, time, contact number,
// recording user, section.
void saveAppointment(ProcedureContext &ctx, const QVariantList &args)
{
    QStringList values;
    // The order of the arguments must match the first eight columns of the INSERT below, from
    // PatientName to RevenueID.
    for (int i = 0; i < 8; ++i)
        values << lit(argText(args, i).trimmed());
    // The blank Status is what makes the new row show in both lists. Both values go in through one
    // arg() call, so a "%2" typed in a name stays plain text.
    execute(
        ctx,
        QStringLiteral(
            "INSERT INTO RADIOLOGY..tbUltraAppointment (PatientName, [Procedure], Doctor, AppointmentDate, "
            "Time, ContactNo, Recordedby, RevenueID, Status, DateRecorded) VALUES (%1, '', %2)")
            .arg(values.join(QStringLiteral(", ")),
                 lit(ctx.now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")))));
}

void appointmentStatus(ProcedureContext &ctx, const QVariantList &args)
{
    const QString status = argText(args, 0).trimmed().toUpper();
    if (status != QLatin1String("P") && status != QLatin1String("R"))
        ctx.raise(QStringLiteral("spUltra_AppointmentStatus: unknown status '%1'.").arg(status));
    const QString number = argText(args, 1).trimmed();
    // The number enters the UPDATE without lit(), so other text must stop here; it ends quietly,
    // while an unknown status raises an error.
    if (!isDigits(number)) return;
    execute(ctx, QStringLiteral("UPDATE RADIOLOGY..tbUltraAppointment SET Status = %1 WHERE PatientNo = %2")
                     .arg(lit(status), number));
}

} // namespace

void registerTimerProcedures(ProcedureRegistry &registry)
{
    registry.addProcedure(QStringLiteral("Radiology..spRadio_LoadDischargeNoticeCount"),
                          dischargeNoticeCount);
    registry.addProcedure(QStringLiteral("Radiology..spUltra_GetAppointment"), getAppointment);
    registry.addProcedure(QStringLiteral("Radiology..spUltra_SearchAppointment"), searchAppointment);
    registry.addProcedure(QStringLiteral("Radiology..spUltra_Appointment"), saveAppointment);
    registry.addProcedure(QStringLiteral("Radiology..spUltra_AppointmentStatus"), appointmentStatus);
}

} // namespace server
