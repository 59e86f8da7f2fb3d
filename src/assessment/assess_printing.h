#pragma once
// The printed papers of a saved cash assessment, read back by its number:
// the charge slip (and, for a user allowed to print request forms where the
// section asks for it, the cash request form) and the quotation. Each is
// printed at once where the section prints its forms automatically, else
// shown in a report window the user closes before the next one opens.

#include <QString>

namespace assessment {

// The charge slip, then the cash request form where the right and the
// section say so. `idNum` is the admission or registration number of the
// window.
void PrintChargeSlipNewFormat(const QString &number, const QString &idNum);

// The quotation; never a request form.
void PrintQuotation(const QString &number, const QString &idNum);

} // namespace assessment
