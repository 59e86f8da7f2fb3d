/*
 * Reads the whole master file into memory once, so that callers can pick patients without further
 * queries.
 */
#include "support/demo_patients.h"

#include <cstdlib>

namespace benchsupport {

std::vector<NamedPatient> MasterFilePatients(server::Session &session)
{
    std::vector<NamedPatient> patients;
    // IFNULL keeps a missing middle name from turning the whole joined name null.
    auto read =
        session.prepareNative(QStringLiteral("SELECT HospNum, LastName || ', ' || FirstName || ' ' || "
                                             "IFNULL(MiddleName, '') FROM PATIENT_DATA.tbMaster"),
                              {QStringLiteral("PATIENT_DATA")});
    while (read->step())
        patients.push_back({read->value(0).toString(), read->value(1).toString().toUpper()});
    if (patients.empty()) std::abort();
    return patients;
}

} // namespace benchsupport
