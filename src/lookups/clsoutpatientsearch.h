#pragma once
// Finds one out-patient registration by its number, with the registered
// out-patients list as the fallback when the number does not give exactly
// one row.

#include <QString>

namespace lookups {

class clsOutpatientSearch {
public:
    // True when a registration was found or picked; the properties then all
    // describe it. False (the list closed without a pick, or a picked number
    // not found again) leaves them describing the registration found before:
    // callers test the answer before they read them.
    bool ValidatePatient(const QString &AdmNum);

    QString Idnumber, HospitalNumber, LastName, FirstName, MiddleName, AccountNum, company, AdmDate, AdmTime,
        DcrDate, DcrTime, BillingDate, Sex, BirthDate, Age, HouseStreet, Barangay, Town, Province,
        CivilStatus;
};

} // namespace lookups
