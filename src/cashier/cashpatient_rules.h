#pragma once
// Rules of the cash patient window, apart from the window.

#include <QString>

#include <optional>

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

// A receipt is charged to the patient who paid it, and to no one else: the
// refusal to show when the patient chosen (`chosenHospNum`) is not the
// receipt's (`payerHospNum`, `payerName`); none when they are one, or when
// the receipt names no patient.
std::optional<QString> ReceiptOfAnotherPatient(const QString &orNumber, const QString &payerHospNum,
                                               const QString &payerName, const QString &chosenHospNum);

} // namespace cashier
