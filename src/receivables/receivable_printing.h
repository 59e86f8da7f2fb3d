#pragma once
// The forms of a saved late charge: its charge slip and, where the section
// prints them, its request form; GELDAN's cost-center slip and site form;
// and the check whether the slip check lists a number. Each report reads
// the saved rows back by the slip number.

#include <QString>

namespace receivables {

struct LateCharge;

// The charge slip and request form of one slip, for the current section
// (made current, its set-up loaded, by the caller): printed at once or
// shown in viewers as the section's set-up says.
void PrintRequestForm(const LateCharge &request, const QString &slip);
// GELDAN's forms: the cost-center slip, then the site request form where
// the section prints request forms. Nothing elsewhere.
void PrintSiteRequestForm(LateCharge &request, const QString &slip);
// The cost-center slip of `costCenter` in a viewer; the company it names
// (the account, else the hospital number) becomes the request's account.
void PrintCostCenterSlip(LateCharge &request, const QString &costCenter);
// True when the slip check does not list the number (trimmed).
bool CheckChargeSlip(const QString &slip);

// The forms of a request saved under `slip`: once, or with unified
// sections once for every section that kept a number from the save, made
// current with its set-up before it prints (the last one stays current).
void PrintSavedRequest(const LateCharge &request, const QString &slip);

// The section a unified print makes current for the slip kept in a
// section's slot, at the client: its code where the section list has it,
// else the listed section of that kind ("" when there is none).
QString UnifiedPrintSection(const QString &sectionForm, const QString &clientCode);

} // namespace receivables
