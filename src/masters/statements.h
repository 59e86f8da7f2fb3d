#pragma once
// Every statement of the masters' windows: the exam master and its rates and
// supplies, the film types, film records and inventory, releases, loans,
// folder numbers and turnaround-time targets. Every value goes in through
// platform::SqlLiteral. Each window's statements are defined in a
// statements_<topic>.cpp of their own.

#include "common/statements.h"

#include <QString>

namespace masters::sql {

using common::statements::LogUserUpdate;

} // namespace masters::sql

// --- Film types, film loans and film folder numbers -------------------------
namespace masters::sql {

// The film types of a group, for the master's list: code, description and
// the active flag as "1" or "0".
QString FilmTypeList(const QString &group);
// Every column of the group's film types ordered by code (the picker).
QString FilmTypesOfGroup(const QString &group);
// The next code of a group: its numeric maximum plus one (MaxNum, Null for
// an empty group).
QString NextFilmTypeCode(const QString &group);
QString FilmTypeExists(const QString &group, const QString &code);
// A new film type of the group, filed under the section (`revenue`) whose
// films windows read it.
QString InsertFilmType(const QString &group, const QString &code, const QString &description,
                       const QString &active, const QString &revenueId);
QString UpdateFilmType(const QString &group, const QString &code, const QString &description,
                       const QString &active);

// The open loan of a request's films.
QString LoadBorrowedFilm(const QString &revenueId, const QString &requestNum);
// The exams of the request's patient's film folder in the section.
QString ExamsPerFolder(const QString &requestNum, const QString &revenueId);
// A loan: section, "0", request, borrowed by, location, encoder, borrower
// code, folder flag, request list ("|"-joined).
QString SaveBorrowedFilm(const QString &revenueId, const QString &requestNum, const QString &borrowedBy,
                         const QString &location, const QString &encoder, const QString &borrowerCode,
                         const QString &byFolder, const QString &requestList);
// A return: section, "1", request, returned by, "", encoder, returner code.
QString SaveReturnedFilm(const QString &revenueId, const QString &requestNum, const QString &returnedBy,
                         const QString &encoder, const QString &returnerCode);

// The last film folder number the section issued, and the numbers issued
// in one of four display modes ("0" to "3").
QString LastFileNum(const QString &revenueId);
QString ListFileNum(const QString &group, const QString &mode, const QString &search);

} // namespace masters::sql

// --- The exam master -----------------------------------------------------------

namespace masters::sql {

// The section's exams of a status ("A" or "I") starting with the search.
QString ViewExams(const QString &revenueId, const QString &status, const QString &search);
QString BuildMachines();
// The exam's quantity flags, result format and default film.
QString ExamSub(const QString &sectionForm, const QString &revenueId, const QString &examId);
// The exam's four rate sets of classes A to N.
QString ExamRateSets(const QString &revenueId, const QString &examId);
// The exam's stored exam rates A to N.
QString ExamRates(const QString &revenueId, const QString &examId);
// The exam save's twenty-two values, in the procedure's order.
QString SaveExamBuild(const QStringList &values);
// The quantity flags in the section's own exam master.
QString UpdateSectionExamFlags(const QString &sectionForm, const QString &revenueId, const QString &examId,
                               const QString &openQuantity, const QString &maxQty, const QString &isSupply);
// The open-quantity flag of the price list, kept equal to the section's.
QString UpdateListingOpenQuantity(const QString &revenueId, const QString &examId,
                                  const QString &openQuantity);
// The default film: film, exam, section, film's department, inventory code, location.
QString BuildInvDefaultFilm(const QStringList &values);
QString ExamSupplies(const QString &revenueId, const QString &examId);
QString DeleteExamSupplies(const QString &revenueId, const QString &examId);
// Section, exam, department, code, description, quantity, location, inventory code.
QString AddExamSupply(const QStringList &values);
// The stock departments active for a section form (its column, "XRActive", ...).
QString StockDepartments(const QString &activeColumn);

} // namespace masters::sql

// --- Film records: the films entry dialog, films used and wasted, the film
// inventory (statements_films.cpp) ------------------------------------------
namespace masters::sql {

// The section's films of the film master, at most seven.
QString SectionFilms(const QString &revenueId);
// The request with its waste data, technologist, done dates and release.
QString LoadRequestWaste(const QString &gtype, const QString &requestNum);
QString FilmsUsed(const QString &requestNum, const QString &revenueId);
// The eight counts as CountText gives them (" 3").
QString UpdateFilmsUsed(const QString &gtype, const QString &requestNum, const QStringList &counts);
// The waste update's sixteen values in the procedure's order (the code-8
// waste count last).
QString UpdateFilmsWaste(const QStringList &values);
// One film stock movement: kind, hospital and admission numbers, item, date
// text, slip, quantity text, employee.
QString PostFilmStock(const QString &kind, const QString &hospNum, const QString &idNum, const QString &item,
                      const QString &postDate, const QString &refNum, const QString &quantity,
                      const QString &employee);
// The films used that the slip's stock card shows issued to the patient,
// per film code (ItemID, Quantity).
QString FilmsIssuedOnSlip(const QString &refNum, const QString &hospNum);
// Holds the patient's requests on the slip in the section's request table
// (its name without the database) until the transaction ends.
QString HoldSlipRequests(const QString &requestTable, const QString &refNum, const QString &hospNum);
// The films used the patient's other requests on the slip store (Film1 to
// Film8), a row per request.
QString FilmsOfSlipsOtherRequests(const QString &refNum, const QString &hospNum, const QString &requestNum);

} // namespace masters::sql

// --- Releases, loan status and turnaround-time targets ------------------------
namespace masters::sql {

// The turnaround targets of one exam of a section.
QString TurnaroundTargets(const QString &itemId, const QString &revenueId);
// Stores the targets: section, exam, complicated hours and minutes,
// uncomplicated hours and minutes, active flag, employee.
QString SaveTurnaroundTargets(const QStringList &values);
// The section's film loans: mode 1 all (or the text anywhere), 2 by
// borrower, 3 by patient name, 4 by request number.
QString BorrowedFilmStatus(const QString &revenueId, const QString &mode, const QString &text);
// A request with its film record and release, by group type.
QString FilmReleaseRecord(const QString &gtype, const QString &requestNum);
// Records a release: group type, request, moment, releasing employee,
// received by, film only, result only, film and result.
QString UpdateFilmsReleased(const QStringList &values);

} // namespace masters::sql
