/*
 * Resolves a typed code or name to one doctor. Each Validate method only supplies a set of modes,
 * and LookUpDoctor turns them into the exact, count, list and reread statements, hands these to
 * RunLookup and copies the row that comes back. The objects pass themselves as their DoctorFields
 * base, so the result lands in their own properties.
 */
#include "lookups/clsradiologist.h"

#include "lookups/lookup_pattern.h"
#include "lookups/statements.h"

namespace lookups {

bool LookUpDoctor(const DoctorModes &m, const QString &criteria, DoctorFields &into)
{
    LookupSteps steps;
    steps.exact = sql::DoctorSearch(m.procedure, m.exact, criteria);
    steps.count = sql::DoctorSearch(m.procedure, m.count, criteria);
    // The list statement carries "##" where the others carry the typed text, which is handed to
    // the list beside it.
    steps.pick = {QString::fromLatin1(m.caption), criteria,
                  sql::DoctorSearch(m.procedure, m.list, QStringLiteral("##"))};
    // The modes are captured by copy, so the function does not depend on the caller's temporary.
    steps.reread = [m](const QString &code) { return sql::DoctorSearch(m.procedure, m.reread, code); };

    const auto row = RunLookup(steps);
    if (!row) return false;
    // The ID column differs between procedures, so its name comes with the modes; the three name
    // columns are the same for all.
    into.DoctorID = row->Text(QString::fromLatin1(m.idColumn));
    into.LastName = row->Text(QStringLiteral("LastName"));
    into.FirstName = row->Text(QStringLiteral("FirstName"));
    into.MiddleName = row->Text(QStringLiteral("MiddleName"));
    return true;
}

} // namespace lookups

namespace {
using lookups::sql::Radiologists, lookups::sql::NucMedDoctors, lookups::sql::ResidentDoctors,
    lookups::sql::Sonologists;
} // namespace

// The values go by position: procedure, exact, count, list, reread, caption, ID column. All are
// plain strings, so two swapped modes would still compile.
bool clsRadiologist::Validate(const QString &Criteria)
{
    return lookups::LookUpDoctor({Radiologists, "1", "2", "0", "1", "Doctors", "DoctorID"}, Criteria, *this);
}

// The picked code is read again with mode 5, the list's own mode, not with the exact mode 4.
bool clsRadiologist::ValidateResident(const QString &Criteria)
{
    return lookups::LookUpDoctor({Radiologists, "4", "6", "5", "5", "Resident Doctors", "DoctorID"}, Criteria,
                                 *this);
}

// Each group has its own block of modes in the same procedure: 7 to 9 here, 10 to 12 for the
// vascular look-up.
bool clsRadiologist::ValidateCardio(const QString &Criteria)
{
    return lookups::LookUpDoctor({Radiologists, "8", "9", "7", "8", "Doctors", "DoctorID"}, Criteria, *this);
}

bool clsRadiologist::ValidateVascular(const QString &Criteria)
{
    return lookups::LookUpDoctor({Radiologists, "11", "12", "10", "11", "Doctors", "DoctorID"}, Criteria,
                                 *this);
}

bool clsNucmed::Validate(const QString &Criteria)
{
    return lookups::LookUpDoctor({NucMedDoctors, "1", "2", "0", "1", "Doctors", "DoctorID"}, Criteria, *this);
}

// Here count is 7 and list is 9, unlike the cardio look-up, where they are the other way round.
bool clsNucmed::ValidateNucTech(const QString &Criteria)
{
    return lookups::LookUpDoctor({NucMedDoctors, "8", "7", "9", "8", "Doctors", "Employeeid"}, Criteria,
                                 *this);
}

bool clsResidentDoctors::Validate(const QString &Criteria)
{
    return lookups::LookUpDoctor({ResidentDoctors, "1", "2", "0", "1", "Resident Doctors", "DoctorID"},
                                 Criteria, *this);
}

bool clsSonologist::Validate(const QString &Criteria)
{
    return lookups::LookUpDoctor({Sonologists, "1", "2", "0", "1", "Radiologists", "DoctorID"}, Criteria,
                                 *this);
}
