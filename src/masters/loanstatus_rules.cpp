/*
 * Maps a loan's due value to its status key, and a search choice to the mode the loan query
 * expects.
 */
#include "masters/loanstatus_rules.h"

namespace masters {

QString LoanStatusKey(const QString &due)
{
    const QString d = due.trimmed();
    if (d == QLatin1String("R")) return QStringLiteral("Returned");
    bool number = false;
    const double days = d.toDouble(&number);
    // The limit itself is not yet due: "2" gives "UnReturned", "2.5" and "3" give "Due".
    if (number && days > 2) return QStringLiteral("Due");
    return QStringLiteral("UnReturned");
}

QString LoanSearchMode(const QString &searchBy)
{
    if (searchBy == QLatin1String("Borrower")) return QStringLiteral("2");
    if (searchBy == QLatin1String("PatientName")) return QStringLiteral("3");
    if (searchBy == QLatin1String("RequestNum")) return QStringLiteral("4");
    return QStringLiteral("1");
}

} // namespace masters
