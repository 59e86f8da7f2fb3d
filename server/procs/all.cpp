/*
 * Fills one registry with the server's stored procedures and SQL functions by handing it to each
 * group's registration function in turn, keeping no state of its own.
 */
#include "server/procs/all.h"

namespace server {

void registerAllProcedures(ProcedureRegistry &registry)
{
    // A group declared in the header but not called in this list still compiles, yet this function
    // leaves its names out of the registry. An exception from one call skips the groups after it.
    registerStartupProcedures(registry);
    registerPasswordProcedures(registry);
    registerCounterProcedures(registry);
    registerLookupProcedures(registry);
    registerPickerProcedures(registry);
    registerTimerProcedures(registry);
    registerIdentityProcedures(registry);
    registerLookup3bProcedures(registry);
    registerLookup3aProcedures(registry);
    registerServerFunctions(registry);
    registerRequestProcedures(registry);
    registerPricingProcedures(registry);
    registerChargeProcedures(registry);
    registerScheduleProcedures(registry);
    registerEditorProcedures(registry);
    registerResultPrintProcedures(registry);
    registerResultProcedures(registry);
    // Adds the three exam-time and case-number procedures; labComputeAge, defined beside them, is
    // not registered by this call.
    registerBoardProcedures(registry);
    registerResultPeripheryProcedures(registry);
    registerTemplateProcedures(registry);
    registerFormatProcedures(registry);
    registerWalkInProcedures(registry);
    registerUnitSmallProcedures(registry);
    registerNursingProcedures(registry);
    registerCancelProcedures(registry);
    // Its two names are written differently, "RADIOLOGY..spAssess_Revoke" and
    // "Radiology.dbo.spRadio_AssessmentReprint"; the registry ignores letter case and owner, so
    // neither spelling sets a name apart from another group's.
    registerAssessStatusProcedures(registry);
    registerReceivableProcedures(registry);
    registerPharmacyProcedures(registry);
    registerReceivableSaveProcedures(registry);
    registerFundProcedures(registry);
    registerCashListProcedures(registry);
    registerCashFeesProcedures(registry);
    registerLedgerProcedures(registry);
    registerDischargeProcedures(registry);
    registerReportDailyProcedures(registry);
    registerCensusProcedures(registry);
    registerFilmLoanProcedures(registry);
    registerExamMasterProcedures(registry);
    registerFilmProcedures(registry);
    registerReleaseProcedures(registry);
    registerSectionProcedures(registry);
    registerUserLogProcedures(registry);
}

} // namespace server
