#pragma once
// Decisions of the main window's commands that need no window: whether an
// out-patient visit may be charged, and the revenue row's department code
// that the cancellation needs.

#include "platform/database/database.h"

#include <QString>

#include <array>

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

// The statement that stores the films used on a request, sent after a film
// window saved: the section's type code, the request number, then the count
// of each film code 1 to 8 ("0" for none).
QString FilmsUsedStatement(const QString &gtype, const QString &requestNum, const std::array<int, 8> &films);

} // namespace app
