// Function calls: the server's built-in functions as the SQL functions the
// dialect installs, CONVERT and CAST by target type.
#include "server/dialect/writer_support.h"

#include "server/dialect/dates.h"
#include "server/dialect/dialect.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace server::dialect {

using namespace detail;

namespace {

// The server's functions that PostgreSQL has under the same name and meaning.
bool postgresBuiltIn(const QString &upper)
{
    static const QSet<QString> names{
        QStringLiteral("COUNT"),    QStringLiteral("SUM"),        QStringLiteral("AVG"),
        QStringLiteral("MIN"),      QStringLiteral("MAX"),        QStringLiteral("ABS"),
        QStringLiteral("FLOOR"),    QStringLiteral("SQRT"),       QStringLiteral("SIGN"),
        QStringLiteral("COALESCE"), QStringLiteral("NULLIF"),     QStringLiteral("LTRIM"),
        QStringLiteral("RTRIM"),    QStringLiteral("EXISTS"),     QStringLiteral("EXP"),
        QStringLiteral("LOG10"),    QStringLiteral("PI"),         QStringLiteral("ROW_NUMBER"),
        QStringLiteral("RANK"),     QStringLiteral("DENSE_RANK"), QStringLiteral("UPPER"),
        QStringLiteral("LOWER"),    QStringLiteral("CEILING"),    QStringLiteral("POWER")};
    return names.contains(upper);
}

} // namespace

