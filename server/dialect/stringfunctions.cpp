// String and number functions with the server's semantics: comparisons inside
// CHARINDEX and REPLACE ignore letter case (the default collation), LEN does
// not count trailing blanks, ROUND keeps integers integral.
#include "server/dialect/sqlhelpers.h"

#include <cmath>
#include <memory>
#include <string>

namespace server::dialect::detail {

namespace {

bool isAscii(std::string_view t)
{
    for (unsigned char c : t)
        if (c >= 0x80) return false;
    return true;
}

void len(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    std::string_view t = textOf(argv[0]);
    while (!t.empty() && t.back() == ' ')
        t.remove_suffix(1);
    sqlite3_result_int64(ctx, (long long)utf8Length(t));
}

// LEFT and RIGHT: a negative length is an error, as on the server.
void leftOrRight(sqlite3_context *ctx, sqlite3_value **argv, bool left)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const long long n = sqlite3_value_int64(argv[1]);
    if (n < 0)
        return resultError(ctx, QStringLiteral("Invalid length parameter passed to the %1 function.")
                                    .arg(left ? QLatin1String("left") : QLatin1String("right")));
    const std::string_view t = textOf(argv[0]);
    const std::size_t length = utf8Length(t);
    if (std::size_t(n) >= length) return resultText(ctx, t);
    if (left) return resultText(ctx, t.substr(0, utf8Offset(t, std::size_t(n))));
    resultText(ctx, t.substr(utf8Offset(t, length - std::size_t(n))));
}

void leftFn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    leftOrRight(ctx, argv, true);
}
void rightFn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    leftOrRight(ctx, argv, false);
}

// SUBSTRING(s, start, length): the characters from start to start+length-1
// that exist (start may be 0 or negative).
void substringFn(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const std::string_view t = textOf(argv[0]);
    const long long start = sqlite3_value_int64(argv[1]);
    const long long count = argc > 2 ? sqlite3_value_int64(argv[2]) : (long long)utf8Length(t) + 1;
    if (count < 0)
        return resultError(ctx, QStringLiteral("Invalid length parameter passed to the substring function."));
    long long from = std::max(start, 1LL);
    long long to = start + count; // exclusive
    const long long length = (long long)utf8Length(t);
    to = std::min(to, length + 1);
    if (to <= from) return resultText(ctx, std::string_view());
    const std::size_t a = utf8Offset(t, std::size_t(from - 1));
    const std::size_t b = utf8Offset(t, std::size_t(to - 1));
    resultText(ctx, t.substr(a, b - a));
}

// CHARINDEX counts characters, as LEN and SUBSTRING do and as the department
// server does: a letter beyond the Basic Multilingual Plane is one, though a
// QString holds it in two units.
qsizetype unitOfCharacter(const QString &text, long long character)
{
    qsizetype i = 0;
    for (long long n = 0; n < character && i < text.size(); ++n)
        i += text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
    return i;
}

long long characterOfUnit(const QString &text, qsizetype unit)
{
    long long n = 0;
    for (qsizetype i = 0; i < unit; ++n)
        i += text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
    return n;
}

void charIndex(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const QString find = qtextOf(argv[0]);
    const QString text = qtextOf(argv[1]);
    long long start = argc > 2 ? sqlite3_value_int64(argv[2]) : 1;
    if (start < 1) start = 1;
    const qsizetype from = unitOfCharacter(text, start - 1);
    if (find.isEmpty() || from >= text.size()) return sqlite3_result_int(ctx, 0);
    const qsizetype at = text.indexOf(find, from, Qt::CaseInsensitive);
    sqlite3_result_int64(ctx, at < 0 ? 0 : characterOfUnit(text, at) + 1);
}

