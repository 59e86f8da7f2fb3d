// Searches written so that SQLite can serve them from a column's index.
//
// The client searches names, codes and numbers by their start: LastName LIKE
// 'SAN%'. Our LIKE is a function of its own (the server's classes and case
// rules), which SQLite cannot turn into an index range, so a prefix search
// read every row. A constant prefix on a text column under the server's
// collation is written as a range in that collation, with the LIKE kept as
// the exact filter:
//
//     m.LastName LIKE 'San%'
//  -> (m.LastName >= 'San' AND m.LastName < 'SaO' AND m.LastName LIKE 'San%')
//
// RADCI orders texts as the department server's ICU collation does, at the
// strength that ignores letter case, with trailing blanks dropped, and the
// index is in that order. A prefix of printable ASCII characters has one
// weight each there, whatever follows them (no contraction starts with one),
// so every text starting with the prefix, in any letter case, lies between
// the prefix and the prefix with its last character replaced by the next
// one in that order (a9 -> a: is no bound there: the colon sorts before the
// digits; the next after 9 is A). The LIKE folds a few letters beyond ASCII
// to ASCII ones (the Kelvin sign to k, the long s to s): the Kelvin sign is
// the letter K to the collator, and the long s the letter s with a mark
// (a difference after every letter's), so texts starting with them lie in
// the range too. The range may hold texts that do not match (the LIKE
// removes them) but never misses one that does. Prefixes with wildcards or
// classes, or with letters beyond ASCII, keep the general path.
//
// The program's list statements also carry fixed choices ('#2' = '0' AND
// m.LastName LIKE ...) OR ('#2' = '1' AND o.IDNum LIKE ...): comparisons of
// two literals are decided here, and the conditions they settle dropped, so
// that the search left over can use its index.
#include "platform/database/name_search.h"
#include "server/dialect/sqlhelpers.h"
#include "server/dialect/writer_support.h"

namespace server::dialect {

using namespace detail;

namespace {

bool plainPrefixCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return u >= 0x20 && u <= 0x7E && c != QLatin1Char('%') && c != QLatin1Char('_') && c != QLatin1Char('[');
}

bool isLastName(const QString &column)
{
    return column.section(QLatin1Char('.'), -1).compare(QLatin1String("LastName"), Qt::CaseInsensitive) == 0;
}

// The start of a last name as the section's indexes of the names' first
// letters hold it (ix<table>SectionNameStart, ix<table>ChargedNameStart).
QString nameStartOf(const QString &column)
{
    return QStringLiteral("REPLACE(SUBSTRING(%1, 1, 3), '`', '''') COLLATE RADCI").arg(column);
}

} // namespace

bool SqlWriter::likeRange(std::vector<Item> &out, std::size_t at)
{
    if (at == 0 || at + 1 >= out.size()) return false;
    Item &left = out[at - 1];
    const Item &right = out[at + 1];
    if (!left.operand || !left.collated || !right.operand || !right.literal) return false;
    if (at + 2 < out.size() && !out[at + 2].operand && out[at + 2].token && out[at + 2].token->is("ESCAPE"))
        return false;
    const QString &pattern = *right.literal;
    if (!pattern.endsWith(QLatin1Char('%'))) return false;
    const QString prefix = pattern.chopped(1);
    for (QChar c : prefix)
        if (!plainPrefixCharacter(c)) return false;

    // An empty prefix still gives the planner the column's order: every text
    // is at least ''.
    QString condition = QStringLiteral("%1 >= %2").arg(left.text, literal(prefix));
    if (const auto above = textAboveEveryStartingWith(prefix))
        condition += QStringLiteral(" AND %1 < %2").arg(left.text, literal(*above));
    // A last name typed whose first three letters are plain is also among
    // the requests of that start in each section's index of them, newest
    // first (ix<table>SectionNameStart): a list of the newest requests of
    // the name reads them in its order there, testing the name in the index,
    // and stops at its last row, where the range above reads every request
    // of the name, looks each one's result up and sorts them (the worklist's
    // search of every date by "SANTOS" at a million requests: 1.8 ms against
    // 63). The planner takes the index that gives the list's order. Three
    // letters typed are the start itself, whoever wrote the text. A longer
    // name costs, when rare, a walk over its start's index entries (4.4 ms
    // for a name of none among the 23,700 X-ray requests of "SAN"): a
    // window's statement takes it, having no count to choose by; a
    // procedure counts the name's requests first and writes the start
    // itself where it wants it, so that its text is left to the range.
    //
    // The index holds an apostrophe stored as a backtick as the apostrophe
    // itself: the two forms of a name searched (O'B and O`B, joined by OR)
    // are of one start, which the planner takes out of the OR and reads
    // newest first as it reads any other.
    if (isLastName(left.text) && prefix.size() >= 3 && platform::IsPlainNameStart(prefix.left(3)) &&
        (prefix.size() == 3 || ctx_.author == Author::Client))
        condition += QStringLiteral(" AND %1 IN (%2)")
                         .arg(nameStartOf(left.text), literal(platform::NameStartKey(prefix)));
    Item range = Item::value(QStringLiteral("(%1 AND %2 LIKE %3)").arg(condition, left.text, right.text),
                             ValueType::Number);
    left = std::move(range);
    out.erase(out.begin() + qsizetype(at), out.begin() + qsizetype(at) + 2);
    return true;
}

