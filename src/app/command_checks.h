#pragma once
// Decisions of the main window's commands that need no window: whether an
// out-patient visit may be charged, and the revenue row's department code
// that the cancellation needs.

#include "platform/database/database.h"

#include <QString>

namespace app {

enum class ChargeRefusal { None, ClosedBill, PersonalAccount };

// billingDate and serverToday as "mm/dd/yyyy" text; an empty billing date
// never closes the bill. A personal account is one whose account number is
// the patient's own hospital number.
ChargeRefusal OutpatientChargeRefusal(const QString &billingDate, const QString &serverToday,
                                      const QString &hospitalNumber, const QString &accountNum,
                                      bool personalAccountsRefused);

// Gives the section's revenue row its own code as department code when the
// code is blank; true when it did. A missing row is left alone.
bool RepairDepartmentCode(platform::Connection &db, const QString &revenueId);

} // namespace app
