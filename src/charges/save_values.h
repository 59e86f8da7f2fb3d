#pragma once
// The values saving reads the same way wherever it writes them: who records
// a charge, an amount as the statements carry it, a line's STAT mark, a text
// whose apostrophes go as backticks.

#include <QString>

namespace charges {

// The employee a charge is recorded under: the administrator gate's when the
// section asks for it (LoginID), else the logged-in user.
QString RecordingUser();
// The logged-in user, whatever the section says.
QString LoggedInEmployee();
// The logged-in user's name as stored (the current-user component's, else
// the password master's).
QString LoggedInEmployeeName();

// A cell's amount as the statements carry it: "0.00" with two decimals
// (text that is no number goes as it stands).
QString AmountText(const QString &cell);
// Whether a cell reads above zero, as the fee and amount tests read it
// (leading number; nothing reads as 0).
bool ReadsAboveZero(const QString &cell);

// A line of a doctor's department ("RS", "SN", "RD", "MD") is a doctor's fee.
bool IsDoctorDepartment(const QString &department);
// "0" is no doctor: a reader or PF cell holding it charges nothing.
bool NamesDoctor(const QString &code);

// A type cell reading "Routine" or nothing is a routine line; anything else
// ("Stat", the STAT operator and rate) a STAT line.
bool ReadsRoutine(const QString &type);
// The line's STAT mark and type from its type cell: "0" and "0" for a
// routine line, else "1" and the cell's text.
QString StatFlagOf(const QString &type);
QString StatTypeOf(const QString &type);

// Typed apostrophes become backticks; the saved reason and history are
// converted once more before they go into SQL.
QString Backticked(const QString &text);

} // namespace charges
