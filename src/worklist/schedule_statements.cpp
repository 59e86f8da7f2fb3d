/*
 * Builds the SQL text for schedules, appointments and out-patient request printing; running it is
 * left to the caller. Values passed in go through q, so callers hand over raw, unquoted text.
 * Procedure arguments are matched by position, which makes their order here part of the contract
 * with the database.
 */
#include "worklist/schedule_statements.h"

#include "platform/database/database.h"

#include <QStringList>

namespace worklist::sql {

namespace {

QString q(const QString &value)
{
    return platform::SqlLiteral(value);
}

// Values of a procedure call, each quoted, separated by commas.
QString values(const QStringList &list)
{
    // Each value keeps its place even when empty, so later arguments do not shift: three values
    // give three literals and two commas.
    QStringList quoted;
    for (const QString &v : list)
        quoted << q(v);
    return quoted.join(QStringLiteral(","));
}

} // namespace

// Sends ten values. The empty first one and the sixth, "REFNNUM", are fixed here; the other eight
// come from the caller, in a different order from this function's parameters.
QString SaveSchedule(const QString &examDate, const QString &examTime, const QString &hospNum,
                     const QString &idNum, const QString &examId, const QString &employee,
                     const QString &section, const QString &doctorId)
{
    return QStringLiteral("RADIOLOGY..spRadio_SaveSchedule ") +
           values({QString(), examDate, examTime, hospNum, idNum, QStringLiteral("REFNNUM"), examId, employee,
                   section, doctorId});
}

QString GetSchedule(const QString &section, const QString &from, const QString &to)
{
    return QStringLiteral("RADIOLOGY..spRadio_GetSchedule ") + values({section, from, to});
}

// Cancelling marks the row 'C' and keeps it. Rows already 'X' or 'C' are left alone, so a second
// cancel changes nothing. The isnull is needed because a null status compared with "not in" is
// never true, and such a row could not be cancelled.
QString CancelSchedule(const QString &sequenceNum, const QString &section)
{
    return QStringLiteral(" update Radiology..tbRadioSchedule set status = 'C' where sequencenum = ") +
           q(sequenceNum) + QStringLiteral(" and revenueid = ") + q(section) +
           QStringLiteral(" and isnull(status,'') not in ('X','C')");
}

QString SaveAppointment(const QString &patientName, const QString &procedure, const QString &doctor,
                        const QString &date, const QString &time, const QString &contact,
                        const QString &recordedBy, const QString &section)
{
    // Joined by hand with a comma and a space, in the same order as the parameters.
    QStringList quoted;
    for (const QString &v : {patientName, procedure, doctor, date, time, contact, recordedBy, section})
        quoted << q(v);
    return QStringLiteral("Radiology..spUltra_Appointment ") + quoted.join(QStringLiteral(", "));
}

QString SearchAppointment(const QString &name, const QString &section)
{
    return QStringLiteral("Radiology..spUltra_SearchAppointment ") + q(name) + QStringLiteral(", ") +
           q(section);
}

QString CurrentAppointments(const QString &section)
{
    return QStringLiteral("Radiology..spUltra_GetAppointment  ") + q(section);
}

// Status goes first and the patient number second; both are strings, so swapping them would still
// compile.
QString AppointmentStatus(const QString &status, const QString &patientNo)
{
    return QStringLiteral("Radiology..spUltra_AppointmentStatus ") + q(status) + QStringLiteral(",") +
           q(patientNo);
}

QString OPDRequestPrinting(const QString &mode, const QString &section, const QString &searchText)
{
    return QStringLiteral("RADIOLOGY..spRadio_OPDRequestPrinting ") + q(mode) + QStringLiteral(", ") +
           q(section) + QStringLiteral(", ") + q(searchText);
}

// Yields one row whose Standing column is the count, 0 when no record matches or the matching ones
// are all 'R'. A null RecordStatus counts as standing thanks to ISNULL.
QString OPDRequestStanding(const QString &idNum, const QString &requestNum)
{
    return QStringLiteral(
               "SELECT COUNT(*) AS Standing FROM PATIENT_DATA..tbOPDCommunicationFile WHERE IdNum = ") +
           q(idNum) + QStringLiteral(" AND RequestNum = ") + q(requestNum) +
           QStringLiteral(" AND ISNULL(RecordStatus, '') <> 'R'");
}

// Uses the same conditions as OPDRequestStanding, so the rows marked are those it counts; change
// both together. Running it again leaves Printed at 'Y'.
QString MarkOPDRequestPrinted(const QString &idNum, const QString &requestNum)
{
    return QStringLiteral("UPDATE PATIENT_DATA..tbOPDCommunicationFile set Printed = 'Y' where IdNum = ") +
           q(idNum) + QStringLiteral(" and RequestNum = ") + q(requestNum) +
           QStringLiteral(" and isnull(RecordStatus,'') <> 'R'");
}

} // namespace worklist::sql
