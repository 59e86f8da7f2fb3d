#pragma once
// Printing a composed result straight to the printer, page by page, or to a
// PDF file the user names.

#include <QString>

namespace resultprint {

class ResultDocument;

// The page's margins in twips (1400 from every caller).
struct Margins {
    double left = 1400, top = 1400, right = 1400, bottom = 1400;
};

// Asks "Do you want to Print this to PDF?", then prints the document with
// the section's print layout (paper A4 at ZORP, Letter elsewhere), every page
// footed "Page n of m". True when the whole job reached the printer or the
// file. No printer, a PDF file that cannot be written and a layout that
// leaves the result text no room give a message and print nothing; a
// cancelled file choice ends quietly; all of them false. A PDF choice holds for this job only.
bool PrintResultPages(ResultDocument &doc, const Margins &margins, const QString &revenueId,
                      const QString &requestNum);

// Makes the first installed printer of that name (without case) the
// program's printer; nothing when none has it.
void SelectPrinterByName(const QString &name);

// The printer-error message of the result pages.
void ShowPrinterErrorMessage();
// The message of a layout that leaves the result text no room.
void ShowNoRoomForResultMessage();

} // namespace resultprint