void replaceFn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    for (int i = 0; i < 3; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const std::string_view t = textOf(argv[0]);
    const std::string_view f = textOf(argv[1]);
    if (f.empty()) return resultText(ctx, t);
    if (isAscii(t) && isAscii(f)) {
        const std::string_view r = textOf(argv[2]);
        std::string out;
        out.reserve(t.size());
        std::size_t i = 0;
        auto matchesAt = [&](std::size_t at) {
            for (std::size_t k = 0; k < f.size(); ++k)
                if (std::tolower(static_cast<unsigned char>(t[at + k])) !=
                    std::tolower(static_cast<unsigned char>(f[k])))
                    return false;
            return true;
        };
        while (i < t.size()) {
            if (i + f.size() <= t.size() && matchesAt(i)) {
                out += r;
                i += f.size();
            } else {
                out += t[i++];
            }
        }
        return resultText(ctx, out);
    }
    QString text = qtextOf(argv[0]);
    text.replace(qtextOf(argv[1]), qtextOf(argv[2]), Qt::CaseInsensitive);
    resultText(ctx, text);
}

void upperFn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    resultText(ctx, qtextOf(argv[0]).toUpper());
}

// LOWER writes a capital sigma that ends a word as the final sigma (ς), as
// the department server's lower case does (Unicode's Final_Sigma: a cased
// letter before it, none after it, marks and apostrophes between passed
// over); every other letter as its own lower case.
bool caseIgnorable(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
    case QChar::Letter_Modifier:
    case QChar::Symbol_Modifier:
        return true;
    default:
        return c == U'\'' || c == U'.' || c == U':' || c == U'\u00b7' || c == U'\u2019';
    }
}

bool cased(char32_t c)
{
    return QChar::isLower(c) || QChar::isUpper(c) || QChar::isTitleCase(c);
}

QString lowerCase(const QString &text)
{
    const QList<uint> points = text.toUcs4();
    const auto casedBeside = [&points](qsizetype from, qsizetype step) {
        for (qsizetype i = from; i >= 0 && i < points.size(); i += step)
            if (!caseIgnorable(points[i])) return cased(points[i]);
        return false;
    };
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < points.size(); ++i) {
        const char32_t c = points[i];
        if (c == U'\u03a3' && casedBeside(i - 1, -1) && !casedBeside(i + 1, 1))
            out += QChar(u'\u03c2');
        else
            out += QString::fromUcs4(&c, 1).toLower();
    }
    return out;
}

void lowerFn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const QString text = qtextOf(argv[0]);
    resultText(ctx, text.contains(QChar(u'\u03a3')) ? lowerCase(text) : text.toLower());
}

void spaceFn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const long long n = sqlite3_value_int64(argv[0]);
    if (n < 0) return sqlite3_result_null(ctx);
    resultText(ctx, std::string(std::size_t(std::min(n, 8000LL)), ' '));
}

// Rounds half away from zero at `digits` decimals; a value already exact to
// those decimals in decimal terms (2.675 stored as 2.67499999...) rounds as
// written, as money does on the server.
double roundDecimal(double v, int digits, bool truncate)
{
    const double p = std::pow(10.0, digits);
    double scaled = v * p;
    const double cleaned = std::round(scaled * 1e6) / 1e6;
    if (std::abs(cleaned) < 1e15) scaled = cleaned;
    return (truncate ? std::trunc(scaled) : std::round(scaled)) / p;
}

void roundFn(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const int digits = argc > 1 ? sqlite3_value_int(argv[1]) : 0;
    const bool truncate = argc > 2 && sqlite3_value_int(argv[2]) != 0;
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) {
        const long long v = sqlite3_value_int64(argv[0]);
        if (digits >= 0) return sqlite3_result_int64(ctx, v);
        return sqlite3_result_int64(ctx, (long long)roundDecimal(double(v), digits, truncate));
    }
    double v = sqlite3_value_double(argv[0]);
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
        const auto r = textToReal(textOf(argv[0]));
        if (!r) return resultError(ctx, QStringLiteral("Error converting data type varchar to float."));
        v = *r;
    }
    sqlite3_result_double(ctx, roundDecimal(v, digits, truncate));
}