SqlWriter::Item SqlWriter::call(const Token &fn, const Token &group)
{
    const QString upper = fn.last().toUpper();
    const std::vector<TokenSpan> args = splitCommas(group.children);
    // A function's arguments are values, whatever the call is part of.
    const QScopedValueRollback<bool> values(condition_, false);
    const bool noArgs = group.children.empty();
    auto arg = [&](std::size_t k) { return k < args.size() ? sequence(args[k]) : Item(); };
    // On PostgreSQL the age of two days given as their texts
    // (fn_LabComputeAge(CONVERT(varchar, BirthDate, 101), ...)) is worked
    // out from the date-times themselves: the function would read each text
    // back into the same day, on every row of a list.
    const bool ofDays = postgres() && upper == QLatin1String("FN_LABCOMPUTEAGE");
    auto argList = [&](std::size_t from) {
        QStringList l;
        for (std::size_t k = from; k < args.size(); ++k) {
            const Item a = sequence(args[k]);
            l << (ofDays && !a.dayOf.isEmpty() ? a.dayOf : a.text);
        }
        return l.join(QStringLiteral(", "));
    };
    // What an aggregate takes, after DISTINCT or ALL.
    auto aggregated = [&] {
        TokenSpan a = args.empty() ? TokenSpan() : args[0];
        if (!a.empty() && inSet(a[0], {"DISTINCT", "ALL"})) a = a.subspan(1);
        return a.empty() ? Item() : sequence(a);
    };
    auto need = [&](std::size_t count) {
        if (noArgs ? count != 0 : args.size() != count)
            throw platform::DbError(174, QStringLiteral("The %1 function requires %2 argument(s).")
                                             .arg(fn.last().toLower())
                                             .arg(count));
    };
    auto partName = [&](const TokenSpan &s) {
        if (s.size() != 1 || (s[0].type != TokenType::Name && s[0].type != TokenType::String))
            syntaxError(fn.last());
        return literal(s[0].type == TokenType::Name ? s[0].last() : s[0].text);
    };
    // Radiology.dbo.len(...) is the server's own function on PostgreSQL too;
    // only the program's functions (fn_...) live in a database's schema.
    const bool builtIn =
        fn.parts.size() > 2 && postgres() && !fn.last().startsWith(QLatin1String("fn_"), Qt::CaseInsensitive);
    if (fn.parts.size() == 1 || fn.parts.size() == 2 || builtIn) {
        if (upper == QLatin1String("ISNULL")) {
            need(2);
            const Item a = arg(0), b = arg(1);
            // On PostgreSQL a value of another kind than a text converts to
            // the first's kind as the server converts it (ISNULL(Qty, '') is 0).
            const QString function = !postgres()                   ? QStringLiteral("ifnull")
                                     : a.type == ValueType::String ? QStringLiteral("coalesce")
                                                                   : QStringLiteral("rad.isnull");
            QString second = b.text;
            // A text's replacement of another kind becomes its text, as the
            // server converts it (ISNULL(KeyValue, 0) is '0').
            if (postgres() && a.type == ValueType::String && b.type != ValueType::String &&
                b.type != ValueType::Null)
                second = QStringLiteral("rad.%1(%2, 30, -1)")
                             .arg(b.type == ValueType::Money ? QStringLiteral("tsql_money_text")
                                                             : QStringLiteral("tsql_to_text"),
                                  b.text);
            Item v = Item::value(QStringLiteral("%1(%2, %3)").arg(function, a.text, second),
                                 a.type != ValueType::Unknown && a.type != ValueType::Null ? a.type : b.type);
            if (postgres() && a.column && a.collated && a.type == ValueType::String && b.literal)
                v.nullReplaced = Item::NullReplaced{v.text, a.text, *b.literal};
            return v;
        }
        if (upper == QLatin1String("SCOPE_IDENTITY")) {
            need(0);
            return Item::value(postgres() ? this->fn("scope_identity") + QStringLiteral("()")
                                          : QStringLiteral("last_insert_rowid()"),
                               ValueType::Number);
        }
        if (upper == QLatin1String("GETDATE") || upper == QLatin1String("SYSDATETIME") ||
            upper == QLatin1String("CURRENT_TIMESTAMP")) {
            need(0);
            return Item::value(this->fn("getdate") + QStringLiteral("()"), ValueType::DateTime);
        }
        if (upper == QLatin1String("CONVERT")) {
            if (args.size() < 2 || args.size() > 3) need(2);
            return convert(args[0], arg(1), args.size() > 2 ? arg(2).text : QStringLiteral("-1"));
        }
        if (upper == QLatin1String("CAST")) {
            const TokenSpan all = group.children;
            std::size_t as = all.size();
            for (std::size_t k = 0; k < all.size(); ++k)
                if (all[k].is("AS")) as = k;
            if (as == all.size()) syntaxError(QStringLiteral("CAST"));
            return convert(all.subspan(as + 1), sequence(all.subspan(0, as)), QStringLiteral("-1"));
        }
        if (postgres() && upper == QLatin1String("REPLACE") && args.size() == 3) {
            // A date-time's text (its colons, dashes or slashes taken out,
            // for a sorting key on every row of a list) is under the
            // database's own collation, where a search for what has no
            // letters is the same search whatever the case: PostgreSQL's
            // own replace, rather than the function's regular expression.
            const Item text = arg(0), find = arg(1), with = arg(2);
            const auto noLetters = [](const QString &t) {
                return std::all_of(t.begin(), t.end(), [](QChar c) {
                    return c.unicode() < 0x80 && !(c.toLower() >= u'a' && c.toLower() <= u'z');
                });
            };
            if (text.plainText && find.literal && with.literal && noLetters(*find.literal)) {
                Item r =
                    Item::value(QStringLiteral("replace(%1, %2, %3)").arg(text.text, find.text, with.text),
                                ValueType::String);
                r.textCall = r.plainText = true;
                return r;
            }
        }
        if (upper == QLatin1String("DATEDIFF")) {
            need(3);
            const QString part = partName(args[0]);
            const Item from = arg(1), to = arg(2);
            if (postgres() && from.type == ValueType::DateTime && to.type == ValueType::DateTime &&
                (part.compare(QLatin1String("'year'"), Qt::CaseInsensitive) == 0 ||
                 part.compare(QLatin1String("'yy'"), Qt::CaseInsensitive) == 0 ||
                 part.compare(QLatin1String("'yyyy'"), Qt::CaseInsensitive) == 0)) {
                // An age in years, which the patient lists work out for each
                // of their rows: written out rather than through the
                // function, which costs microseconds a row (NULL stays NULL).
                return Item::value(QStringLiteral("(extract(year FROM %2) - extract(year FROM %1))::bigint")
                                       .arg(from.text, to.text),
                                   ValueType::Number);
            }
            return Item::value(
                QStringLiteral("%1(%2, %3, %4)").arg(this->fn("datediff"), part, from.text, to.text),
                ValueType::Number);
        }
        if (upper == QLatin1String("DATEADD")) {
            need(3);
            return Item::value(QStringLiteral("%1(%2, %3, %4)")
                                   .arg(this->fn("dateadd"), partName(args[0]), arg(1).text, arg(2).text),
                               ValueType::DateTime);
        }
        if (upper == QLatin1String("DATEPART")) {
            need(2);
            return Item::value(
                QStringLiteral("%1(%2, %3)").arg(this->fn("datepart"), partName(args[0]), arg(1).text),
                ValueType::Number);
        }
        static const QSet<QString> numeric{
            QStringLiteral("YEAR"),      QStringLiteral("MONTH"),     QStringLiteral("DAY"),
            QStringLiteral("LEN"),       QStringLiteral("CHARINDEX"), QStringLiteral("COUNT"),
            QStringLiteral("ISNUMERIC"), QStringLiteral("ISDATE"),    QStringLiteral("ABS"),
            QStringLiteral("SUM"),       QStringLiteral("AVG"),       QStringLiteral("FLOOR"),
            QStringLiteral("SQRT"),      QStringLiteral("SIGN")};
        static const QSet<QString> textual{QStringLiteral("SUBSTRING"), QStringLiteral("REPLACE"),
                                           QStringLiteral("UPPER"),     QStringLiteral("LOWER"),
                                           QStringLiteral("LTRIM"),     QStringLiteral("RTRIM"),
                                           QStringLiteral("SPACE"),     QStringLiteral("STR"),
                                           QStringLiteral("CHAR"),      QStringLiteral("NCHAR")};
        QString target = fn.last();
        ValueType type = ValueType::Unknown;
        if (upper == QLatin1String("LEFT") || upper == QLatin1String("RIGHT")) {
            target = QStringLiteral("tsql_") + upper.toLower();
            type = ValueType::String;
            // A length written as a whole number, never negative: PostgreSQL's
            // own function gives the same text, and the planner sees through
            // it (the function that refuses a negative length is a call per
            // row that also keeps the function around it from being inlined).
            if (postgres() && args.size() == 2 && args[1].size() == 1 &&
                args[1][0].type == TokenType::Number && args[1][0].text.size() <= 9 &&
                std::all_of(args[1][0].text.begin(), args[1][0].text.end(),
                            [](QChar c) { return c.isDigit(); }))
                return Item::value(
                    QStringLiteral("%1(%2, %3)").arg(upper.toLower(), arg(0).text, args[1][0].text), type);
        } else if (upper == QLatin1String("CEILING")) {
            target = QStringLiteral("ceil");
            type = ValueType::Number;
        } else if (upper == QLatin1String("POWER")) {
            target = QStringLiteral("pow");
            type = ValueType::Number;
        } else if (upper == QLatin1String("ASCII") || upper == QLatin1String("UNICODE")) {
            if (postgres())
                return Item::value(QStringLiteral("ascii(%1)").arg(argList(0)), ValueType::Number);
            target = QStringLiteral("unicode");
            type = ValueType::Number;
        } else if (postgres() && (upper == QLatin1String("NCHAR") || upper == QLatin1String("CHAR"))) {
            return Item::value(QStringLiteral("chr(%1)").arg(argList(0)), ValueType::String);
        } else if (upper == QLatin1String("NCHAR")) {
            target = QStringLiteral("char");
            type = ValueType::String;
        } else if ((upper == QLatin1String("SUM") || upper == QLatin1String("AVG")) &&
                   aggregated().type == ValueType::Money) {
            // A total of money is money (summed exactly, see the sum
            // aggregate); so is an average, from the exact total.
            type = ValueType::Money;
            if (upper == QLatin1String("AVG")) {
                // PostgreSQL averages numeric exactly: to four decimals as money.
                if (postgres())
                    return Item::value(QStringLiteral("round(avg(%1), 4)").arg(argList(0)), ValueType::Money);
                target = QStringLiteral("tsql_money_avg");
            }
        } else if (numeric.contains(upper)) {
            type = ValueType::Number;
        } else if (textual.contains(upper)) {
            type = ValueType::String;
        } else if (upper == QLatin1String("ROUND") || upper == QLatin1String("MIN") ||
                   upper == QLatin1String("MAX") || upper == QLatin1String("COALESCE") ||
                   upper == QLatin1String("NULLIF")) {
            type = arg(0).type == ValueType::Null ? ValueType::Unknown : arg(0).type;
        }
        bool own = false; // the function of that name in functions.sql or PostgreSQL's
        if (fn.parts.size() == 2 && fn.parts[0].compare(QLatin1String("dbo"), Qt::CaseInsensitive) != 0) {
            target = name(fn, true);
        } else if (postgres() && !postgresBuiltIn(upper) &&
                   !target.startsWith(QLatin1String("fn_"), Qt::CaseInsensitive)) {
            // The server's own meaning, from functions.sql (ceil, pow,
            // unicode and char by their SQLite names there too).
            target = QStringLiteral("rad.") + target.toLower();
            own = true;
        } else {
            own = postgres() && postgresBuiltIn(upper);
        }
        Item r = Item::value(target + QLatin1Char('(') + argList(0) + QLatin1Char(')'), type);
        // Every one of these gives text there, whatever it is given.
        r.textCall = own && textual.contains(upper);
        return r;
    }
    // Radiology.dbo.fn_X(...): the registered function of that name.
    return Item::value(name(fn, true) + QLatin1Char('(') + argList(0) + QLatin1Char(')'), ValueType::Unknown);
}

