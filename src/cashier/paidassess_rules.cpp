/*
 * Collects the items paid with one receipt into a single text, pairing receipts and items by
 * position.
 */
#include "cashier/paidassess_rules.h"

namespace cashier {

QString ReceiptItemList(const QStringList &receipts, const QStringList &items, const QString &orNumber)
{
    QString list;
    // Surplus entries of the longer list are ignored; orNumber is compared untrimmed.
    for (qsizetype i = 0; i < receipts.size() && i < items.size(); ++i)
        if (receipts.at(i).trimmed() == orNumber) list += QLatin1Char('|') + items.at(i).trimmed();
    return list;
}

} // namespace cashier
