#pragma once
// The numbers a save draws at its end, on the department server: the
// spRadio_StampNumbers of the embedded server (server/procs/counter_procs.cpp)
// done by the server's own function (numbers.sql) in one statement, so that
// the counters are held only while the server runs it; sent with the
// transaction's commit when it is the last statement of the caller's
// transaction (platform::Connection::ExecuteAndCommit).

#include "server/procedure.h"

namespace server::pg {

// Registers the department server's spRadio_StampNumbers in place of the
// embedded server's.
void registerLateNumberProcedures(ProcedureRegistry &registry);

} // namespace server::pg
