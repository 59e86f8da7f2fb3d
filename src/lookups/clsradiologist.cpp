#include "lookups/clsradiologist.h"

#include "lookups/lookup_pattern.h"

namespace lookups {

bool LookUpDoctor(const DoctorModes &m, const QString &criteria, DoctorFields &into)
{
    const QString proc = QString::fromLatin1(m.procedure);
    LookupSteps steps;
    steps.exact = ProcCall(proc, {QString::fromLatin1(m.exact), criteria});
    steps.count = ProcCall(proc, {QString::fromLatin1(m.count), criteria});
    steps.pick = {QString::fromLatin1(m.caption), criteria,
                  ProcCall(proc, {QString::fromLatin1(m.list), QStringLiteral("##")})};
    const QString rereadMode = QString::fromLatin1(m.reread);
    steps.reread = [proc, rereadMode](const QString &code) { return ProcCall(proc, {rereadMode, code}); };

    const auto row = RunLookup(steps);
    if (!row) return false;
    into.DoctorID = row->Text(QString::fromLatin1(m.idColumn));
    into.LastName = row->Text(QStringLiteral("LastName"));
    into.FirstName = row->Text(QStringLiteral("FirstName"));
    into.MiddleName = row->Text(QStringLiteral("MiddleName"));
    return true;
}

} // namespace lookups

namespace {
constexpr const char *kRadiologists = "radiology..spRadio_SearchRadiologists";
constexpr const char *kNucMed = "RADIOLOGY..spRadio_SearchNucMed";
} // namespace

bool clsRadiologist::Validate(const QString &Criteria)
{
    return lookups::LookUpDoctor({kRadiologists, "1", "2", "0", "1", "Doctors", "DoctorID"}, Criteria, *this);
}

bool clsRadiologist::ValidateResident(const QString &Criteria)
{
    return lookups::LookUpDoctor({kRadiologists, "4", "6", "5", "5", "Resident Doctors", "DoctorID"},
                                 Criteria, *this);
}

bool clsRadiologist::ValidateCardio(const QString &Criteria)
{
    return lookups::LookUpDoctor({kRadiologists, "8", "9", "7", "8", "Doctors", "DoctorID"}, Criteria, *this);
}

bool clsRadiologist::ValidateVascular(const QString &Criteria)
{
    return lookups::LookUpDoctor({kRadiologists, "11", "12", "10", "11", "Doctors", "DoctorID"}, Criteria,
                                 *this);
}

bool clsNucmed::Validate(const QString &Criteria)
{
    return lookups::LookUpDoctor({kNucMed, "1", "2", "0", "1", "Doctors", "DoctorID"}, Criteria, *this);
}

bool clsNucmed::ValidateNucTech(const QString &Criteria)
{
    return lookups::LookUpDoctor({kNucMed, "8", "7", "9", "8", "Doctors", "Employeeid"}, Criteria, *this);
}

bool clsResidentDoctors::Validate(const QString &Criteria)
{
    return lookups::LookUpDoctor(
        {"RADIOLOGY..spRadio_SearchResidentDoctor", "1", "2", "0", "1", "Resident Doctors", "DoctorID"},
        Criteria, *this);
}

bool clsSonologist::Validate(const QString &Criteria)
{
    return lookups::LookUpDoctor(
        {"RADIOLOGY..spRadio_SearchSonologists", "1", "2", "0", "1", "Radiologists", "DoctorID"}, Criteria,
        *this);
}
