#pragma once
// The cash-assessment patient look-up as the patient pick lists use it: the
// list of walk-in, confined or out-patients for a search text, and one
// patient's particulars.

#include "platform/database/database.h"

#include <QString>

#include <optional>

namespace lookups {

class clsAssessInfo {
public:
    // Categories: 1 walk-in, 3 confined now, 6 confined all, 4 out-patients
    // registered now, 5 out-patients all (7 both). Fields: 1 hospital number,
    // 2 admission or registration number, 3 last name. The rows, or nothing
    // when there is none; a server failure is shown (text + " Patient
    // Listing.") and gives nothing.
    std::optional<platform::Recordset> PatientList(int category, int field, const QString &searchText);
    // Exactly one row fills the properties below and gives True.
    bool PatientInformationFound(int category, int field, const QString &searchText);

    QString IdNum, HospNum, LastName, FirstName, MiddleName, Address, Sex, BirthDate, CivilStatus, Age,
        DoctorID;

private:
    static QString statement(int category, int field, const QString &searchText);
};

} // namespace lookups
