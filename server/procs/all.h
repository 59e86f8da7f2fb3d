#pragma once
// Registration of every stored-procedure stand-in of the server. Each file of
// server/procs registers its own procedures; new files add one function here.

#include "server/procedure.h"

namespace server {

void registerAllProcedures(ProcedureRegistry &registry);

void registerStartupProcedures(ProcedureRegistry &registry);
void registerPasswordProcedures(ProcedureRegistry &registry);
void registerCounterProcedures(ProcedureRegistry &registry);
void registerLookupProcedures(ProcedureRegistry &registry);
void registerPickerProcedures(ProcedureRegistry &registry);
void registerTimerProcedures(ProcedureRegistry &registry);
void registerIdentityProcedures(ProcedureRegistry &registry);
void registerLookup3bProcedures(ProcedureRegistry &registry);
void registerLookup3aProcedures(ProcedureRegistry &registry);
// The fn_ functions, scalar and table-valued (functions.cpp).
void registerServerFunctions(ProcedureRegistry &registry);
// Request entry, exam pricing, and saving requests with their charges.
void registerRequestProcedures(ProcedureRegistry &registry);
void registerPricingProcedures(ProcedureRegistry &registry);
void registerChargeProcedures(ProcedureRegistry &registry);
// Patient scheduling and the printing of out-patient requests.
void registerScheduleProcedures(ProcedureRegistry &registry);
// The result editor's coded-template list.
void registerEditorProcedures(ProcedureRegistry &registry);
// Result printing: staging, server templates, page layouts.
void registerResultPrintProcedures(ProcedureRegistry &registry);
void registerResultProcedures(ProcedureRegistry &registry);
// The request status board: exam times and case numbers.
void registerBoardProcedures(ProcedureRegistry &registry);
// Around result entry: results file, request details, result withdrawal and history.
void registerResultPeripheryProcedures(ProcedureRegistry &registry);
// The interpretation template editor: list, code check, insert, update, delete.
void registerTemplateProcedures(ProcedureRegistry &registry);
// Result form formats, films of a section form, template measurement tables.
void registerFormatProcedures(ProcedureRegistry &registry);
// Walk-in patients: registration, and the master file's list, load and correction.
void registerWalkInProcedures(ProcedureRegistry &registry);
void registerUnitSmallProcedures(ProcedureRegistry &registry);
// The ward-request list and its panel's admission details.
void registerNursingProcedures(ProcedureRegistry &registry);
// Request cancellation: the slip's lines, and the reversal of each kind of line.
void registerCancelProcedures(ProcedureRegistry &registry);
void registerAssessStatusProcedures(ProcedureRegistry &registry);
void registerReceivableProcedures(ProcedureRegistry &registry);
// The nursing log book's lines of the pharmacy and central-supply requests.
void registerPharmacyProcedures(ProcedureRegistry &registry);
void registerReceivableSaveProcedures(ProcedureRegistry &registry);
// Company funds: allocation, payment lines, balances and the remaining bill.
void registerFundProcedures(ProcedureRegistry &registry);
// The cash list, walk-in cash patients, a receipt's exams, paid assessments.
void registerCashListProcedures(ProcedureRegistry &registry);
// The cashier's slip look-ups, professional fees, manual bills and back-log.
void registerCashFeesProcedures(ProcedureRegistry &registry);
// The cashier's patient ledger, charge-slip reprint and credit memos.
void registerLedgerProcedures(ProcedureRegistry &registry);
// Discharge notices and clearance, and the ledger's patient header.
void registerDischargeProcedures(ProcedureRegistry &registry);
// The daily and period reports' work tables: films, census, discharges.
void registerReportDailyProcedures(ProcedureRegistry &registry);
// The in-patient census prepared for the census reports.
void registerCensusProcedures(ProcedureRegistry &registry);
void registerExamMasterProcedures(ProcedureRegistry &registry);

// Film loans (lending and return) and the film folder numbers inquiry.
void registerFilmLoanProcedures(ProcedureRegistry &registry);
// A request's film record: films used and wasted, location, technologist,
// done dates, and film stock movements.
void registerFilmProcedures(ProcedureRegistry &registry);
// Turnaround targets, film loan status, film and result releases.
void registerReleaseProcedures(ProcedureRegistry &registry);
// The section master: its list and the save of a section.
void registerSectionProcedures(ProcedureRegistry &registry);
// The user-log viewer's search of the program's and the communication log.
void registerUserLogProcedures(ProcedureRegistry &registry);

} // namespace server
