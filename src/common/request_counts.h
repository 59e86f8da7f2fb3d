#pragma once
// The statements the polling timers run to count pending and package
// requests.

#include <QString>

namespace StoredProcs {
// Counts pending requests (one row, TotalPending): every section when the
// set-up unifies them, else the current one.
QString PendingRequestsSql();
// Counts unprinted package requests of the wards (one row, TotalRequests).
QString PackageRequestsSql();
} // namespace StoredProcs
