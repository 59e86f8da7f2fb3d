#pragma once
// The patient header of the request windows: an admission picked from the
// admitted-patient search turned into the header's boxes, the attending
// doctor as requesting doctor, the diagnosis and brief history from the
// patient's history, and the foundation-patient check.

#include "common/request_grid.h"

#include <QString>

#include <optional>

namespace platform {
class Connection;
}
namespace Galvet {
class clsInpatientSearch;
}

namespace requests {

// The header boxes an admission fills, in the order the window fills them.
struct AdmissionHeader {
    QString lastName, firstName, middleName, hospNo, admNo, roomNo, admDate, birth, age, house, barangay,
        town, civil, gender;
    int sexIndex = 1; // optSex: 0 male, 1 female
    QString account;  // account number and company, also the patient's account text
    QString billingDate;
};
AdmissionHeader HeaderOf(const Galvet::clsInpatientSearch &admission);

// "M" is male; anything else female.
QString GenderText(const QString &sex);
int SexIndex(const QString &sex);

// "<Last>, <First> <Middle>": the requesting doctor's name, a trailing
// blank kept when the middle name is empty.
QString DoctorDisplayName(const QString &last, const QString &first, const QString &middle);

struct DoctorBoxes {
    QString id, name;
};
// The admission's attending doctor is the requesting doctor only when the
// clerk typed neither box; still no code: "0" (a doctor from outside) and no
// name.
DoctorBoxes RequestingDoctor(const DoctorBoxes &typed, const DoctorBoxes &attending);

// The patient's history row, apostrophes as backticks.
struct HistoryRow {
    QString chiefComplaint, admDiagnosis, imagingReason, surgicalReason, reason;
};
std::optional<HistoryRow> ReadBriefHistory(platform::Connection &db, const QString &number,
                                           const QString &reason, const QString &history);

// What the history changes in a window's reason boxes: the diagnosis box
// always, the reason and brief history only with a text to put there.
struct DiagnosisFill {
    QString diagnosis;
    std::optional<QString> reason, history;
};
DiagnosisFill FillFromHistory(common::RequestKind kind, const HistoryRow &row);

// The number the history is asked for: the stay-number box, or, while it
// is empty, the number an opener of this opening gave (none in a plain
// opening, so no earlier patient's history shows).
QString HistoryNumber(const QString &stayBox, const QString &openerIdNum, bool openerSetIdNum);

// Whether the registration is foundation-sponsored (a Null flag is not).
bool IsMerovinPatient(platform::Connection &db, const QString &registration);

} // namespace requests
