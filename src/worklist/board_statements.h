#pragma once
// Every statement of the request status board, one function per statement,
// each value through the quoting helper.

#include <QString>

namespace worklist::board_sql {

// What the board's search is asked for.
struct BoardSearch {
    QString startDate, endDate; // mm/dd/yyyy
    bool allDates = false;      // no date condition
    QString name;               // the start of the last name, as typed
    QString gtype;              // the current section's group
    bool caseNumbers = false;   // the site that keeps case numbers (TALVUR)
};
// The requests of the section, one row per exam, with the board's status.
QString RequestStatusSearch(const BoardSearch &search);

// The lines a charge slip holds (Lines) and how many of them are doctors'
// fee lines of one stay (ReaderLines): a request's reader's-fee slip holds
// only its reader's lines, while the number after a slip without one may be
// the next patient's slip.
QString SlipLinesOfStay(const QString &refNum, const QString &idNum);

// A doctor's name parts by code.
QString DoctorName(const QString &doctorId);

// ---- Time of procedure ------------------------------------------------------
// The recorded start, and the recorded end (the zero date when none), of a
// request in the section of that form.
QString ProcedureStart(const QString &requestNum, const QString &sectionForm);
QString ProcedureEnd(const QString &requestNum, const QString &sectionForm);
// The end and start of a request in a section chosen by its form; "" for a
// form that has none.
QString ProcedureTimesOfSection(const QString &requestNum, const QString &sectionForm);
// Marks the exam started (flag "1") or ended ("0") now.
QString SaveProcedureExam(const QString &requestNum, const QString &gtype, const QString &hospNum,
                          const QString &flag, const QString &employeeCode);
// Stores the end and the start entered ("mm/dd/yyyy hh:mm AM").
QString SaveDateAndTimeOfProcedure(const QString &requestNum, const QString &gtype, const QString &hospNum,
                                   const QString &end, const QString &start);

// ---- Examinations without result -------------------------------------------
// The imaging reason (status "X") or the cancel reason of a request.
QString RequestReason(const QString &status, const QString &refNum, const QString &itemId,
                      const QString &revenueId);
// Writes the imaging reason ("X") or cancel reason ("R") in the section's
// request table; "" for another status.
QString UpdateRequestReason(const QString &sectionForm, const QString &status, const QString &reason,
                            const QString &refNum, const QString &code, const QString &revenueId);

// ---- Case numbers --------------------------------------------------------------
// The section request table of a section code (XR, CT, US) and of a section
// form (XRAY, CTSCAN, ULTRA); "" for any other.
QString CaseNumberTableOfCode(const QString &revenueId);
QString CaseNumberTableOfForm(const QString &sectionForm);
QString StoredCaseNumber(const QString &table, const QString &requestNum);
QString ProposedCaseNumber(const QString &revenueId, const QString &itemId);
QString CaseNumberHolder(const QString &table, const QString &caseNumber);
QString SaveCaseNumber(const QString &table, const QString &caseNumber, const QString &period,
                       const QString &requestNum, const QString &code);

} // namespace worklist::board_sql
