// A condition on a text column whose NULL stands for a value, on PostgreSQL:
//
//     ISNULL(o.OPDStatus, 'A') = 'A'       (an open registration)
//     ISNULL(r.swfin, '') <> 'C'           (a request not cancelled)
//
// Written as the server compares (rad.tsql_cmp(coalesce(col, 'A'), 'A') = 0),
// the condition is a function of the column the planner knows nothing of:
// it counts one row in two hundred for the `=`, and so joins a whole table
// by hashing where the list wants a page of it. Written on the column
// itself, the planner counts it from the column's statistics (its share of
// NULLs and of the value), and keeps the same rows:
//
//     (o.OPDStatus IS NULL OR o.OPDStatus = 'A'
//      OR (o.OPDStatus COLLATE "C" LIKE '% ' AND rtrim(o.OPDStatus, ' ') = 'A'))
//
// - A NULL counts as the replacement compared with the text, which is
//   known here (`IS NULL OR`, or nothing), or else left to the server
//   (`col IS NULL AND 'x-y' COLLATE rad.radci = 'X-Y'`, which it works
//   out once while it plans).
// - Any other value compares as the server compares texts: without regard
//   to letter case (the column's collation rad.radci) or trailing blanks.
//   The collation keeps trailing blanks, so a value ending in one (which
//   the program never stores, and another program may) is compared
//   trimmed; any other value is compared as it stands, where the planner
//   reads it from the column's statistics.
// - In a WHERE or ON condition a NULL counts as false, which the column's
//   own comparison gives for a NULL whose replacement does not match.
//   Under a NOT it would count as true there, so that the column's NULL
//   is then ruled out by name (`col IS NOT NULL AND ...`).
//
// Only `=`, `<>` and `!=` with a text of the statement on the right, only
// in conditions (not in a CASE, a value or a function's argument), and only
// for a column the catalogue knows as text under the server's collation: a
// number, a date-time or an expression keeps the server's comparison.
#include "server/dialect/writer_support.h"

#include <algorithm>

namespace server::dialect {

using namespace detail;

namespace {

QString withoutTrailingBlanks(QString text)
{
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

// Whether two texts (their trailing blanks gone) are equal under rad.radci,
// where that can be told without the server: the same text, or texts of
// letters and digits only, which the collation compares letter by letter
// regardless of case. Any other pair is left to the server.
std::optional<bool> sameText(const QString &a, const QString &b)
{
    if (a == b) return true;
    const auto lettersAndDigits = [](const QString &t) {
        return std::all_of(t.begin(), t.end(), [](QChar c) {
            const char16_t u = c.unicode();
            return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
        });
    };
    if (!lettersAndDigits(a) || !lettersAndDigits(b)) return std::nullopt;
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

std::optional<QString> SqlWriter::nullReplacedComparison(const Item &left, const QString &op,
                                                         const Item &right, bool negated) const
{
    if (!left.nullReplaced || left.nullReplaced->text != left.text || !right.literal) return std::nullopt;
    const bool equal = op == QLatin1String("=");
    if (!equal && op != QLatin1String("<>") && op != QLatin1String("!=")) return std::nullopt;
    const QString &column = left.nullReplaced->column;
    const QString compared = withoutTrailingBlanks(*right.literal);
    const QString replacement = withoutTrailingBlanks(left.nullReplaced->replacement);
    // A value: as it stands, or trimmed where it ends in a blank.
    QString value =
        equal ? QStringLiteral("%1 = %2 OR (%1 COLLATE \"C\" LIKE '% ' AND rtrim(%1, ' ') = %2)")
              : QStringLiteral("%1 <> %2 AND (%1 COLLATE \"C\" NOT LIKE '% ' OR rtrim(%1, ' ') <> %2)");
    value = value.arg(column, literal(compared));
    const std::optional<bool> same = sameText(replacement, compared);
    if (same && *same == equal) return QStringLiteral("(%1 IS NULL OR %2)").arg(column, value);
    if (negated) value = QStringLiteral("%1 IS NOT NULL AND (%2)").arg(column, value);
    if (!same) {
        return QStringLiteral("((%1) OR (%2 IS NULL AND %3 COLLATE rad.radci %4 %5))")
            .arg(value, column, literal(replacement), equal ? QStringLiteral("=") : QStringLiteral("<>"),
                 literal(compared));
    }
    return QStringLiteral("(%1)").arg(value);
}

} // namespace server::dialect
