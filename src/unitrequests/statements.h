#pragma once
// Every statement of the ward, pharmacy, supply and package requests and of
// the cancellations. Every value goes in through platform::SqlLiteral.

#include <QString>
#include <QStringList>

namespace unitrequests::sql {

// The nursing (ward) requests: the list, the hand-over into the request
// windows, their processing and printing.

// Cancellations and their posting.

// Pharmacy and supply requests.

// The package and prepaid list, the requesting doctor's change, the ER
// charges of admitted patients and the charge-slip number entry.

} // namespace unitrequests::sql
