// Operators whose meaning depends on the type of a side the translation
// knows: a date-time compared with a text, money and decimals in
// arithmetic.
#include "server/dialect/writer_support.h"

#include "server/dialect/dates.h"
#include "server/dialect/sqlhelpers.h"

#include <algorithm>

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
            other.text = QStringLiteral("%1(%2, -1, 0)").arg(fn("tsql_to_datetime"), other.text);
        other.literal.reset();
        other.type = ValueType::DateTime;
        other.compound = false;
        return;
    }
    // Anything else compared with a date column converts to a date-time, as
    // the server converts the side of lower type precedence.
    if (!date.column) return;
    other.text = QStringLiteral("%1(%2, -1, 0)").arg(fn("tsql_to_datetime"), other.text);
    // Today's midnight or last instant (CONVERT(varchar(10), GETDATE(), 101)
    // + ' 23:59:59.99') worked out once for the statement, not on every row.
    if (postgres() && queryDepth_ > 0 && detail::clockOnly(other.text))
        other.text = QStringLiteral("(SELECT %1)").arg(other.text);
    other.type = ValueType::DateTime;
    other.column = false;
    other.compound = false;
    other.dateOfColumn.clear();
}

// On PostgreSQL a text compared with a number converts to the number, as the
// server converts the side of lower type precedence (FileNumber = 41 where
// FileNumber is a varchar): a whole number as int, anything else as a
// decimal. A text that is no number fails as it does on the server. (The
// embedded server compares such a text as SQLite does, by the column's
// text.)
void SqlWriter::compareAsNumber(const Item &number, Item &text)
{
    if (!postgres() || number.type != ValueType::Number || text.type != ValueType::String || text.literal)
        return;
    const bool whole = number.scale < 0 && !number.text.contains(QLatin1Char('.')) &&
                       !number.text.contains(QLatin1Char('e'), Qt::CaseInsensitive);
    text.text = QStringLiteral("%1(%2)").arg(fn(whole ? "text_int" : "text_number"), text.text);
    text.type = ValueType::Number;
    text.column = text.collated = false;
    text.compound = false;
    text.precision = 0;
    text.scale = -1;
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

namespace {

// Plain digits with at most one point ("12", "1.50", ".5").
bool plainNumber(const QString &text)
{
    int points = 0, digits = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('.'))
            ++points;
        else if (c.isDigit())
            ++digits;
        else
            return false;
    }
    return digits > 0 && points <= 1;
}

struct Shape {
    int precision, scale;
};

// The precision and scale of an integer literal as a decimal: its digits.
std::optional<Shape> integerShape(QString digits)
{
    if (digits.startsWith(QLatin1Char('-')) || digits.startsWith(QLatin1Char('+'))) digits.remove(0, 1);
    if (!plainNumber(digits) || digits.contains(QLatin1Char('.'))) return std::nullopt;
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    if (digits.size() > kMaxPrecision) return std::nullopt;
    return Shape{int(digits.size()), 0};
}

// The type of e1 op e2 for decimals, by the server's table; above 38 digits
// the scale gives way so that the whole part keeps its digits (to no fewer
// than six decimals for products and quotients).
Shape resultShape(const Shape &a, const QString &op, const Shape &b)
{
    int p, s;
    const bool sum = op == QLatin1String("+") || op == QLatin1String("-");
    if (sum) {
        s = std::max(a.scale, b.scale);
        p = s + std::max(a.precision - a.scale, b.precision - b.scale) + 1;
    } else if (op == QLatin1String("*")) {
        p = a.precision + b.precision + 1;
        s = a.scale + b.scale;
    } else {
        s = std::max(6, a.scale + b.precision + 1);
        p = a.precision - a.scale + b.scale + s;
    }
    if (p > kMaxPrecision) {
        const int whole = p - s;
        s = sum ? std::max(0, std::min(s, kMaxPrecision - whole))
                : std::min(s, std::max(kMaxPrecision - whole, std::min(s, 6)));
        p = kMaxPrecision;
    }
    return {p, s};
}

} // namespace

SqlWriter::Item SqlWriter::numberLiteral(const QString &text)
{
    Item i = Item::value(text, ValueType::Number);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point < 0 || !plainNumber(text)) return i;
    QString digits = text;
    digits.remove(point, 1);
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    i.scale = int(text.size() - point - 1);
    i.precision = std::max<int>(std::max<int>(int(digits.size()), i.scale), 1);
    if (i.precision > kMaxPrecision) i.scale = -1; // read as a float, as the server does
    return i;
}

std::optional<SqlWriter::Item> SqlWriter::exactArithmetic(const Item &left, const QString &op,
                                                          const Item &right)
{
    const bool decimal = (left.type == ValueType::Number && left.scale >= 0) ||
                         (right.type == ValueType::Number && right.scale >= 0);
    if (left.type != ValueType::Money && right.type != ValueType::Money && !decimal) return std::nullopt;
    // NULL, dates and the remainder keep the general rules.
    const auto plain = [](const Item &i) {
        return i.type == ValueType::Null || i.type == ValueType::DateTime;
    };
    if (plain(left) || plain(right)) return std::nullopt;
    const bool arithmetic = op == QLatin1String("+") || op == QLatin1String("-") ||
                            op == QLatin1String("*") || op == QLatin1String("/");
    if (!arithmetic) return std::nullopt;
    if (decimal) {
        // A decimal outranks money and integers: the result is a decimal.
        // Money counts as decimal(19, 4).
        const auto shapeOf = [](const Item &i) -> std::optional<Shape> {
            if (i.type == ValueType::Money) return Shape{19, 4};
            if (i.type != ValueType::Number) return std::nullopt;
            if (i.scale >= 0) return Shape{i.precision, i.scale};
            return integerShape(i.text);
        };
        const auto a = shapeOf(left), b = shapeOf(right);
        if (!a || !b) return std::nullopt;
        const Shape r = resultShape(*a, op, *b);
        // A literal goes as its text, so that no digit of it is lost.
        const auto side = [](const Item &i) { return plainNumber(i.text) ? literal(i.text) : i.text; };
        Item out = Item::value(QStringLiteral("%1('%2', %3, %4, %5, %6, %7, %8)")
                                   .arg(fn("tsql_decimal"), op, side(left))
                                   .arg(a->scale)
                                   .arg(side(right))
                                   .arg(b->scale)
                                   .arg(r.precision)
                                   .arg(r.scale),
                               ValueType::Number);
        out.precision = r.precision;
        out.scale = r.scale;
        return out;
    }
    const char *function = op == QLatin1String("+")   ? "tsql_money_add"
                           : op == QLatin1String("-") ? "tsql_money_sub"
                           : op == QLatin1String("*") ? "tsql_money_mul"
                                                      : "tsql_money_div";
    return Item::value(QStringLiteral("%1(%2, %3)").arg(fn(function), left.text, right.text),
                       ValueType::Money);
}

} // namespace server::dialect
