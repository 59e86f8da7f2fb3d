#pragma once
// The request windows' side panels as rules: the e-mail addresses, the
// technologist pick list, the charge-slip e-mail check and what the
// scheduling window is handed.

#include <QString>
#include <QStringList>

#include <vector>

namespace platform {
class Connection;
}

namespace requests {

// The address as the e-mail panel accepts it (an empty one is refused).
bool EmailAddressValid(const QString &address);

// OK of the e-mail panel: the boxes, first to last, that hold an address
// that is not valid (empty boxes are skipped).
std::vector<int> InvalidEmailBoxes(const QStringList &boxes);

// A single click picks a technologist only from a short list: fewer than 8
// rows, the heading included; a longer list needs a double click.
bool RadTechPicksOnClick(int gridRows);

// The charge slip (or slip number) typed into the e-mail panel: how many of
// its requests already carry the e-mail service fee; nothing when no request
// has the number.
struct ChargeSlipCheck {
    bool found = false;
    int emailCharged = 0;
};
ChargeSlipCheck CheckEmailChargeSlip(platform::Connection &db, const QString &slip);

// What "Schedule Exam" hands the scheduling window: the patient, the
// requesting doctor and the first exam line, as they stand.
struct ScheduleHandOver {
    QString lastName, firstName, hospNum, idNum, middleName, age, doctorId, doctor, address, exam, examId;
};
QString ScheduleAddress(const QString &house, const QString &barangay, const QString &town);

} // namespace requests
