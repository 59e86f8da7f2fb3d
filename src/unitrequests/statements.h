#pragma once
// Every statement of the ward, pharmacy, supply and package requests and of
// the cancellations. Every value goes in through platform::SqlLiteral.

#include <QString>
#include <QStringList>

namespace unitrequests::sql {

// The nursing (ward) requests: the list, the hand-over into the request
// windows, their processing and printing.

// Cancellations and their posting.

// Pharmacy and supply requests.
// One item line of the nursing log book: the 21 quoted values in order and
// the closing 0.
QString AppendNurseLogBook(const QStringList &values);
// The out-patient's cash-basis flag (AskCashbasis).
QString OutPatientCashBasis(const QString &idNum);
// The registration's status (OPDStatus; "R" revoked).
QString OutPatientStatus(const QString &idNum);
// The admission's cash-basis and pharmacy flags (Askcashbasis, OkeyPH).
QString ConfinedPatientFlags(const QString &idNum);
// The doctor of an admission (its first attending doctor) or of a
// registration (its first doctor): DoctorID.
QString PatientDoctor(const QString &idNum);

// The package and prepaid list, the requesting doctor's change, the ER
// charges of admitted patients and the charge-slip number entry.

} // namespace unitrequests::sql