bool detail::clockOnly(const QString &sql)
{
    static const QSet<QString> words{
        QStringLiteral("and"),     QStringLiteral("or"),       QStringLiteral("not"),
        QStringLiteral("null"),    QStringLiteral("is"),       QStringLiteral("case"),
        QStringLiteral("when"),    QStringLiteral("then"),     QStringLiteral("else"),
        QStringLiteral("end"),     QStringLiteral("true"),     QStringLiteral("false"),
        QStringLiteral("text"),    QStringLiteral("integer"),  QStringLiteral("bigint"),
        QStringLiteral("numeric"), QStringLiteral("timestamp")};
    if (!sql.contains(QLatin1String("getdate()"), Qt::CaseInsensitive)) return false;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'')) {
            // A literal, its doubled apostrophes inside it.
            for (++i; i < n; ++i)
                if (sql.at(i) == QLatin1Char('\'')) {
                    if (i + 1 < n && sql.at(i + 1) == QLatin1Char('\'')) {
                        ++i;
                        continue;
                    }
                    break;
                }
            ++i;
            continue;
        }
        if (c == QLatin1Char('$')) {
            for (++i; i < n && sql.at(i).isDigit(); ++i) {
            }
            continue;
        }
        if (c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('"')) {
            // A name, dotted and quoted parts and all.
            const qsizetype start = i;
            while (i < n) {
                const QChar d = sql.at(i);
                if (d == QLatin1Char('"')) {
                    for (++i; i < n && sql.at(i) != QLatin1Char('"'); ++i) {
                    }
                    ++i;
                } else if (d.isLetterOrNumber() || d == QLatin1Char('_') || d == QLatin1Char('.') ||
                           d == QLatin1Char('$')) {
                    ++i;
                } else {
                    break;
                }
            }
            qsizetype next = i;
            while (next < n && sql.at(next).isSpace())
                ++next;
            const bool call = next < n && sql.at(next) == QLatin1Char('(');
            if (!call && !words.contains(sql.mid(start, i - start).toLower())) return false;
            continue;
        }
        if (c.isDigit()) {
            // A number (a name never starts with a digit).
            while (i < n && (sql.at(i).isLetterOrNumber() || sql.at(i) == QLatin1Char('.')))
                ++i;
            continue;
        }
        ++i;
    }
    return true;
}

