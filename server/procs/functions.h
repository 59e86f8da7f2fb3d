#pragma once
// The bodies of the server's fn_ functions; functions.cpp lists them with
// their parameters.

#include "server/procedure.h"

namespace server::functions {

// Look-ups (lookup_procs.cpp).
QVariant doctorsName(ProcedureContext &ctx, const QVariantList &args);
QVariant employeeName(ProcedureContext &ctx, const QVariantList &args);
QVariant isHmoByClass(ProcedureContext &ctx, const QVariantList &args);
QVariant specialHmo(ProcedureContext &ctx, const QVariantList &args);
QVariant isErPatient(ProcedureContext &ctx, const QVariantList &args);
QVariant canCancelBilled(ProcedureContext &ctx, const QVariantList &args);

// The readings of money (money_functions.cpp).
QVariant chargeNet(ProcedureContext &ctx, const QVariantList &args);
ResultSet stayPayments(ProcedureContext &ctx, const QVariantList &args);

// The minutes between two date-times in the department's zone
// (zone_functions.cpp).
QVariant zoneMinutes(ProcedureContext &ctx, const QVariantList &args);

// Laboratory (lab_functions.cpp).
ResultSet labSplit(ProcedureContext &ctx, const QVariantList &args);
// The request status board and the worklist (board_procs.cpp).
QVariant labComputeAge(ProcedureContext &ctx, const QVariantList &args);

} // namespace server::functions
