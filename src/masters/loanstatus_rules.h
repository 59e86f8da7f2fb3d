#pragma once
// How a film loan of the borrowed-film status is shown and searched.
//
//   masters::LoanStatusKey("3")  // "Due": out more than two days
//   masters::LoanSearchMode("Borrower")  // "2"

#include <QString>

namespace masters {

// The status key of a loan by its `due` value: "Returned" for "R", "Due"
// when out more than 2 days, else "UnReturned". A value that is neither "R"
// nor a number (empty included) counts as not returned.
QString LoanStatusKey(const QString &due);

// The search mode of a "Search by" text: "2" Borrower, "3" PatientName,
// "4" RequestNum, "1" anything else.
QString LoanSearchMode(const QString &searchBy);

} // namespace masters
