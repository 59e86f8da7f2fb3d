#include "masters/loan_rules.h"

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

QString Backticked(const QString &text)
{
    QString out = text;
    return out.replace(QLatin1Char('\''), QLatin1Char('`'));
}

QDateTime LoanDateTime(const QString &stored)
{
    const QString text = stored.trimmed();
    for (const char *form :
         {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm",
          "MM/dd/yyyy hh:mm:ss AP", "MM/dd/yyyy HH:mm:ss", "yyyy-MM-dd"}) {
        const QDateTime at = QDateTime::fromString(text, QString::fromLatin1(form));
        if (at.isValid()) return at;
    }
    return {};
}

QString LoanTime(const QDateTime &at)
{
    return QLocale::c().toString(at.time(), QStringLiteral("hh:mm AP"));
}

} // namespace masters