// STR(number[, length[, decimals]]): right-aligned, '*' filled when too long.
void strFn(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const int length = argc > 1 ? sqlite3_value_int(argv[1]) : 10;
    const int decimals = argc > 2 ? std::min(sqlite3_value_int(argv[2]), 16) : 0;
    if (length <= 0) return sqlite3_result_null(ctx);
    const double v = roundDecimal(sqlite3_value_double(argv[0]), std::max(decimals, 0), false);
    std::string s = realFixed(v, std::max(decimals, 0));
    if (int(s.size()) > length) {
        // Fewer decimals when the whole part fits.
        const auto dot = s.find('.');
        if (dot != std::string::npos && int(dot) <= length) {
            const int keep = length - int(dot) - 1;
            s = realFixed(v, std::max(keep, 0));
        }
        if (int(s.size()) > length) s = std::string(std::size_t(length), '*');
    }
    if (int(s.size()) < length) s = std::string(std::size_t(length) - s.size(), ' ') + s;
    resultText(ctx, s);
}

// LIKE as the server reads it: % and _, [abc], [a-z] and [^abc] classes, an
// optional escape character, and letters compared without regard to case
// (beyond ASCII too: names like Peña).
struct PatternElement {
    enum Kind { Any, One, Literal, Set } kind = Literal;
    QChar ch;
    QString set; // Set: single characters and "a-z" ranges as triples
    bool negated = false;
};

std::vector<PatternElement> compilePattern(const QString &pattern, QChar escape, bool hasEscape)
{
    std::vector<PatternElement> out;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        PatternElement e;
        if (hasEscape && c == escape && i + 1 < pattern.size()) {
            e.ch = pattern[++i];
        } else if (c == QLatin1Char('%')) {
            e.kind = PatternElement::Any;
        } else if (c == QLatin1Char('_')) {
            e.kind = PatternElement::One;
        } else if (c == QLatin1Char('[')) {
            const qsizetype close = pattern.indexOf(QLatin1Char(']'), i + 2);
            if (close < 0) {
                e.ch = c; // an unclosed bracket stands for itself
            } else {
                e.kind = PatternElement::Set;
                QString body = pattern.mid(i + 1, close - i - 1);
                if (body.startsWith(QLatin1Char('^')) && body.size() > 1) {
                    e.negated = true;
                    body.remove(0, 1);
                }
                e.set = body;
                i = close;
            }
        } else {
            e.ch = c;
        }
        out.push_back(e);
    }
    return out;
}

bool inSet(const PatternElement &e, QChar c)
{
    const QString &b = e.set;
    for (qsizetype k = 0; k < b.size(); ++k) {
        if (k + 2 < b.size() && b[k + 1] == QLatin1Char('-')) {
            if (c >= b[k] && c <= b[k + 2]) return true;
            k += 2;
        } else if (b[k] == c) {
            return true;
        }
    }
    return false;
}

bool matchOne(const PatternElement &e, QChar c)
{
    switch (e.kind) {
    case PatternElement::One:
        return true;
    case PatternElement::Literal:
        return e.ch == c;
    case PatternElement::Set:
        return inSet(e, c) != e.negated;
    case PatternElement::Any:
        return false;
    }
    return false;
}

bool likeMatch(const QString &text, const std::vector<PatternElement> &p)
{
    // Greedy with backtracking to the last %: linear for the patterns used.
    qsizetype t = 0;
    std::size_t k = 0;
    qsizetype starText = -1;
    std::size_t starPattern = 0;
    // `_` takes a whole character, a letter beyond the Basic Multilingual
    // Plane (two units) as one, as on the department server; a match never
    // starts inside one.
    const auto units = [&text](qsizetype at) -> qsizetype {
        return text.at(at).isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate() ? 2
                                                                                                         : 1;
    };
    while (t < text.size()) {
        if (k < p.size() && p[k].kind != PatternElement::Any && matchOne(p[k], text[t])) {
            t += p[k].kind == PatternElement::One ? units(t) : 1;
            ++k;
        } else if (k < p.size() && p[k].kind == PatternElement::Any) {
            starPattern = ++k;
            starText = t;
        } else if (starText >= 0) {
            k = starPattern;
            starText += units(starText);
            t = starText;
        } else {
            return false;
        }
    }
    while (k < p.size() && p[k].kind == PatternElement::Any)
        ++k;
    return k == p.size();
}

// A compiled pattern; one of plain ASCII characters followed by a single %
// (a search by the start of a name) is also kept as its lower-case text.
struct CompiledLike {
    std::vector<PatternElement> elements;
    bool prefixOnly = false;
    std::string asciiPrefix;
};

