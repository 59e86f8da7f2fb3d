#pragma once
// Every statement of patient scheduling, the ultrasound appointments and the
// printing of out-patient requests, one function per statement. Each value
// goes in through the quoting helper.

#include <QString>

namespace worklist::sql {

// --- Scheduling ---------------------------------------------------------------
// One booked exam: date "MM/DD/YYYY", time, patient, exam, the acting
// employee, the section and the requesting doctor.
QString SaveSchedule(const QString &examDate, const QString &examTime, const QString &hospNum,
                     const QString &idNum, const QString &examId, const QString &employee,
                     const QString &section, const QString &doctorId);
// The section's bookings of a date range (dates "MM/DD/YYYY").
QString GetSchedule(const QString &section, const QString &from, const QString &to);
// Cancels one booking of the section by its sequence number, unless it was
// charged ("X") or cancelled ("C") meanwhile: then no row changes.
QString CancelSchedule(const QString &sequenceNum, const QString &section);

// --- Appointments -------------------------------------------------------------
// A new appointment: the eight values in order (name, procedure, doctor,
// date "MM/DD/YYYY", time, contact, recording user, section).
QString SaveAppointment(const QString &patientName, const QString &procedure, const QString &doctor,
                        const QString &date, const QString &time, const QString &contact,
                        const QString &recordedBy, const QString &section);
QString SearchAppointment(const QString &name, const QString &section);
QString CurrentAppointments(const QString &section);
// status "P" present, "R" revoked.
QString AppointmentStatus(const QString &status, const QString &patientNo);

// --- Out-patient request printing -------------------------------------------------
// mode "0" every request of the section, "1" by last name, "2" by
// registration number, "3" by hospital number.
QString OPDRequestPrinting(const QString &mode, const QString &section, const QString &searchText);
// Standing: how many exams of the request the clinic has not revoked.
QString OPDRequestStanding(const QString &idNum, const QString &requestNum);
// Marks the request's exams printed, none the clinic revoked.
QString MarkOPDRequestPrinted(const QString &idNum, const QString &requestNum);

} // namespace worklist::sql
