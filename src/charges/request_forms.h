#pragma once
// The forms a saved request prints: the request form, the charge slip and,
// at the sites that use them, the cost-center slip and the push-contrast
// form, read back from the saved rows by the number they were saved under.

#include "charges/save_snapshot.h"

#include <QString>

namespace charges {

// The request form and charge slip of the saved request, printed or shown as
// the section's set-up and the user's rights say.
void PrintRequestForm(const RequestSnapshot &snapshot, const QString &number);
// The cost-center charge slip.
void PrintCostCenterSlip(const RequestSnapshot &snapshot, const QString &number);

} // namespace charges
