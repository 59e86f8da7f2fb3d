// Operators whose meaning depends on the type of a side the translation
// knows: a date-time compared with a text, money in arithmetic.
#include "server/dialect/writer_support.h"

#include "server/dialect/dates.h"

namespace server::dialect {

using namespace detail;

void SqlWriter::compareAsDate(const Item &date, Item &other)
{
    if (date.type != ValueType::DateTime) return;
    if (other.type == ValueType::DateTime || other.type == ValueType::Null) return;
    if (other.literal) {
        // Read once, here, in US English: every row then compares stored
        // forms byte by byte. A text that is no date fails as it does on the
        // server, when the statement runs.
        const QByteArray text = other.literal->toUtf8();
        if (const auto d = dates::parse(std::string_view(text.constData(), std::size_t(text.size()))))
            other.text = literal(QString::fromStdString(dates::storage(*d)));
        else
            other.text = QStringLiteral("tsql_to_datetime(%1, -1, 0)").arg(other.text);
        other.literal.reset();
        other.type = ValueType::DateTime;
        other.compound = false;
        return;
    }
    // Anything else compared with a date column converts to a date-time, as
    // the server converts the side of lower type precedence.
    if (!date.column) return;
    other.text = QStringLiteral("tsql_to_datetime(%1, -1, 0)").arg(other.text);
    other.type = ValueType::DateTime;
    other.column = false;
    other.compound = false;
    other.dateOfColumn.clear();
}

void SqlWriter::listAsDates(const Item &date, Item &list)
{
    if (date.type != ValueType::DateTime) return;
    // Read as the server reads each value of the list against a date-time:
    // a literal once, here, so that every form of one date-time matches
    // ('20261201' would otherwise reach the column as a number).
    QStringList values;
    for (const TokenSpan value : splitCommas(list.list->children)) {
        Item v = sequence(value);
        compareAsDate(date, v);
        values << v.text;
    }
    list.text = QLatin1Char('(') + values.join(QLatin1String(", ")) + QLatin1Char(')');
}

std::optional<SqlWriter::Item> SqlWriter::moneyArithmetic(const Item &left, const QString &op,
                                                          const Item &right)
{
    if (left.type != ValueType::Money && right.type != ValueType::Money) return std::nullopt;
    // NULL, dates and the remainder keep the general rules.
    const auto plain = [](const Item &i) {
        return i.type == ValueType::Null || i.type == ValueType::DateTime;
    };
    if (plain(left) || plain(right)) return std::nullopt;
    const char *function = nullptr;
    if (op == QLatin1String("+"))
        function = "tsql_money_add";
    else if (op == QLatin1String("-"))
        function = "tsql_money_sub";
    else if (op == QLatin1String("*"))
        function = "tsql_money_mul";
    else if (op == QLatin1String("/"))
        function = "tsql_money_div";
    else
        return std::nullopt;
    return Item::value(QStringLiteral("%1(%2, %3)").arg(QLatin1String(function), left.text, right.text),
                       ValueType::Money);
}

} // namespace server::dialect
