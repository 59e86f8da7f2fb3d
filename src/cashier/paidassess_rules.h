#pragma once
// The item list the paid-assessment list hands to the assessment window.

#include <QString>
#include <QStringList>

namespace cashier {

// "|" and the item of every line paid with the receipt, in the order given
// ("|XR001|XR003|XR004"); lines of other receipts are left out.
QString ReceiptItemList(const QStringList &receipts, const QStringList &items, const QString &orNumber);

} // namespace cashier
