#pragma once
// Doctor look-ups and the logged-in user's identity as a doctor.

#include <QString>

namespace ModFunc {
bool DoctorExists(const QString &doctorCode);
QString GetDoctorName(const QString &doctorCode);
// "LAST, FIRST MIDDLE" in capitals, "" when none.
QString GetDoctorFullName(const QString &doctorCode);
// The doctor's title; "M.D." when empty, unknown or unreadable.
QString GetDoctorTitle(const QString &doctorCode);
// "<Doctor>|<Position>", "" when none.
QString GetDoctorSpecialization(const QString &doctorCode);
// The attending doctor of an admission (number ending in a digit) or an
// out-patient registration (any other), "" when none.
QString GetAttendingDoctor(const QString &idNum);
} // namespace ModFunc

namespace StoredProcs {
// The current section's default radiologist; unchanged when it has none.
void LoadDefaultRadiologist();
// Loads CurrentDoctorID, CurrentDoctorName and CurrentUserIsRadiologist for
// an employee; an empty code stands for the logged-in user and receives that
// user's code.
void LoadCurrentDoctor(QString &employeeCode);
void ClearCurrentDoctor();
} // namespace StoredProcs
