#pragma once
// The template editor's rules, apart from its window: the values its option
// boxes save, the stored text made ready for the box, and the save itself
// (the template and its audit row written together or not at all).

#include "templates/statements.h"

#include <QString>

namespace templates {

// "M" for Male, else "F" for Female, else "N" (No Data, or nothing chosen).
QString GenderValue(bool male, bool female);
// "1" for "Normal ", "0" for "Complicated".
QString NormalValue(bool normal);
// A stored Normal value that selects "Normal ": 1 as a number or "1".
bool IsNormal(const QString &stored);
// The stored text with every pair ANSI 236 + line feed taken out.
QString WithoutStoredBreaks(const QString &stored);

// Inserts (a new template) or updates it, then writes the audit row "SAVE
// NEW INTERPRETATION" or "SAVE EDITED INTERPRETATION", in one transaction.
// Raises the server's error, and then nothing of the save is stored.
void SaveTemplate(const TemplateFields &fields, bool insert, const QString &user, const QString &sectionForm);
// The audit row of a save.
QString SaveActivity(bool insert);

} // namespace templates
