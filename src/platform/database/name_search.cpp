#include "platform/database/name_search.h"

#include "platform/database/database.h"

namespace platform {

QStringList NameForms(const QString &typed)
{
    const QChar apostrophe = QLatin1Char('\''), backtick = QLatin1Char('`');
    if (!typed.contains(apostrophe) && !typed.contains(backtick)) return {typed};
    return {QString(typed).replace(backtick, apostrophe), QString(typed).replace(apostrophe, backtick)};
}

namespace {

// `column` like any form of the typed text, between the wildcards given.
QString anyFormLike(const QString &column, const QString &typed, const QString &before)
{
    QStringList conditions;
    for (const QString &form : NameForms(typed))
        conditions << QStringLiteral("%1 like %2").arg(column, SqlLiteral(before + form + QLatin1Char('%')));
    return conditions.size() == 1
               ? conditions.front()
               : QLatin1Char('(') + conditions.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

} // namespace

QString SqlNameStarts(const QString &column, const QString &typed)
{
    return anyFormLike(column, typed, QString());
}

QString SqlNameContains(const QString &column, const QString &typed)
{
    return anyFormLike(column, typed, QStringLiteral("%"));
}

} // namespace platform
