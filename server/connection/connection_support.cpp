/*
 * Small helpers for database connections: wrapping results as recordsets, quoting identifiers,
 * comparing values and refusing text with an unpaired surrogate. Both refuseHalfCharacters
 * overloads throw at the first one found, and their message says nothing was saved, so they belong
 * before anything is sent.
 */
#include "server/connection/connection_support.h"

#include "platform/vb/characters.h"

namespace server::connection_support {

using namespace platform;

Recordset toRecordset(ResultSet &&result, std::shared_ptr<RecordsetWriter> writer)
{
    return Recordset(std::move(result.fields), std::move(result.rows), std::move(writer));
}

// Doubles embedded quotes, so a"b becomes "a""b" and cannot end the identifier early.
QString quoted(const QString &identifier)
{
    QString s = identifier;
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// Two nulls are the same, a null and a value are not. Other values must agree both under
// QVariant's comparison and as text.
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (valueIsNull(a) || valueIsNull(b)) return valueIsNull(a) == valueIsNull(b);
    return a == b && valueText(a) == valueText(b);
}

bool approximate(const QVariant &v)
{
    return v.typeId() == QMetaType::Double || v.metaType() == QMetaType::fromType<Currency>();
}

namespace {

// What comes before the half letter: in a statement, from the start of the
// quoted text holding it.
DbError halfCharacter(const QString &text, qsizetype at, const QString &sql)
{
    // For N = 'ab followed by the half letter at index 7, the quote is found at 4, from is 5 and
    // the message shows ab. With no quote before it, lastIndexOf gives -1 and the text is taken
    // from 0.
    const qsizetype from = sql.isEmpty() ? 0 : text.lastIndexOf(QLatin1Char('\''), at - 1) + 1;
    const QString before = WithoutLoneSurrogates(text.mid(from, at - from)).right(30);
    return DbError(
        ErrHalfCharacter,
        QStringLiteral("The text to be saved holds half a character (U+%1) after \"%2\": it cannot "
                       "be stored, and nothing was saved. Type or paste the text again.")
            .arg(QString::number(text.at(at).unicode(), 16).toUpper(), before),
        sql);
}

} // namespace

void refuseHalfCharacters(const QString &sql)
{
    if (const qsizetype at = LoneSurrogateAt(sql); at >= 0) throw halfCharacter(sql, at, sql);
}

void refuseHalfCharacters(const std::vector<QVariant> &values)
{
    for (const QVariant &value : values) {
        if (value.typeId() != QMetaType::QString) continue;
        const QString text = value.toString();
        // The empty statement makes halfCharacter quote from the start of the value, where an
        // apostrophe is ordinary text.
        if (const qsizetype at = LoneSurrogateAt(text); at >= 0) throw halfCharacter(text, at, QString());
    }
}

DbError rowNotFound()
{
    return DbError(-2147217864,
                   QStringLiteral("Row cannot be located for updating. Some values may have been "
                                  "changed since it was last read."));
}

} // namespace server::connection_support
