#pragma once
// Who the patient is and where the patient lies: the questions pricing,
// saving and file numbering ask.

#include <QString>

namespace ModFunc {
// The rate class: the room class of an in-patient's room ("G" in station ICU
// when numbered setting 24 is on), "A" for an out-patient, "" for an
// in-patient whose room has no class.
QString GetRoomClass(const QString &idNum);
// False when the registration is charged at cash rate ("A").
bool IsOPDChargeRate(const QString &registrationNumber);
QString GetPatientClass(const QString &patientNumber);
QString GetExecutivePackage(const QString &idNum);
} // namespace ModFunc

namespace StoredProcs {
// The patient's HMO class; "" (after a message) when the look-up fails.
QString GetHMOClass(const QString &idNum);
QString GetSpecialHMO(const QString &registrationNumber);
bool IsHMOByClass(const QString &number);
// "True" or "False" (text): the patient's station is ICU, NUR or PICU.
QString IsICUStation(const QString &idNum);
bool IsERPatient(const QString &idNum);
// The foundation look-up is kept behind a switch nothing turns on.
bool IsFoundationPatient(const QString &idNum);
bool IsFreeItem(const QString &revenueId, const QString &itemId);
} // namespace StoredProcs
