#pragma once
// Doctor look-ups: a typed doctor code or name becomes one person of the
// database, read into DoctorID, LastName, FirstName and MiddleName.
//
//   clsRadiologist doctor;
//   if (doctor.Validate(txtDoctorID->Text())) name = doctor.LastName + ", " + doctor.FirstName;
//
// A look-up that finds nobody (or whose list is cancelled) returns false and
// leaves the four properties as they were.

#include <QString>

namespace lookups {

// How one look-up member calls its procedure.
struct DoctorModes {
    const char *procedure;
    const char *exact;
    const char *count;
    const char *list;
    const char *reread;
    const char *caption;
    const char *idColumn;
};

struct DoctorFields {
    QString MiddleName;
    QString FirstName;
    QString LastName;
    QString DoctorID;
};

bool LookUpDoctor(const DoctorModes &modes, const QString &criteria, DoctorFields &into);

} // namespace lookups

class clsRadiologist : public lookups::DoctorFields {
public:
    bool Validate(const QString &Criteria);
    bool ValidateResident(const QString &Criteria);
    bool ValidateCardio(const QString &Criteria);
    bool ValidateVascular(const QString &Criteria);
};

class clsNucmed : public lookups::DoctorFields {
public:
    bool Validate(const QString &Criteria);
    // Nuclear-medicine technologists: DoctorID holds their employee code.
    bool ValidateNucTech(const QString &Criteria);
};

class clsResidentDoctors : public lookups::DoctorFields {
public:
    bool Validate(const QString &Criteria);
};

class clsSonologist : public lookups::DoctorFields {
public:
    bool Validate(const QString &Criteria);
};
