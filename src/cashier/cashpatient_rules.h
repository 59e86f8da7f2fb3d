#pragma once
// Rules of the cash patient window, apart from the window.

#include <QString>

namespace cashier {

// The surname of a cash-list name: the text before the first comma
// ("DELA CRUZ, JUAN"), else before the first space ("JUAN DELA CRUZ" gives
// "JUAN"), else the whole name.
QString SurnameOf(const QString &patientName);

// A walk-in's birth date as the request header shows it (mm/dd/yyyy); no
// date stays empty.
QString WalkInBirthDate(const QString &stored);

// The group type as the receipt's exams are asked for: its number, 0 when it
// is none.
int GroupTypeNumber(const QString &groupType);

} // namespace cashier
