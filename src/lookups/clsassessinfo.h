#pragma once
// The cash-assessment patient look-up: the walk-in, admitted or out-patients
// that match a search text (for the pick lists), and the one patient that
// matches it, kept in the properties below for the caller to read at once.
//
// The program shares one instance, AssessInfo(), made on first use; its
// properties always hold the last patient a successful
// PatientInformationFound found (or what a caller put into them): a failed
// or ambiguous look-up leaves them as they were.
//
//   if (lookups::AssessInfo().PatientInformationFound(4, 3, typedName))
//       txtSname->SetText(lookups::AssessInfo().LastName);
//   else
//       ... the pick list, then PatientInformationFound(category, 2, picked ID)

#include "platform/database/database.h"

#include <QString>

#include <optional>

namespace lookups {

class clsAssessInfo {
public:
    // Categories: 1 walk-in, 3 confined now, 6 confined all, 4 out-patients
    // registered now, 5 out-patients all, 7 the scheduling window's check.
    // Fields: 1 hospital number, 2 admission or registration number (a
    // walk-in's hospital number), 3 last name. The search text's apostrophes
    // reach the server as backticks.
    //
    // The rows, open, or nothing when there is none; a server failure is
    // shown (its text + " Patient Listing.") and gives nothing.
    std::optional<platform::Recordset> PatientList(int intOption1, int intOption2, const QString &strSearch);
    // Exactly one row fills the thirteen found properties and gives true; no
    // row or several give false and touch nothing. A server failure is shown
    // ("PatientInformationFound " + its text) and gives false. The pointer is
    // the hourglass meanwhile.
    bool PatientInformationFound(int intOption1, int intOption2, const QString &strSearch);

    // Filled by PatientInformationFound (Null read as empty).
    QString Idnumber;   // admission or registration number ("CASH" for a walk-in)
    QString HospNumber; // hospital number
    QString LastName, FirstName, MiddleName;
    QString ZipCode;
    QString Barangay; // the patient's address line as the server gives it
    QString Sex, BirthDate, CivilStatus, Age;
    QString ReqDocID, ReqDocName; // the requesting doctor
    // Never filled by the look-up: what a caller last put into them.
    QString Address, HouseStreet;
};

// The program's shared instance, made on first use.
clsAssessInfo &AssessInfo();

} // namespace lookups