namespace {

// CONVERT(varchar(length), column, style) of a date-time column as
// PostgreSQL writes it, for the styles to_char writes alone (and the
// default's "Mon dd yyyy hh:miAM", its day and hour padded with a blank);
// none for any other style. A null column stays null.
std::optional<QString> dateColumnText(const QString &column, const QString &length, const QString &style)
{
    bool isNumber = false;
    int number = style.trimmed().toInt(&isNumber);
    if (!isNumber) return std::nullopt;
    if (number < 0) number = 0;
    static const QHash<int, const char *> formats = {{1, "MM/DD/YY"},
                                                     {101, "MM/DD/YYYY"},
                                                     {2, "YY.MM.DD"},
                                                     {102, "YYYY.MM.DD"},
                                                     {3, "DD/MM/YY"},
                                                     {103, "DD/MM/YYYY"},
                                                     {4, "DD.MM.YY"},
                                                     {104, "DD.MM.YYYY"},
                                                     {5, "DD-MM-YY"},
                                                     {105, "DD-MM-YYYY"},
                                                     {8, "HH24:MI:SS"},
                                                     {108, "HH24:MI:SS"},
                                                     {24, "HH24:MI:SS"},
                                                     {10, "MM-DD-YY"},
                                                     {110, "MM-DD-YYYY"},
                                                     {11, "YY/MM/DD"},
                                                     {111, "YYYY/MM/DD"},
                                                     {12, "YYMMDD"},
                                                     {112, "YYYYMMDD"},
                                                     {20, "YYYY-MM-DD HH24:MI:SS"},
                                                     {120, "YYYY-MM-DD HH24:MI:SS"},
                                                     {21, "YYYY-MM-DD HH24:MI:SS.MS"},
                                                     {121, "YYYY-MM-DD HH24:MI:SS.MS"},
                                                     {25, "YYYY-MM-DD HH24:MI:SS.MS"},
                                                     {23, "YYYY-MM-DD"}};
    const QString v = QStringLiteral("(%1)::timestamp").arg(column);
    QString text;
    if (const char *format = formats.value(number))
        text = QStringLiteral("to_char(%1, '%2')").arg(v, QLatin1String(format));
    else if (number == 0 || number == 100)
        text =
            QStringLiteral("(to_char(%1, 'Mon ') || lpad(to_char(%1, 'FMDD'), 2) || to_char(%1, ' YYYY ') || "
                           "lpad(to_char(%1, 'FMHH12'), 2) || to_char(%1, ':MIAM'))")
                .arg(v);
    else
        return std::nullopt;
    bool sized = false;
    const int cut = length.trimmed().toInt(&sized);
    if (!sized) return std::nullopt;
    return cut > 0 ? QStringLiteral("left(%1, %2)").arg(text).arg(cut) : text;
}

// Whether a date-time's text in `style`, cut to `length`, reads back as
// the same day (month, day and four-digit year in that order, or the ISO
// order): a year of more digits than four still fits.
bool wholeDay(const QString &length, const QString &style)
{
    bool isNumber = false;
    const int number = std::max(style.trimmed().toInt(&isNumber), 0);
    if (!isNumber) return false;
    static const QHash<int, int> widths = {{0, 19},   {100, 19}, {101, 10}, {23, 10}, {20, 19},
                                           {120, 19}, {21, 23},  {121, 23}, {25, 23}};
    const auto width = widths.constFind(number);
    if (width == widths.constEnd()) return false;
    bool sized = false;
    const int cut = length.trimmed().toInt(&sized);
    return sized && (cut <= 0 || cut >= *width + 2);
}

} // namespace

