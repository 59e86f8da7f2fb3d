#include "masters/loan_rules.h"

#include "platform/vb/vb.h"

#include <QLocale>
#include <QStringList>

namespace masters {

LoanRequests RequestsToLend(const QString &windowRequest, bool byFolder, const std::vector<FolderRow> &rows)
{
    LoanRequests loan{windowRequest.trimmed(), QString()};
    if (!byFolder) return loan;
    QStringList marked;
    for (const FolderRow &row : rows)
        if (row.mark.trimmed() == QLatin1String("Y")) {
            loan.requestNum = row.requestNum.trimmed();
            marked << loan.requestNum;
        }
    loan.requestList = marked.join(QLatin1Char('|'));
    return loan;
}

bool SameLoan(const OpenLoan &shown, const OpenLoan &now)
{
    return shown.borrowedBy == now.borrowedBy && shown.location == now.location &&
           shown.borrowedDate == now.borrowedDate;
}

QString Backticked(const QString &text)
{
    QString out = text;
    return out.replace(QLatin1Char('\''), QLatin1Char('`'));
}

QDateTime LoanDateTime(const QString &stored)
{
    // The server's stamp comes in whatever form the recordset gives it (one or
    // two digits for the hour in the 12-hour form): the language's date rules
    // read them all.
    const QString text = stored.trimmed();
    if (text.isEmpty() || !vb::IsDate(text)) return {};
    return vb::CDate(text);
}

QString LoanTime(const QDateTime &at)
{
    return QLocale::c().toString(at.time(), QStringLiteral("hh:mm AP"));
}

} // namespace masters
