#pragma once
// Every statement the look-ups send to the server, in one place. Each value
// goes in as a quoted literal (apostrophes doubled), through ProcCall or
// platform::SqlLiteral; a pick list's list statement keeps its placeholder
// ("##") inside a quoted value for InsertSearchText.
//
//   platform::Recordset rs = common::Open(lookups::sql::SelectRadTech(text));

#include "common/section_catalog.h"

#include <QString>

namespace lookups::sql {

// ---- Doctors -----------------------------------------------------------------

// The doctor search procedures; each takes a mode ("0" list, "1" exact, ...)
// and a text.
inline constexpr const char *Radiologists = "radiology..spRadio_SearchRadiologists";
inline constexpr const char *NucMedDoctors = "RADIOLOGY..spRadio_SearchNucMed";
inline constexpr const char *ResidentDoctors = "RADIOLOGY..spRadio_SearchResidentDoctor";
inline constexpr const char *Sonologists = "RADIOLOGY..spRadio_SearchSonologists";
QString DoctorSearch(const char *procedure, const char *mode, const QString &text);
// The doctor pick list of the code-search component: exact, count, list and
// the re-read of a picked code.
QString CodeSearchDoctor(const QString &codeOrLastName);
QString CodeSearchDoctorCount(const QString &text);
QString CodeSearchDoctorList(); // "##" for the text
QString CodeSearchDoctorById(const QString &doctorId);
// The company list of the code-search component (list 3).
QString CodeSearchCompany(const QString &codeOrName);
QString CodeSearchCompanyCount(const QString &text);
QString CodeSearchCompanyList(); // "##" for the text
QString CodeSearchCompanyById(const QString &account);
// The code search's dosages (list 16): by code or name, and the pick list.
// The code search's address list: towns with their provinces by zip code.
QString CodeSearchAddress(const QString &zipCodeOrTown);
QString CodeSearchAddressCount(const QString &text);
QString CodeSearchAddressList();
QString CodeSearchAddressByZipCode(const QString &zipCode);
QString CodeSearchDosage(const QString &codeOrName);
QString CodeSearchDosageCount(const QString &text);
QString CodeSearchDosageList();
// An exam list of the code-search component over a section's exam master;
// a master shared by several sections gives `section`'s items only. The
// record reads ResultCode, Name, Classification and RateA to RateO.
QString CodeSearchExam(const common::ExamMaster &master, const QString &section, const QString &code);
QString CodeSearchExamCount(const common::ExamMaster &master, const QString &section, const QString &text);
QString CodeSearchExamList(const common::ExamMaster &master, const QString &section); // "##" for the text
// Radiologists by name (the request master file's doctor filter).
QString RadiologistsByName(const QString &text);
// The radiologist the logged-in employee is, if any.
QString LoggedInRadiologist(const QString &employeeCode);
// A doctor's log-in and tags, and their update.
QString DoctorTags(const QString &doctorId);
QString TagDoctor(const QString &doctorId, bool reader, bool resident, const QString &userId);
// Radiographers by code or name.
QString SelectRadTech(const QString &text);

// ---- Revenue codes and exams -------------------------------------------------

// The section's revenue codes (every section's, for the user, when the
// sections are unified) in a mode: "0" list, "1" exact, "2" count.
QString RevenueCodes(const QString &mode, const QString &text, bool withEmployee);
// One revenue code of the cash revenue codes.
QString CashRevenueCode(const QString &revenueId, const QString &itemId);
QString LoadExamEntry(const QString &revenueId, const QString &code);
QString ExamOtherDetails(const QString &code, const QString &revenueId);

// ---- Patients ----------------------------------------------------------------

QString PatientInfo(const QString &hospNum, const QString &idNum, const QString &revenueId,
                    const QString &examId);
QString HospitalNumberOf(const QString &value);
// The cash-assessment patient search: category, search field, text (its
// apostrophes already backticks); the one patient, and the list.
QString CashAssessmentInfo(int category, int field, const QString &text);
QString CashAssessmentList(int category, int field, const QString &text);
// Registered out-patients: current only ("1"/"0"), search type ("0" last
// name, "1" number) and criteria.
QString RegisteredOPD(const QString &current, const QString &type, const QString &criteria);
// The current section's earlier patients.
QString SearchPreviousPatient(const QString &revenueId, const QString &patientType, const QString &option,
                              const QString &text);
// Whether an ID is an admission or a registration, with the cash-basis flags
// of the sections (an admission's own, a registration's all 1).
QString PatientCashBasisFlags(const QString &idNum);
QString PatientSectionFlags(const QString &idNum); // X-ray, CT and ultrasound only

// ---- Discounts ----------------------------------------------------------------

QString HospNumOfIdNum(const QString &idNum, bool admission);
QString DiscountType(const QString &hospNum, const QString &idNum);
QString MSSClassification(const QString &hospNum);
QString Discount(const QString &revenueId, const QString &itemCode, const QString &discountType,
                 const QString &mssClassification, bool withMarkUp);

// ---- Requests and results ----------------------------------------------------

// The request search procedures: ordinary requests, requests to cancel and
// requests by file number. Each takes a mode, a section and criteria.
inline const QString SearchRequest = QStringLiteral("RADIOLOGY..spRadio_SearchRequest");
inline const QString SearchRequestCancel = QStringLiteral("RADIOLOGY..spRadio_SearchRequestCancel_New");
inline const QString SearchRequestFileNum = QStringLiteral("RADIOLOGY..spRadio_SearchRequestFileNum");
QString RequestSearch(const QString &procedure, const QString &mode, const QString &revenueId,
                      const QString &criteria);
// The request pick list's statement over every section: the procedure and
// its blank ("proc "), then option, section and text.
QString RequestListAllSections(const QString &procedureAndBlank, const QString &option,
                               const QString &revenueId, const QString &text);
QString PatientExamsByBatch(const QString &requestNum, const QString &revenueId);
QString RequestMaster(const QString &revenueId, const QString &text, const QString &radCode,
                      const QString &verified, const QString &patientType);
QString ResultFile(const QString &hospNum, const QString &revenueId, const QString &radCode);
// The result inquiry's patient search: kind "0" admission, "1" last name,
// "2" hospital number, "3" file number.
QString ResultMaster(const QString &kind, const QString &revenueId, const QString &text);
QString RequestFile(const QString &hospNum, const QString &revenueId);
QString PreviousResults(const QString &revenueId, const QString &hospNum);
QString PreviousResult(const QString &revenueId, const QString &hospNum, const QString &key);

// ---- Standard operating procedures -------------------------------------------

QString LoadSOP(const QString &sectionId, const QString &text);

} // namespace lookups::sql