SqlWriter::Item SqlWriter::convert(TokenSpan type, const Item &value, const QString &style)
{
    if (type.empty() || type[0].type != TokenType::Name) syntaxError(QStringLiteral("CONVERT"));
    const QString t = type[0].last().toLower();
    QStringList size;
    if (type.size() > 1 && type[1].type == TokenType::Group)
        for (const Token &c : type[1].children)
            if (c.type == TokenType::Number || c.isWord()) size << c.text;
    const QString &v = value.text;
    if (t == QLatin1String("varchar") || t == QLatin1String("nvarchar") || t == QLatin1String("char") ||
        t == QLatin1String("nchar") || t == QLatin1String("text") || t == QLatin1String("ntext") ||
        t == QLatin1String("sysname")) {
        QString length = size.isEmpty() ? QStringLiteral("30") : size[0];
        if (length.compare(QLatin1String("max"), Qt::CaseInsensitive) == 0 ||
            t.endsWith(QLatin1String("text")))
            length = QStringLiteral("0");
        // Money prints by the money styles (two decimals by default), even
        // when a whole amount is stored as an integer.
        // A decimal prints every decimal of its scale.
        if (value.type == ValueType::Number && value.scale >= 0)
            return Item::value(QStringLiteral("%1(%2, %3, %4)")
                                   .arg(this->fn("tsql_decimal_text"), v)
                                   .arg(value.scale)
                                   .arg(length),
                               ValueType::String);
        // A date-time column in a fixed style: PostgreSQL's own to_char on
        // every row rather than the server function that chooses the style.
        if (postgres() && value.type == ValueType::DateTime && value.column)
            if (const auto text = dateColumnText(v, length, style)) {
                Item r = Item::value(*text, ValueType::String);
                r.plainText = true;
                if (wholeDay(length, style)) r.dayOf = QStringLiteral("(%1)::timestamp").arg(v);
                return r;
            }
        const char *function = value.type == ValueType::Money ? "tsql_money_text" : "tsql_to_text";
        return Item::value(QStringLiteral("%1(%2, %3, %4)").arg(this->fn(function), v, length, style),
                           ValueType::String);
    }
    if (t == QLatin1String("int") || t == QLatin1String("integer") || t == QLatin1String("bigint") ||
        t == QLatin1String("smallint") || t == QLatin1String("tinyint"))
        return Item::value(QStringLiteral("%1(%2)").arg(this->fn("tsql_to_int"), v), ValueType::Number);
    if (t == QLatin1String("decimal") || t == QLatin1String("numeric")) {
        Item r = Item::value(
            QStringLiteral("%1(%2, %3)")
                .arg(this->fn("tsql_to_real"), v, size.size() > 1 ? size[1] : QStringLiteral("0")),
            ValueType::Number);
        r.precision = size.isEmpty() ? 18 : size[0].toInt();
        r.scale = size.size() > 1 ? size[1].toInt() : 0;
        if (r.precision < 1 || r.precision > 38 || r.scale > r.precision) r.scale = -1;
        return r;
    }
    if (t == QLatin1String("money") || t == QLatin1String("smallmoney"))
        return Item::value(QStringLiteral("%1(%2)").arg(this->fn("tsql_to_money"), v), ValueType::Money);
    if (t == QLatin1String("float") || t == QLatin1String("real"))
        return Item::value(postgres() ? QStringLiteral("rad.tsql_to_float(%1)").arg(v)
                                      : QStringLiteral("tsql_to_real(%1, -1)").arg(v),
                           ValueType::Number);
    if (t == QLatin1String("bit"))
        return Item::value(QStringLiteral("%1(%2)").arg(this->fn("tsql_to_bit"), v), ValueType::Number);
    if (t == QLatin1String("datetime") || t == QLatin1String("smalldatetime") ||
        t == QLatin1String("datetime2") || t == QLatin1String("date")) {
        const bool dateOnly = t == QLatin1String("date");
        Item r = Item::value(QStringLiteral("%1(%2, %3, %4)")
                                 .arg(this->fn("tsql_to_datetime"), v, style,
                                      dateOnly ? QStringLiteral("1") : QStringLiteral("0")),
                             ValueType::DateTime);
        if (dateOnly && value.column) r.dateOfColumn = value.text;
        // A date-time made from the clock alone (midnight today, the day's
        // last instant) is worked out once for the statement rather than on
        // every row it filters: PostgreSQL folds no call of the clock.
        if (postgres() && queryDepth_ > 0 && clockOnly(v)) r.text = QStringLiteral("(SELECT %1)").arg(r.text);
        return r;
    }
    if (t == QLatin1String("time"))
        return Item::value(QStringLiteral("%1(%2, 0, 108)").arg(this->fn("tsql_to_text"), v),
                           ValueType::String);
    throw platform::DbError(243, QStringLiteral("Type %1 is not a defined system type.").arg(type[0].last()));
}

} // namespace server::dialect
