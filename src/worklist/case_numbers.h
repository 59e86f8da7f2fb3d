#pragma once
// Case numbers of the request status board: a number is stored for a
// request only while no other request of the section holds it. The test and
// the write are one transaction, and the section's table lets one request
// hold a number, so two workstations saving the same number at once cannot
// both get it: the second waits for the first and then finds it taken.
//
//   if (!worklist::StoreCaseNumber(common::Db(), "tbXRRequest", "XR-0042", "", requestNum, code))
//       ... "This Case Number is already taken!" ...

#include <QString>

namespace platform {
class Connection;
}

namespace worklist {

// False (nothing stored) when a request of the table holds `number`.
bool StoreCaseNumber(platform::Connection &db, const QString &table, const QString &number,
                     const QString &period, const QString &requestNum, const QString &code);

} // namespace worklist
