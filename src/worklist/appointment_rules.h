#pragma once
// The ultrasound appointments as rules: what an appointment is saved with,
// and the check before it is.

#include <QDate>
#include <QString>

namespace platform {
class Connection;
}

namespace worklist {

struct Appointment {
    QString patientName, procedure, doctor;
    QDate date;
    QString time, contact;
};

// The entries as the save sends them: names trimmed, the date "MM/DD/YYYY".
// False (nothing sent) when the trimmed patient name is empty.
bool SaveAppointment(platform::Connection &db, const Appointment &appointment, const QString &recordedBy,
                     const QString &section);

// A date the list shows, back to a date (today's when it is none).
QDate AppointmentDateOf(const QString &text, const QDate &today);

// What both appointment windows share: their messages' caption, and the
// line each of their actions writes to the user's log.
extern const QString AppointmentAlertTitle;
void AppointmentRemark(const QString &text);

} // namespace worklist
