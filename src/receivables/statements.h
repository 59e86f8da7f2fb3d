#pragma once
// Every statement of late-charge (receivable) entry. Every value goes in
// through platform::SqlLiteral.

#include <QString>

namespace receivables::sql {

// The billed registrations matching a typed name or registration number.
QString BilledPatients(const QString &text);
// The age of a birth date (a text as the search list shows it).
QString AgeOfBirthDate(const QString &birthDate);
// The room's record (its room class).
QString RoomRecord(const QString &roomId);
// The out-patient registration's hospital and account numbers.
QString OutPatientAccount(const QString &idNum);
// The default film of an exam in a section.
QString DefaultFilm(const QString &examCode, const QString &section);
// The closing billing update of a late charge.
QString UpdateReceivableOtherInfo(const QString &idNum);

} // namespace receivables::sql
