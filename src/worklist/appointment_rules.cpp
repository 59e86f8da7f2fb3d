/*
 * Saves an appointment, reads dates back from list text and writes the user's log line. A save
 * runs inside common::SaveMarked, with the mark and the appointment written on the same connection
 * in one transaction, so that both are kept or neither is.
 */
#include "worklist/appointment_rules.h"

#include "common/save_mark.h"

#include "worklist/schedule_statements.h"

#include "common/clsfunction.h"
#include "common/state.h"
#include "platform/database/database.h"

namespace worklist {

bool SaveAppointment(platform::Connection &db, const Appointment &a, const QString &recordedBy,
                     const QString &section)
{
    // A name of blanks is no name.
    if (a.patientName.trimmed().isEmpty()) return false;
    common::SaveMarked(QStringLiteral("appointment"), [&](common::SaveMark &mark) {
        // The transaction is opened inside the callback so that each run of it starts one of its
        // own.
        platform::Transaction transaction(db);
        mark.Write(db, a.patientName.trimmed());
        db.Execute(sql::SaveAppointment(a.patientName.trimmed(), a.procedure.trimmed(), a.doctor.trimmed(),
                                        a.date.toString(QStringLiteral("MM/dd/yyyy")), a.time.trimmed(),
                                        a.contact.trimmed(), recordedBy, section));
        transaction.Commit();
    });
    return true;
}

QDate AppointmentDateOf(const QString &text, const QDate &today)
{
    // The date part only: the list may show a time after it.
    const QString day = text.trimmed().section(QLatin1Char(' '), 0, 0);
    // The first format giving a valid date wins, and the month comes before the day: "3/7/2024
    // 10:30" is cut to "3/7/2024" and read as 7 March.
    for (const QString &format :
         {QStringLiteral("MM/dd/yyyy"), QStringLiteral("M/d/yyyy"), QStringLiteral("yyyy-MM-dd")}) {
        const QDate date = QDate::fromString(day, format);
        if (date.isValid()) return date;
    }
    return today;
}

// The extern declaration in the header gives this const external linkage; without it the name
// would be local to this file.
const QString AppointmentAlertTitle = QStringLiteral("Message Alert");

void AppointmentRemark(const QString &text)
{
    common::FunctionLib().Update_LogFile(common::Prog.CurrentEmployeeCode, text);
}

} // namespace worklist
