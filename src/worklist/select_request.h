#pragma once
// Opening a worklist row for result entry, apart from the window: the row's
// cells in, the checks, the section switch, the hold and the opening of a
// result-entry window (through the hook of result_entry_link.h) or, for an
// exam with a result form type, of the in-house result-entry component.

#include <QString>

namespace worklist {

// The cells of the selected row that the opening reads.
struct SelectedRow {
    int index = 0; // the grid row; 0 is the header
    QString status, hospNum, itemCode, accession, section, procedureDate;
};

// Runs the selection. True when a window opened. Every refusal and failure
// is told to the user, and a hold taken for a window that did not open is
// released.
bool SelectRequest(const SelectedRow &row);

// "20261212" -> "12/12/2026" with numbered setting 25 on; the cell as it is
// otherwise (or when it is no such date).
QString ProcedureDateForResultEntry(const QString &cell, bool fromImageList);

} // namespace worklist
