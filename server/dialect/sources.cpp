// The tables of a FROM clause with their aliases and joins, as the UPDATE and
// DELETE joins and the columns' scope read them.
#include "server/dialect/writer_support.h"

namespace server::dialect::detail {

namespace {

bool isJoinWord(TokenSpan s, std::size_t i)
{
    const Token &t = s[i];
    if (t.type == TokenType::Comma) return true;
    if (t.is("JOIN") || t.is("INNER") || t.is("CROSS") || t.is("FULL")) return true;
    return (t.is("LEFT") || t.is("RIGHT")) && !(i + 1 < s.size() && s[i + 1].type == TokenType::Group);
}

} // namespace

// Each pass reads one table with its alias and condition, then gathers the join words for the next
// pass, so the first source has an empty join and counts as inner. The table pointers and ON spans
// refer to the caller's tokens, which must outlive the result.
std::vector<Source> sourcesOf(TokenSpan s)
{
    std::vector<Source> out;
    std::size_t i = 0;
    QString join;
    bool inner = true;
    while (i < s.size()) {
        Source src;
        src.join = join;
        src.inner = inner;
        src.begin = i;
        src.table = &s[i];
        ++i;
        if (i < s.size() && s[i].type == TokenType::Group && src.table->type == TokenType::Name)
            ++i; // fn(...)
        if (i < s.size() && s[i].is("AS")) ++i;
        if (i < s.size() && s[i].type == TokenType::Name && !isJoinWord(s, i) && !s[i].is("ON") &&
            !s[i].is("WHERE")) {
            src.alias = s[i].last();
            ++i;
        }
        // The range ends before ON: for a AS x, begin is 0 and end is 3.
        src.end = i;
        std::size_t onAt = s.size();
        if (i < s.size() && s[i].is("ON")) onAt = ++i;
        while (i < s.size() && !isJoinWord(s, i))
            ++i;
        if (onAt < s.size()) src.on = s.subspan(onAt, i - onAt);
        out.push_back(src);
        // The words of the next join.
        join.clear();
        inner = true;
        // LEFT OUTER JOIN is gathered word by word, clears inner and stops after JOIN; a comma
        // ends the loop at once and leaves inner true.
        while (i < s.size() && isJoinWord(s, i)) {
            if (s[i].is("LEFT") || s[i].is("RIGHT") || s[i].is("FULL")) inner = false;
            join += (join.isEmpty() ? QString() : QStringLiteral(" ")) + s[i].text.toUpper();
            if (s[i].type == TokenType::Comma || s[i].is("JOIN")) {
                ++i;
                break;
            }
            ++i;
            if (i < s.size() && s[i].is("OUTER")) {
                join += QStringLiteral(" OUTER");
                ++i;
            }
        }
    }
    return out;
}

} // namespace server::dialect::detail
