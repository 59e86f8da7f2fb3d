/*
 * Builds the text of stored procedure calls and runs none of them; the caller opens or executes
 * the returned statement. Values are passed by position, so their order here has to match the
 * procedure's parameters.
 */
#include "results/periphery_statements.h"

#include "platform/database/database.h"

#include <QStringList>

namespace results::sql {

using platform::SqlLiteral;

namespace {

// Each value is quoted before the join, so a comma inside a reason or a name stays within its own
// literal and does not start another argument.
QString call(const QString &procedure, const QStringList &values,
             const QString &separator = QStringLiteral(","))
{
    QStringList quoted;
    for (const QString &v : values)
        quoted << SqlLiteral(v);
    return procedure + QLatin1Char(' ') + quoted.join(separator);
}

} // namespace

QString DeleteWrongResult(const QString &requestNum, const QString &section, const QString &hospNum,
                          const QString &employee, const QString &reason)
{
    return call(QStringLiteral("Radiology..Radio_DeleteWrongResult"),
                {requestNum, section, hospNum, employee, reason});
}

QString CancelResult(const QString &requestNum, const QString &section)
{
    return call(QStringLiteral("RADIOLOGY..spRadio_CancelResult"), {requestNum, section});
}

QString GetRequest(const QString &requestNum, const QString &section)
{
    return call(QStringLiteral("RADIOLOGY..spRadio_GetRequest"), {requestNum, section});
}

QString ResultHistory(const QString &section, const QString &hospNum, const QString &kind,
                      const QString &requestNum)
{
    return call(QStringLiteral("Radiology..spRadio_ResultHistory"), {section, hospNum, kind, requestNum});
}

// Calls the same procedure as ResultHistory, but with a fixed 'N' where the list passes its kind,
// and with a fifth value, the entry, that narrows the answer to one text.
QString ResultHistoryEntry(const QString &section, const QString &hospNum, const QString &requestNum,
                           const QString &entry)
{
    return SqlLiteral(section).prepend(QStringLiteral("Radiology..spRadio_ResultHistory ")) +
           QLatin1Char(',') + SqlLiteral(hospNum) + QStringLiteral(", 'N',") + SqlLiteral(requestNum) +
           QLatin1Char(',') + SqlLiteral(entry);
}

QString LoadRequest(const QString &requestNum)
{
    return QStringLiteral("RADIOLOGY..spRadio_LoadRequest '1',") + SqlLiteral(requestNum);
}

} // namespace results::sql
