/*
 * Builds SQL conditions that compare a column with a typed name, as text for the caller's own
 * statement. The three Sql functions differ only in operator and wildcards: they meet in anyForm,
 * which takes the spellings from NameForms and quotes each through SqlLiteral. The two functions
 * on a name's first three characters stand apart and write no SQL.
 */
#include "platform/database/name_search.h"

#include "platform/database/database.h"
#include "platform/vb/characters.h"

#include <algorithm>

namespace platform {

bool IsPlainNameStart(const QString &start)
{
    // The length must be exactly three: "O'B" is plain, "O'" is not.
    return start.size() == 3 && std::all_of(start.begin(), start.end(), [](QChar c) {
               const QChar upper = c.toUpper();
               return (upper >= QLatin1Char('A') && upper <= QLatin1Char('Z')) ||
                      QStringLiteral("'` -.").contains(c);
           });
}

QString NameStartKey(const QString &typed)
{
    return LeftCharacters(typed, 3).toUpper().replace(QLatin1Char('`'), QLatin1Char('\''));
}

QStringList NameForms(const QString &typed)
{
    const QChar apostrophe = QLatin1Char('\''), backtick = QLatin1Char('`');
    // A single form here keeps anyForm from writing the same condition twice.
    if (!typed.contains(apostrophe) && !typed.contains(backtick)) return {typed};
    return {QString(typed).replace(backtick, apostrophe), QString(typed).replace(apostrophe, backtick)};
}

namespace {

// `column` compared by `op` with each form of the typed text, between the
// texts given, the forms joined by "or".
QString anyForm(const QString &column, const char *op, const QString &typed, const QString &before,
                const QString &after)
{
    QStringList conditions;
    // The wildcards are joined to the form before quoting, so they land inside the literal. One
    // arg call fills all three places at once; chained calls would take a typed "%1" for a place
    // marker.
    for (const QString &form : NameForms(typed))
        conditions
            << QStringLiteral("%1 %2 %3").arg(column, QLatin1String(op), SqlLiteral(before + form + after));
    // The parentheses hold the "or" together when the caller joins the condition to others with
    // "and".
    return conditions.size() == 1
               ? conditions.front()
               : QLatin1Char('(') + conditions.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

// `column` like any form of the typed text, between the wildcards given.
QString anyFormLike(const QString &column, const QString &typed, const QString &before)
{
    return anyForm(column, "like", typed, before, QStringLiteral("%"));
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

QString SqlNameIs(const QString &column, const QString &typed)
{
    return anyForm(column, "=", typed, QString(), QString());
}

} // namespace platform
