#pragma once
// A code confirmed with Enter in the exam grid, by column: a department (the
// revenue code, the section, the cash basis), a code (an exam priced, a
// doctor line, a supply), a reader or a professional-fee doctor. And the
// decision over every line whether Save and Save&Print may be used.

#include "requests/entry_context.h"
#include "requests/request_session.h"

#include <QString>

namespace requests {

// The kind of a line by its department: an exam of the current section, a
// doctor line ("RD", "MD", "SN", "RS"), a supply of a department with a stock
// location, or nothing to look up.
LineKind ClassifyLine(const QString &department, const QString &currentRevenueId, const QString &location);

class EntryEngine;

// Enter on `code` in a confirmed column, by the current cell's column (the
// line's department read from the line): true when the code was confirmed
// and the cursor moved on.
bool ValidateGridEntry(EntryEngine &engine, const QString &code);

// The department into the current line (code, name, location, inventory
// code); false when the look-up found none.
bool ValidateRevenueCode(EntryContext &context, const QString &code);

// Makes the section of a line's department current; when that changes the
// current section, its set-up and mark-ups are loaded with it.
void SwitchSection(EntryContext &context, const QString &department);

// Whether the admission is under cash basis for a section's flag column
// ("" for a section without one: never).
bool UnderCashBasis(const QString &admission, const QString &flagColumn);

// Whether the admission is cleared for discharge in the department: no more
// charges may be posted there.
bool ClearedForDischarge(const QString &admission, const QString &department);

// Save and Save&Print are usable only while no line's department keeps the
// patient under cash basis or cleared for discharge.
bool SaveCommandsAllowed(EntryContext &context);

} // namespace requests
