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
