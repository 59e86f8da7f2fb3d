#pragma once
// Film file numbers: each patient's films go into a folder with a number per
// section. The request windows' file-number frame finds, checks, proposes and
// stores the number; storing it advances the section's counter in the same
// transaction.

#include <QString>

#include <optional>

namespace charges {

// The section's next number ("*New"): its prefix and the counter + 1, the
// HMO prefix first for an HMO patient; nothing when the section has no
// numbering set-up.
std::optional<QString> ProposeFileNumber(const QString &section, bool hmoPatient);

// Another patient holding a typed number.
struct FileNumberOwner {
    QString lastName, firstName, middleName;
    QString offered; // the computer-generated number offered instead (10 digits)
};
std::optional<FileNumberOwner> FileNumberHeldByOther(const QString &section, const QString &number,
                                                     const QString &hospNum);

struct PatientNames {
    QString last, first, middle;
};
// Stores the patient's number and advances the counter, in one transaction.
void StoreFileNumber(const QString &section, const QString &number, const QString &hospNum,
                     const PatientNames &names);

} // namespace charges
