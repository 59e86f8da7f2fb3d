#pragma once
// Every statement of exam pricing, one function per statement, each value
// through the quoting helper. (Whether a patient is foundation-sponsored is
// the shared StoredProcs::IsFoundationPatient.)

#include <QString>

namespace pricing::sql {

// Whether the exam's quantity may be changed, with its classification.
QString OpenQuantity(const QString &code, const QString &section);
// The exam's row of the section's price list (rates and HMO rates by class).
QString ExamListing(const QString &department, const QString &code);
// The other-revenue item's row of its section's master (rates by class).
QString OtherRevenue(const QString &otherSection, const QString &code);
// The registration's business class (the registration trimmed).
QString BusinessClass(const QString &registration);
// The patient's HMO class ("P" for an HMO patient; the number trimmed).
QString HmoClass(const QString &idNum);
// A special HMO's rate of an exam in a section.
QString SpecialHmoRate(const QString &code, const QString &section, const QString &hmo);

// Late charges: the admission when it is of admission type 9, and RateF of
// an exam in its section's own master (other revenue: of the department).
QString AdmissionType9(const QString &admission);
enum class RateFMaster { CT, XRay, Ultrasound, OtherRevenue };
QString MasterRateF(RateFMaster master, const QString &code, const QString &department);

} // namespace pricing::sql
