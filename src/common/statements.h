#pragma once
// The statements the shared procedures send to the server, each with its
// values quoted by platform::SqlLiteral, so that a procedure reads as its
// rules:
//
//     platform::Recordset rs = common::Open(sql::DoctorTitle(doctorCode));
//
// The text of each statement is the department's own (its blanks, its letter
// case): stored procedures and reports on the server side match on it.
// Table names that come from data (a section's request or result table) are
// taken only when common::IsPlainSqlName accepts them.

#include <QString>
#include <QStringList>

namespace common {
struct ExamMaster;
}

namespace common::statements {

// --- Sections ------------------------------------------------------------

// The two readers of the user's section list word it apart; both must get
// the same rows in the same order.
enum DepartmentQuery { SectionList, SectionIndex };
QString DepartmentSections(const QString &employeeCode, bool activeOnly, DepartmentQuery wording);
QString AllSections();
QString SectionOfCode(const QString &revenueId, bool activeOnly);
QString ActiveSectionOfCode(const QString &revenueId);
QString RequestTableOfSection(const QString &revenueId);
QString SupplyDepartmentOfRevenue(const QString &revenueId);
QString SectionSetupRow(const QString &revenueId);
QString SectionOptions(const QString &revenueId);

// --- Fees, rates and exam masters ------------------------------------------

QString PriceListRow(const QString &itemId, const QString &revenueId);
// The exam's row of its section's master; `columns` is the select list.
QString ExamMasterRow(const ExamMaster &master, const QString &columns, const QString &itemId,
                      const QString &revenueId);
QString SocializedPrice(const QString &locationId, const QString &itemId, const QString &roomClassId);
QString NurseCommunicationAmount(const QString &idNum, const QString &itemId, const QString &revenueId);
QString SpecialHMORate(const QString &itemId, const QString &revenueId, const QString &hmo);
QString HSExam(const QString &itemId);

// --- Patient and room classification ---------------------------------------

QString PatientRoomClass(const QString &idNum);
QString PatientStation(const QString &idNum);
QString OPDClassification(const QString &registrationNumber);
QString PatientClass(const QString &patientNumber);
QString ExecutivePackage(const QString &idNum);
QString CheckIfHMO(const QString &idNum);
QString SpecialHMO(const QString &registrationNumber);
QString HMOByClass(const QString &number);
QString PatientRoomStation(const QString &idNum);
QString ERPatient(const QString &idNum);
QString FoundationPatient(const QString &idNum);
QString FreeItem(const QString &revenueId, const QString &itemId);

// --- Exam and request checks ------------------------------------------------

QString NurseExamStatus(const QString &admissionNumber, const QString &itemCode, const QString &requestType);
QString NurseExamPosted(const QString &admissionNumber, const QString &itemCode, const QString &requestType);
QString OldAccounts(const QString &admissionNumber);
// The admission with its cash-basis flag for the section (`flagColumn`, ""
// for a section without one).
QString PatientCashBasis(const QString &flagColumn, const QString &idNum);
QString StockItemUnrestricted(const QString &location, const QString &itemId);
QString PendingRequestOfPatient(const QString &idNum, const QString &revenueId);
QString CurrentCharges(const QString &idNum, const QString &revenueId, const QString &itemId);
QString ResultVerified(const QString &requestNum, const QString &revenueId);
QString MarkResultReleased(const QString &resultTable, const QString &requestNum, const QString &hospNum);
// The request's result row, and how many times its result was withdrawn
// (the texts the two cancellations keep in the section's history, unnumbered
// and marked "CANCELLED:").
QString ResultRowOfRequest(const QString &requestNum, const QString &revenueId);
QString WithdrawnResultTexts(const QString &historyTable, const QString &requestNum);
QString ChargeCount(const QString &revenueId, const QString &itemId);
QString EmailCharge(const QString &revenueId, const QString &itemId);

// --- Request counts of the polling timers ----------------------------------

QString PendingRequests(bool allSections, const QString &revenueId);
QString PackageRequests();

// --- Request hold ------------------------------------------------------------

QString EmployeeName(const QString &employeeCode);
QString RequestHeldBy(const QString &requestTable, const QString &hospNum, const QString &requestNum,
                      const QString &userId);
QString RequestHolder(const QString &requestTable, const QString &hospNum, const QString &requestNum);
// Marks a request held by `mark` ("" frees it); with `onlyFrom` only while
// that user holds it.
QString HoldRequest(const QString &requestTable, const QString &mark, const QString &hospNum,
                    const QString &requestNum, const QString &onlyFrom);
// The user's mark, written only over no mark, the user's own or the mark of
// `agreedHolder` (the holder the user agreed to take over from): the rows
// affected tell whether the hold was taken.
QString TakeHold(const QString &requestTable, const QString &mark, const QString &hospNum,
                 const QString &requestNum, const QString &agreedHolder);

// --- The shared procedure class ---------------------------------------------

QString SaveHeartRequestItems(const QStringList &values);
QString SearchPreviousPatient(const QString &revenueId, const QString &patientType, const QString &search);
QString OpenLoginRemarks(const QString &employeeCode);
QString UpdateLogRemarks(const QString &employeeCode, const QString &remarks);
QString InsertLogRemarks(const QStringList &values);
// The audit row of what a user did in a section's window.
QString LogUserUpdate(const QString &user, const QString &sectionForm, const QString &activity);
QString InventoryType(const QString &locationId);
QString AppendStockCard(const QStringList &values);

// --- Doctors -----------------------------------------------------------------

QString DoctorExists(const QString &doctorCode);
QString DoctorName(const QString &doctorCode);
QString DoctorFullName(const QString &doctorCode);
QString DoctorRow(const QString &doctorCode);
QString DoctorSpecialization(const QString &doctorCode);
QString AttendingDoctor(const QString &idNum, bool admission);
QString DefaultRadiologist(const QString &revenueId);
QString DoctorOfEmployee(const QString &employeeCode);

// --- Masters, stock and accounts --------------------------------------------

QString CivilStatus(const QString &code);
// `table` "" reads the general interpretation master.
QString InterpretationEquipment(const QString &table, const QString &code);
QString SectionIDOfItem(const QString &itemCode);
QString SearchFileNumber(const QString &revenueId, const QString &hospNum);
QString InventorySwitch89();
QString ItemOnHand(const QString &itemId, const QString &locationId);
QString SearchAccount(const QString &idNum);

// --- Log-in, rights and identity ------------------------------------------------

QString UserRightsRow(const QString &employeeCode);
// The one reading of an employee's rights row in force, as SQL over its
// columns: isActive "1" (NULL and "0" set the row aside). `alias` qualifies
// the column ("E" reads "E.isActive").
QString RightsRowInForce(const QString &alias = {});
// The employee's rights row, when he has one that is not in force.
QString RightsRowSetAside(const QString &employeeCode);
// The employees of a section whose code or name starts with the text: code,
// name and position (the fingerprint and rights windows' employee search).
QString RadiologyUsers(const QString &sectionId, const QString &search);
QString ClearDumpedRights(const QString &employeeCode);
QString DumpSavedRights(const QString &employeeCode);
QString DumpedRights(const QString &employeeCode);
QString ImagingEmployee(const QString &employeeCode);
QString CheckIfCanVerify(const QString &sectionId, const QString &employeeCode, const QString &enciphered);
QString ChangePassword(const QString &employeeCode, const QString &oldEnciphered,
                       const QString &newEnciphered);

// --- Institution, settings and self-update -----------------------------------

QString HospitalInfo();
QString RisSettings();
QString UpdateAvailable();
QString UpdateLines();
QString ServerToday();
QString ServerNow();

// --- E-mailed results -----------------------------------------------------------

QString PatientInfo(const QString &hospNum);
QString DoctorNames(const QString &doctorCode);
QString PatientEmailAddresses(const QString &hospNum);
QString InquiryResult(const QString &gtype, const QString &requestNum);
QString InquiryInterpret(const QString &gtype, const QString &requestNum, const QString &hospNum);
QString StageResultPrint(const QStringList &values);
// Marks a result e-mailed ('1') or sent without being asked for ('2').
QString MarkResultSent(const QString &resultTable, bool emailRequested, const QString &requestNum,
                       const QString &hospNum);

// --- Charge slips -----------------------------------------------------------------

// The draw of a slip from the counter the values name (ChargeSlipCallValues).
QString DrawChargeSlip(const QStringList &schemeValues);

// --- Film file numbers ---------------------------------------------------------

// The patient's number stored in the section; the section's numbering (its
// last number and prefix); the counter advanced; the counter advanced only
// while `number` is still its next, the first one past the counter that no
// patient holds (one row, Advanced 1 or 0); the patient holding a number in
// the section (no row when nobody does).
QString FileNumUpdate(const QString &section, const QString &fileNumber, const QString &hospNum,
                      const QString &last, const QString &first, const QString &middle);
QString FileNoSetup(const QString &section);
QString AdvanceFileNoCounter(const QString &section);
QString AdvanceFileNoCounterIfNext(const QString &section, const QString &number);
QString FileNumberHolder(const QString &section, const QString &number);

// --- A save's mark -----------------------------------------------------------

// The mark a save stores in its transaction, with the numbers it goes
// under; the mark read back (RefNum, ReaderRefNum; no row: not kept).
QString InsertSaveMark(const QString &token, const QString &refNum, const QString &readerRefNum);
QString SavedUnderMark(const QString &token);

} // namespace common::statements