std::optional<bool> SqlWriter::constantComparison(const Item &left, const QString &op, const Item &right)
{
    if (!left.literal || !right.literal) return std::nullopt;
    const QByteArray a = left.literal->toUtf8();
    const QByteArray b = right.literal->toUtf8();
    const std::string_view va(a.constData(), std::size_t(a.size()));
    const std::string_view vb(b.constData(), std::size_t(b.size()));
    // Stored date-times compare as dates at run time: left to tsql_cmp.
    if (dates::isStorageForm(va) || dates::isStorageForm(vb)) return std::nullopt;
    const int c = compareText(va, vb);
    if (op == QLatin1String("=")) return c == 0;
    if (op == QLatin1String("<>") || op == QLatin1String("!=")) return c != 0;
    if (op == QLatin1String("<")) return c < 0;
    if (op == QLatin1String(">")) return c > 0;
    if (op == QLatin1String("<=")) return c <= 0;
    if (op == QLatin1String(">=")) return c >= 0;
    return std::nullopt;
}

void SqlWriter::foldConstantLogic(std::vector<Item> &out)
{
    // Only a plain run of conditions joined by AND and OR: BETWEEN's AND,
    // CASE's words and lists are left alone.
    bool anyKnown = false;
    for (const Item &item : out) {
        if (item.operand) {
            anyKnown = anyKnown || item.truth.has_value();
            continue;
        }
        if (!item.token) return;
        if (item.token->type == TokenType::Comma) return;
        if (item.token->type == TokenType::Name &&
            !inSet(*item.token, {"AND", "OR", "NOT", "LIKE", "IN", "IS", "EXISTS", "ESCAPE"}))
            return;
    }
    if (!anyKnown) return;

    const auto isWord = [](const Item &item, const char *word) {
        return !item.operand && item.token && item.token->is(word);
    };
    // OR of ANDs of terms; a term is the items between two of them.
    using Term = std::vector<Item>;
    std::vector<std::vector<Term>> anyOf(1, std::vector<Term>(1));
    const Item *andItem = nullptr;
    const Item *orItem = nullptr;
    for (const Item &item : out) {
        if (isWord(item, "OR")) {
            orItem = &item;
            anyOf.emplace_back(1);
        } else if (isWord(item, "AND")) {
            andItem = &item;
            anyOf.back().emplace_back();
        } else {
            anyOf.back().back().push_back(item);
        }
    }
    for (const auto &allOf : anyOf)
        for (const Term &term : allOf)
            if (term.empty()) return;
    auto known = [](const Term &t) -> std::optional<bool> {
        if (t.size() == 1 && t[0].truth) return t[0].truth;
        return std::nullopt;
    };
    std::vector<std::vector<Term>> kept;
    bool alwaysTrue = false;
    for (auto &allOf : anyOf) {
        std::vector<Term> terms;
        bool never = false;
        for (auto &term : allOf) {
            const auto value = known(term);
            if (!value)
                terms.push_back(std::move(term));
            else if (!*value)
                never = true;
        }
        if (never) continue;
        if (terms.empty()) {
            alwaysTrue = true;
            break;
        }
        kept.push_back(std::move(terms));
    }
    std::vector<Item> result;
    if (alwaysTrue || kept.empty()) {
        Item settled = Item::value(truth(alwaysTrue), ValueType::Number);
        settled.truth = alwaysTrue;
        result.push_back(std::move(settled));
    } else {
        for (std::size_t k = 0; k < kept.size(); ++k) {
            if (k > 0) result.push_back(*orItem);
            for (std::size_t t = 0; t < kept[k].size(); ++t) {
                if (t > 0) result.push_back(*andItem);
                for (Item &item : kept[k][t])
                    result.push_back(std::move(item));
            }
        }
    }
    out = std::move(result);
}

} // namespace server::dialect
