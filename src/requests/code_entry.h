#pragma once
// A code confirmed with Enter in the exam grid, by column: a department (the
// revenue code, the section, the cash basis), a code (an exam priced, a
// doctor line, a supply), a reader or a professional-fee doctor. And the
// decision over every line whether Save and Save&Print may be used.

#include "requests/entry_context.h"

#include <QString>

namespace requests {

enum class LineKind { Exam, DoctorLine, Supply, None };

// The kind of a line by its department: an exam of the current section, a
// doctor line ("RD", "MD", "SN", "RS"), a supply of a department with a stock
// location, or nothing to look up.
LineKind ClassifyLine(const QString &department, const QString &currentRevenueId, const QString &location);

// Acts on the current cell's column; true when the code was confirmed and the
// cursor moved on.
bool ValidateGridEntry(EntryContext &context, const QString &code, const QString &department);

// The department into the current line (code, name, location, inventory
// code); false when the look-up found none.
bool ValidateRevenueCode(EntryContext &context, const QString &code);

// Whether the admission is under cash basis for a section's flag column.
bool UnderCashBasis(const QString &admission, const QString &flagColumn);

// Save and Save&Print are usable only while no line's section keeps the
// patient under cash basis (or cleared for discharge, at the client that
// checks clearance).
bool SaveCommandsAllowed(EntryContext &context);

} // namespace requests
