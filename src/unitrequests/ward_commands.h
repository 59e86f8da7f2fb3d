#pragma once
// The ward-request list's commands that change a request: Cancel Request and
// Recognize Credit Memo. The list shows the request as it was loaded, and
// another workstation may charge, cancel or recognize the same request at
// any moment. Each command reads where the request stands and changes it in
// one transaction, holding the request's rows before the read: a command or
// a charge of the same request elsewhere either ended before (and is read
// here) or waits until this one ends (and reads what it did).

#include "unitrequests/nursing_rules.h"

#include <QString>

namespace unitrequests {

// The request's item as the list's panel shows it.
struct WardRequestItem {
    QString requestNum, idNum, itemId, hospNum;
};

// Marks the item cancelled by `employee` in the ward's file and its log
// book while the request is still pending; otherwise changes nothing. Where
// the request stood comes back (Pending: cancelled now). Raises the
// database's error, with nothing changed.
WardRequestState CancelPendingWardRequest(const WardRequestItem &item, const QString &employee);
// Recognizes the credit memo (charges it in `section`) while it is still
// pending; otherwise changes nothing (the server would take the patient's
// next pending request of the item in its place). As above.
WardRequestState RecognizePendingCreditMemo(const WardRequestItem &item, const QString &section);

} // namespace unitrequests