char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

CompiledLike compileLike(std::vector<PatternElement> elements)
{
    CompiledLike c;
    c.elements = std::move(elements);
    const auto &e = c.elements;
    c.prefixOnly = !e.empty() && e.back().kind == PatternElement::Any;
    for (std::size_t i = 0; c.prefixOnly && i + 1 < e.size(); ++i) {
        c.prefixOnly = e[i].kind == PatternElement::Literal && e[i].ch.unicode() < 0x80;
        if (c.prefixOnly) c.asciiPrefix += asciiLower(char(e[i].ch.unicode()));
    }
    return c;
}

void likeFn(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // like(pattern, text[, escape]): SQLite passes the pattern first.
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const bool hasEscape = argc > 2;
    QChar escape;
    if (hasEscape) {
        const QString e = qtextOf(argv[2]);
        if (e.size() != 1)
            return resultError(
                ctx, QStringLiteral("The invalid escape character \"%1\" was specified in a LIKE predicate.")
                         .arg(e));
        escape = e.toCaseFolded()[0];
    }
    const std::string_view raw = textOf(argv[1]);
    // The pattern is usually the same for every row: compiled once and kept
    // with the statement (handed over last, as SQLite may drop it at once).
    const auto *kept = static_cast<const CompiledLike *>(sqlite3_get_auxdata(ctx, 0));
    std::unique_ptr<CompiledLike> compiled;
    if (!kept) {
        compiled = std::make_unique<CompiledLike>(
            compileLike(compilePattern(qtextOf(argv[0]).toCaseFolded(), escape, hasEscape)));
        kept = compiled.get();
    }
    const std::string &prefix = kept->asciiPrefix;
    if (kept->prefixOnly && isAscii(raw.substr(0, prefix.size()))) {
        // The start of a name against text that starts in ASCII: compared
        // where it lies, without a lower-case copy of each row's text.
        bool same = raw.size() >= prefix.size();
        for (std::size_t i = 0; same && i < prefix.size(); ++i)
            same = asciiLower(raw[i]) == prefix[i];
        sqlite3_result_int(ctx, same);
    } else {
        const QString text = isAscii(raw) ? QString::fromLatin1(raw.data(), qsizetype(raw.size())).toLower()
                                          : qtextOf(argv[1]).toCaseFolded();
        sqlite3_result_int(ctx, likeMatch(text, kept->elements));
    }
    if (compiled)
        sqlite3_set_auxdata(ctx, 0, compiled.release(),
                            [](void *p) { delete static_cast<CompiledLike *>(p); });
}

} // namespace

void registerStringFunctions(sqlite3 *db)
{
    // Replaces SQLite's LIKE operator on this connection.
    sqlite3_create_function(db, "like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, likeFn, nullptr,
                            nullptr);
    sqlite3_create_function(db, "like", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, likeFn, nullptr,
                            nullptr);
    const int det = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(db, "len", 1, det, nullptr, len, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_left", 2, det, nullptr, leftFn, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_right", 2, det, nullptr, rightFn, nullptr, nullptr);
    sqlite3_create_function(db, "substring", 3, det, nullptr, substringFn, nullptr, nullptr);
    sqlite3_create_function(db, "charindex", 2, det, nullptr, charIndex, nullptr, nullptr);
    sqlite3_create_function(db, "charindex", 3, det, nullptr, charIndex, nullptr, nullptr);
    sqlite3_create_function(db, "replace", 3, det, nullptr, replaceFn, nullptr, nullptr);
    sqlite3_create_function(db, "upper", 1, det, nullptr, upperFn, nullptr, nullptr);
    sqlite3_create_function(db, "lower", 1, det, nullptr, lowerFn, nullptr, nullptr);
    sqlite3_create_function(db, "space", 1, det, nullptr, spaceFn, nullptr, nullptr);
    for (int n = 1; n <= 3; ++n) {
        sqlite3_create_function(db, "round", n, det, nullptr, roundFn, nullptr, nullptr);
        sqlite3_create_function(db, "str", n, det, nullptr, strFn, nullptr, nullptr);
    }
}

} // namespace server::dialect::detail
