/*
 * Turns the text of a report formula into a tree and works that tree out against a context that
 * supplies references and aggregates. Parser builds the tree in one pass and rejects bad names,
 * argument counts and depth there, so evaluation can index operands without checking. evaluate()
 * walks the tree by recursion, leaving sums to arithmetic(), order to compareValues() and
 * functions to callFunction(); failures on both sides leave as ExprError. evaluateCell() is a
 * second way in that keeps a value apart from the form it is to be written in. Formats are read by
 * parseFormat() and applied by formatValue(), which shares its number and date writers with
 * toText().
 */
#include "platform/report/report_expr.h"

#include "platform/database/database.h"
#include "platform/vb/currency.h"
#include "platform/vb/vb.h"
#include "platform/vb/wall_clock.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

#include <cmath>

namespace platform::reporting {

// Decides which fields of an Expr count: Literal uses value, Ref uses refKind and name, Call uses
// name and args, and the operators use args alone, one operand for Neg and Not and two for the
// others.
enum class Op { Literal, Ref, Neg, Not, Add, Sub, Mul, Div, Concat, Eq, Ne, Lt, Gt, Le, Ge, And, Or, Call };

// One node of the tree. Nodes are shared through ExprPtr and are filled in by the parser;
// evaluation takes them as const.
struct Expr {
    Op op = Op::Literal;
    int depth = 1;  // levels from here down to the deepest operand
    QVariant value; // literal
    RefKind refKind = RefKind::Field;
    QString name;              // reference or function name (upper case for functions)
    std::vector<ExprPtr> args; // operands or call arguments
};

namespace {

// How deep an expression may nest (brackets, calls, signs) and how many
// operators may stand in one chain: far beyond any report's formulas, well
// within what reading and evaluating them by recursion can afford.
constexpr int MaxNesting = 100;
// Chains need a limit of their own because "1+1+1" is read by a loop, which opens no nesting
// level, yet makes the tree one level deeper per operator, and evaluate() recurses down that
// depth.
constexpr int MaxDepth = 1000;

// Recursive descent with one method per level of precedence, from the loosest: Or, And, Not,
// comparison, &, + and -, * and /, sign, primary. A method calls the next tighter one for its
// operands and leaves pos_ just after what it has read.
class Parser {
public:
    // The text is held by reference, so it must outlive the parser.
    explicit Parser(const QString &text) : s_(text) {}

    // The whole text must be one expression: for "1 2" parseOr() stops after the 1 and the rest is
    // refused here, quoting at most 12 characters of it.
    ExprPtr parseAll()
    {
        ExprPtr e = parseOr();
        skipSpace();
        if (pos_ < s_.size()) fail(QStringLiteral("unexpected \"%1\"").arg(s_.mid(pos_, 12)));
        return e;
    }

private:
    const QString &s_;
    // Index of the next unread character, and also the place an error reports, which is why some
    // methods set it back before they call fail().
    qsizetype pos_ = 0;
    int nesting_ = 0;

    // Reports whatever pos_ is at that moment, so a caller wanting the error to point at the start
    // of a word must move pos_ there first.
    [[noreturn]] void fail(const QString &message) const { throw ExprError(int(pos_), message); }

    // One level deeper for as long as it lives.
    class Nested {
    public:
        // The 100th level open at once still passes and the 101st throws. The parser catches
        // nothing, so that throw ends the reading.
        explicit Nested(Parser &p) : p_(p)
        {
            if (++p_.nesting_ > MaxNesting)
                p_.fail(
                    QStringLiteral("the expression nests too deeply (more than %1 levels)").arg(MaxNesting));
        }
        ~Nested() { --p_.nesting_; }
        // A copy would lower the count a second time when it is destroyed.
        Nested(const Nested &) = delete;
        Nested &operator=(const Nested &) = delete;

    private:
        Parser &p_;
    };

    void skipSpace()
    {
        while (pos_ < s_.size() && s_[pos_].isSpace())
            ++pos_;
    }
    // Looks without consuming the character, though the spaces before it are skipped for good.
    bool peekChar(QChar c)
    {
        skipSpace();
        return pos_ < s_.size() && s_[pos_] == c;
    }
    // Takes the token if it comes next and otherwise moves pos_ past spaces at most. It does not
    // look at what follows the token, so callers must try "<=" before "<".
    bool eat(const QString &token)
    {
        skipSpace();
        if (!s_.mid(pos_).startsWith(token)) return false;
        pos_ += token.size();
        return true;
    }
    // A keyword operator (And, Or, Not, Mod) not followed by a letter.
    bool eatWord(const char *word)
    {
        skipSpace();
        const QString w = QString::fromLatin1(word);
        // Near the end of the text mid() returns fewer characters, which then fail to match, so no
        // length check is needed.
        if (s_.mid(pos_, w.size()).compare(w, Qt::CaseInsensitive) != 0) return false;
        const qsizetype end = pos_ + w.size();
        // Digits and underscores count as well as letters: "or_1" and "order" are not taken for an
        // Or with something after it.
        if (end < s_.size() && (s_[end].isLetterOrNumber() || s_[end] == QLatin1Char('_'))) return false;
        pos_ = end;
        return true;
    }

    // Builds an operator node and sets its depth to one more than its deepest operand: in "1+2+3"
    // the literals have depth 1, 1+2 has 2 and the whole has 3. A chain of 999 operators over
    // plain operands reaches depth 1000 and passes; one more fails.
    ExprPtr node(Op op, std::vector<ExprPtr> args) const
    {
        auto e = std::make_shared<Expr>();
        e->op = op;
        e->args = std::move(args);
        for (const ExprPtr &a : e->args)
            e->depth = std::max(e->depth, a->depth + 1);
        if (e->depth > MaxDepth)
            fail(QStringLiteral("the expression is too long (more than %1 operators in a chain)")
                     .arg(MaxDepth));
        return e;
    }

    // The loop makes chains lean left, and because operands come from parseAnd(), "a or b and c"
    // becomes a or (b and c).
    ExprPtr parseOr()
    {
        ExprPtr left = parseAnd();
        while (eatWord("or"))
            left = node(Op::Or, {left, parseAnd()});
        return left;
    }
    ExprPtr parseAnd()
    {
        ExprPtr left = parseNot();
        while (eatWord("and"))
            left = node(Op::And, {left, parseNot()});
        return left;
    }
    // Stands above comparison, so "not a = b" means not (a = b). It calls itself to allow "not not
    // x", and as that is real recursion it counts as nesting.
    ExprPtr parseNot()
    {
        if (eatWord("not")) {
            Nested level(*this);
            return node(Op::Not, {parseNot()});
        }
        return parseCompare();
    }
    // Takes at most one comparison. In "1 < 2 < 3" the second "<" is left unread and parseAll()
    // reports it as unexpected.
    ExprPtr parseCompare()
    {
        ExprPtr left = parseConcat();
        // The order matters: the two-character operators come first, or "<=" would be taken as "<"
        // and the "=" left over would break the right operand.
        static const std::pair<const char *, Op> ops[] = {{"<>", Op::Ne}, {"<=", Op::Le}, {">=", Op::Ge},
                                                          {"=", Op::Eq},  {"<", Op::Lt},  {">", Op::Gt}};
        for (const auto &[text, op] : ops) {
            if (eat(QString::fromLatin1(text))) return node(op, {left, parseConcat()});
        }
        return left;
    }
    // Binds looser than + and -, so "a" & 1 + 2 joins "a" with 3.
    ExprPtr parseConcat()
    {
        ExprPtr left = parseAdd();
        while (eat(QStringLiteral("&")))
            left = node(Op::Concat, {left, parseAdd()});
        return left;
    }
    // Folds to the left as it goes, so 10 - 4 - 3 is (10 - 4) - 3 = 3.
    ExprPtr parseAdd()
    {
        ExprPtr left = parseMul();
        for (;;) {
            if (eat(QStringLiteral("+")))
                left = node(Op::Add, {left, parseMul()});
            else if (eat(QStringLiteral("-")))
                left = node(Op::Sub, {left, parseMul()});
            else
                return left;
        }
    }
    ExprPtr parseMul()
    {
        ExprPtr left = parseUnary();
        for (;;) {
            if (eat(QStringLiteral("*")))
                left = node(Op::Mul, {left, parseUnary()});
            else if (eat(QStringLiteral("/")))
                left = node(Op::Div, {left, parseUnary()});
            else
                return left;
        }
    }
    // The sign binds tighter than * and /, and since parseMul() takes its operands from here, 2 *
    // -3 needs no brackets. There is no unary plus: "+5" ends as an unexpected "+".
    ExprPtr parseUnary()
    {
        if (eat(QStringLiteral("-"))) {
            Nested level(*this);
            return node(Op::Neg, {parseUnary()});
        }
        return parsePrimary();
    }

    // The defaults of Expr already make it a Literal of depth 1, so the value is all there is to
    // set.
    ExprPtr literal(QVariant v)
    {
        auto e = std::make_shared<Expr>();
        e->value = std::move(v);
        return e;
    }

    // Chooses by the first character what to read. Brackets return the inner tree itself, so they
    // use up nesting but add no depth.
    ExprPtr parsePrimary()
    {
        skipSpace();
        if (pos_ >= s_.size()) fail(QStringLiteral("expression ends too soon"));
        const QChar c = s_[pos_];
        if (c == QLatin1Char('(')) {
            Nested level(*this);
            ++pos_;
            ExprPtr inner = parseOr();
            if (!eat(QStringLiteral(")"))) fail(QStringLiteral("\")\" expected"));
            return inner;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) return literal(readString(c));
        if (c.isDigit() || c == QLatin1Char('.')) return readNumber();
        if (c == QLatin1Char('{')) return readReference();
        if (c.isLetter() || c == QLatin1Char('_')) {
            const qsizetype start = pos_;
            while (pos_ < s_.size() && (s_[pos_].isLetterOrNumber() || s_[pos_] == QLatin1Char('_')))
                ++pos_;
            const QString word = s_.mid(start, pos_ - start);
            // These words are settled before the test for a call, so they cannot be function
            // names.
            if (word.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return literal(true);
            if (word.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return literal(false);
            if (word.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0) return literal(QVariant());
            // peekChar() skips spaces, so "Left (x, 2)" is a call too.
            if (peekChar(QLatin1Char('('))) {
                Nested level(*this);
                ++pos_;
                auto call = std::make_shared<Expr>();
                call->op = Op::Call;
                // checkCall(), callFunction() and cellOf() compare with upper-case names, so this
                // is what makes function names free of case.
                call->name = word.toUpper();
                // An empty argument list is accepted here; whether the function allows it is for
                // checkCall() to say.
                if (!eat(QStringLiteral(")"))) {
                    do {
                        call->args.push_back(parseOr());
                        // Calls do not go through node(), so their depth is kept up here by the
                        // same rule of deepest argument plus one.
                        call->depth = std::max(call->depth, call->args.back()->depth + 1);
                    } while (eat(QStringLiteral(",")));
                    if (!eat(QStringLiteral(")")))
                        fail(QStringLiteral("\")\" expected after the arguments of %1").arg(word));
                }
                checkCall(*call, start);
                return call;
            }
            auto ref = std::make_shared<Expr>();
            ref->op = Op::Ref;
            ref->refKind = RefKind::Special;
            ref->name = word;
            static const char *specials[] = {"PageNumber",   "TotalPages",      "RecordNumber",
                                             "GroupNumber",  "PrintDate",       "PrintTime",
                                             "HospitalName", "HospitalAddress", "ReportTitle"};
            for (const char *sp : specials) {
                if (word.compare(QLatin1String(sp), Qt::CaseInsensitive) == 0) {
                    // The table's spelling replaces the typed one, so the context gets
                    // "PageNumber" even when the formula says "pagenumber".
                    ref->name = QString::fromLatin1(sp);
                    return ref;
                }
            }
            // Back to the start of the word, so that the error points at the name and not behind
            // it.
            pos_ = start;
            fail(QStringLiteral("unknown name \"%1\"").arg(word));
        }
        fail(QStringLiteral("unexpected \"%1\"").arg(c));
    }

    // Expects pos_ on the opening quote. A doubled quote inside stands for one, so 'it''s' reads
    // as it's, while the other kind of quote needs no doubling.
    QString readString(QChar quote)
    {
        ++pos_;
        QString out;
        for (;;) {
            if (pos_ >= s_.size()) fail(QStringLiteral("text not closed"));
            const QChar c = s_[pos_++];
            if (c == quote) {
                if (pos_ < s_.size() && s_[pos_] == quote) {
                    out += quote;
                    ++pos_;
                    continue;
                }
                return out;
            }
            out += c;
        }
    }

    // Digits without a point become a whole number, anything else a double. 9223372036854775808 is
    // one past what qlonglong holds and so falls through to the double; "1.2.3" is collected whole
    // and then refused as a bad number.
    ExprPtr readNumber()
    {
        const qsizetype start = pos_;
        while (pos_ < s_.size() && (s_[pos_].isDigit() || s_[pos_] == QLatin1Char('.')))
            ++pos_;
        const QString text = s_.mid(start, pos_ - start);
        bool ok = false;
        if (!text.contains(QLatin1Char('.'))) {
            const qlonglong n = text.toLongLong(&ok);
            if (ok) return literal(n);
        }
        const double d = text.toDouble(&ok);
        if (!ok) {
            pos_ = start;
            fail(QStringLiteral("bad number \"%1\"").arg(text));
        }
        return literal(d);
    }

    // The first "}" ends the reference, so a name cannot contain one. The mark in front decides
    // the kind before a dot is looked for: {@a.b} is a formula named a.b, while {a.b} is a query
    // field.
    ExprPtr readReference()
    {
        const qsizetype start = pos_;
        const qsizetype close = s_.indexOf(QLatin1Char('}'), pos_);
        if (close < 0) fail(QStringLiteral("\"}\" expected"));
        QString inner = s_.mid(pos_ + 1, close - pos_ - 1).trimmed();
        pos_ = close + 1;
        auto ref = std::make_shared<Expr>();
        ref->op = Op::Ref;
        if (inner.startsWith(QLatin1Char('?')))
            ref->refKind = RefKind::Parameter;
        else if (inner.startsWith(QLatin1Char('@')))
            ref->refKind = RefKind::Formula;
        else if (inner.startsWith(QLatin1Char('#')))
            ref->refKind = RefKind::Running;
        else
            ref->refKind = inner.contains(QLatin1Char('.')) ? RefKind::QueryField : RefKind::Field;
        // The mark is not part of the name, and spaces after it are dropped too: "{ @ Total }"
        // gives Total. What is left may be empty, as with {@}, hence the test that follows.
        if (ref->refKind == RefKind::Parameter || ref->refKind == RefKind::Formula ||
            ref->refKind == RefKind::Running)
            inner = inner.mid(1).trimmed();
        if (inner.isEmpty()) {
            pos_ = start;
            fail(QStringLiteral("empty reference"));
        }
        ref->name = inner;
        return ref;
    }

    // Checks name and argument count while reading, which lets callFunction() index its arguments
    // freely. The table and the branches in callFunction() must be kept in step: a new function
    // needs an entry in both.
    void checkCall(const Expr &call, qsizetype at)
    {
        struct Sig {
            const char *name;
            int minArgs, maxArgs;
        };
        static const Sig sigs[] = {
            {"IIF", 3, 3},     {"TOTEXT", 1, 2},    {"TRIM", 1, 1},        {"LTRIM", 1, 1},
            {"RTRIM", 1, 1},   {"UPPERCASE", 1, 1}, {"LOWERCASE", 1, 1},   {"LEFT", 2, 2},
            {"RIGHT", 2, 2},   {"MID", 2, 3},       {"LENGTH", 1, 1},      {"ISNULL", 1, 1},
            {"ROUND", 1, 2},   {"YEAR", 1, 1},      {"MONTH", 1, 1},       {"DAY", 1, 1},
            {"SUM", 1, 2},     {"COUNT", 1, 2},     {"AVERAGE", 1, 2},     {"MINIMUM", 1, 2},
            {"MAXIMUM", 1, 2}, {"TONUMBER", 1, 1},  {"CURRENTDATE", 0, 0}, {"REPLACE", 3, 3},
        };
        for (const Sig &sig : sigs) {
            if (call.name == QLatin1String(sig.name)) {
                const int n = int(call.args.size());
                if (n < sig.minArgs || n > sig.maxArgs) {
                    pos_ = at;
                    fail(QStringLiteral("%1 takes %2 argument(s)")
                             .arg(call.name,
                                  sig.minArgs == sig.maxArgs
                                      ? QString::number(sig.minArgs)
                                      : QStringLiteral("%1 to %2").arg(sig.minArgs).arg(sig.maxArgs)));
                }
                if (call.name.startsWith(QLatin1String("SUM")) || call.name == QLatin1String("COUNT") ||
                    call.name == QLatin1String("AVERAGE") || call.name == QLatin1String("MINIMUM") ||
                    call.name == QLatin1String("MAXIMUM")) {
                    // callFunction() takes the group straight from the literal's value without
                    // evaluating it, so anything but a literal has to be refused here.
                    if (n == 2 && call.args[1]->op != Op::Literal) {
                        pos_ = at;
                        fail(QStringLiteral("the group of %1 must be a group name in quotes").arg(call.name));
                    }
                }
                return;
            }
        }
        pos_ = at;
        fail(QStringLiteral("unknown function \"%1\"").arg(call.name));
    }
};

// Expects bare digits, without sign or point. A comma goes in where the digits still to come are a
// multiple of three: "1234567" gets one before index 1 and one before index 4, giving 1,234,567.
QString withThousands(const QString &digits)
{
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += QLatin1Char(',');
        out += digits[i];
    }
    return out;
}

// Money rounded half away from zero to `decimals` (0..4) places, exactly.
QString currencyText(Currency c, int decimals, bool thousands)
{
    decimals = std::clamp(decimals, 0, 4);
    std::int64_t raw = c.raw();
    const bool negative = raw < 0;
    // The lowest 64-bit value has no positive counterpart, so negating it directly would overflow.
    // Adding 1 before the negation and again afterwards stays in range.
    std::uint64_t mag = negative ? std::uint64_t(-(raw + 1)) + 1 : std::uint64_t(raw);
    // raw counts ten-thousandths, so factor is the power of ten to drop. For 2 places it is 100:
    // raw 12350 gives q = 123 with 50 left over, and 50 * 2 >= 100 raises q to 124, written 1.24.
    std::uint64_t factor = 1;
    for (int i = decimals; i < 4; ++i)
        factor *= 10;
    std::uint64_t q = mag / factor;
    if ((mag % factor) * 2 >= factor && factor > 1) ++q;
    // Splits the rounded figure again: at 2 places q = 105 gives 1 and 5, and the padding to two
    // digits makes that 1.05 rather than 1.5.
    std::uint64_t scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    const QString whole = QString::number(q / scale);
    QString out = thousands ? withThousands(whole) : whole;
    if (decimals > 0)
        out += QLatin1Char('.') + QStringLiteral("%1").arg(q % scale, decimals, 10, QLatin1Char('0'));
    // An amount that rounds to nothing loses its sign: raw -20 at 2 places is written 0.00, not
    // -0.00.
    if (negative && q != 0) out.prepend(QLatin1Char('-'));
    return out;
}

// Writes the magnitude first, so that the grouping sees digits without a sign, and puts the minus
// back only if some digit is not zero: -0.001 at 2 places is 0.00.
QString doubleText(double v, int decimals, bool thousands)
{
    QString s = QString::number(std::abs(v), 'f', decimals);
    const qsizetype dot = s.indexOf(QLatin1Char('.'));
    QString whole = dot < 0 ? s : s.left(dot);
    const QString frac = dot < 0 ? QString() : s.mid(dot);
    if (thousands) whole = withThousands(whole);
    QString out = whole + frac;
    bool allZero = true;
    for (QChar ch : out) {
        if (ch.isDigit() && ch != QLatin1Char('0')) allZero = false;
    }
    if (v < 0 && !allZero) out.prepend(QLatin1Char('-'));
    return out;
}

// Lets the rest of the code treat a bare date and a date with time alike. A value Qt cannot
// convert comes back as an invalid QDateTime.
QDateTime asDateTime(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate) return platform::WallClock(v.toDate());
    return v.toDateTime();
}

bool isDateLike(const QVariant &v)
{
    return v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate;
}

bool isText(const QVariant &v)
{
    return v.typeId() == QMetaType::QString;
}

// Used for sums and differences with money on either side. Text that does not read as an amount
// counts as a default Currency instead of failing, and fromUnits() may throw for a whole number
// too large, which arithmetic() catches.
Currency asCurrency(const QVariant &v)
{
    if (isCurrency(v)) return v.value<Currency>();
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
        return Currency::fromUnits(v.toLongLong());
    if (v.typeId() == QMetaType::Bool) return Currency::fromUnits(v.toBool() ? 1 : 0);
    if (isText(v)) return Currency::parse(v.toString()).value_or(Currency());
    return Currency::fromDouble(v.toDouble());
}

// Null counts as 0, and so does text that is no number, since QVariant's conversion gives 0 when
// it fails.
double asDouble(const QVariant &v)
{
    if (isCurrency(v)) return v.value<Currency>().toDouble();
    if (valueIsNull(v)) return 0;
    return v.toDouble();
}

// A count of characters or places given as a number: NaN and what lies
// below `low` read as `low`, what lies above `high` as `high`, so that a
// count out of any integer's range (10^26) is the whole text, never an
// undefined conversion.
qsizetype boundedCount(double d, qsizetype low, qsizetype high)
{
    // NaN needs its own test because both comparisons would be false for it and it would reach the
    // cast below.
    if (std::isnan(d) || d <= double(low)) return low;
    if (d >= double(high)) return high;
    return qsizetype(d);
}

// Narrower than isNumeric(): the unsigned types are left out, so arithmetic() and compareValues()
// handle them as doubles.
bool isIntegral(const QVariant &v)
{
    return v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int;
}

// The form ToText writes `a` in, given its second argument (`second`) or
// not: the number of decimals, a date's pattern or a format's text.
ValueFormat toTextForm(const QVariant &a, const QVariant *second)
{
    // The branches without a second argument follow toText() case by case; a change to one needs
    // the same change in the other, or a cell's form and its text would differ.
    ValueFormat fmt;
    if (!second) {
        // toText's own forms.
        if (isDateLike(a)) {
            fmt.kind = ValueFormat::DateTime;
            fmt.datePattern = asDateTime(a).time() == QTime(0, 0) ? QStringLiteral("MM/dd/yyyy")
                                                                  : QStringLiteral("MM/dd/yyyy hh:mm:ss AP");
        } else if (isCurrency(a) || a.typeId() == QMetaType::Double) {
            fmt.kind = ValueFormat::Numeric;
        } else if (isNumeric(a)) {
            // Whole numbers get neither decimals nor grouping; money and doubles above keep the
            // defaults of ValueFormat.
            fmt.kind = ValueFormat::Numeric;
            fmt.decimals = 0;
            fmt.thousands = false;
        }
        return fmt;
    }
    // A number as second argument means decimals whatever the first one is, so this test has to
    // come before the one for dates.
    if (isNumeric(*second)) {
        fmt.kind = ValueFormat::Numeric;
        fmt.decimals = int(asDouble(*second));
    } else if (isDateLike(a)) {
        fmt.kind = ValueFormat::DateTime;
        // For a date the text is used as the pattern itself and does not pass through
        // parseFormat().
        fmt.datePattern = second->toString();
    } else {
        fmt = parseFormat(second->toString());
    }
    return fmt;
}

// Works out a call that checkCall() has passed. Arguments are evaluated on request, anew at each
// arg() call, so the order of the branches matters: those that must not evaluate the first
// argument, or have none, come before a is read.
QVariant callFunction(const Expr &e, const EvalContext &ctx)
{
    const QString &f = e.name;
    auto arg = [&](int i) { return evaluate(*e.args[size_t(i)], ctx); };
    // The branch not chosen is not evaluated, so an error in it does not surface.
    if (f == QLatin1String("IIF")) return truthOf(arg(0)) ? arg(1) : arg(2);
    if (f == QLatin1String("SUM") || f == QLatin1String("COUNT") || f == QLatin1String("AVERAGE") ||
        f == QLatin1String("MINIMUM") || f == QLatin1String("MAXIMUM")) {
        const AggregateKind kind = f == QLatin1String("SUM")       ? AggregateKind::Sum
                                   : f == QLatin1String("COUNT")   ? AggregateKind::Count
                                   : f == QLatin1String("AVERAGE") ? AggregateKind::Average
                                   : f == QLatin1String("MINIMUM") ? AggregateKind::Minimum
                                                                   : AggregateKind::Maximum;
        const QString group = e.args.size() > 1 ? e.args[1]->value.toString() : QString();
        // The argument is handed over as a tree, not as a value, since an aggregate has to work it
        // out for many records. Without a second argument the group is an empty name.
        return ctx.aggregate(kind, *e.args[0], group);
    }
    // Takes no arguments, so it must return before arg(0) below would index an empty list.
    if (f == QLatin1String("CURRENTDATE")) return platform::WallClock(QDate::currentDate());
    const QVariant a = arg(0);
    if (f == QLatin1String("TOTEXT")) {
        if (e.args.size() == 1) return toText(a);
        const QVariant b = arg(1);
        return formatValue(a, toTextForm(a, &b));
    }
    if (f == QLatin1String("ISNULL")) return valueIsNull(a);
    // The text form the string functions share. Null becomes empty text, and a number is taken as
    // toText() writes it, so Length(1234.5) counts the 8 characters of 1,234.50.
    const QString s = isText(a) ? a.toString() : toText(a);
    if (f == QLatin1String("TRIM")) return s.trimmed();
    if (f == QLatin1String("LTRIM")) {
        qsizetype i = 0;
        while (i < s.size() && s[i].isSpace())
            ++i;
        return s.mid(i);
    }
    if (f == QLatin1String("RTRIM")) {
        qsizetype i = s.size();
        while (i > 0 && s[i - 1].isSpace())
            --i;
        return s.left(i);
    }
    if (f == QLatin1String("UPPERCASE")) return s.toUpper();
    if (f == QLatin1String("LOWERCASE")) return s.toLower();
    // qlonglong is a type isIntegral() knows, so the length goes on as a whole number in later
    // sums.
    if (f == QLatin1String("LENGTH")) return qlonglong(s.size());
    if (f == QLatin1String("LEFT")) return s.left(boundedCount(asDouble(arg(1)), 0, s.size()));
    if (f == QLatin1String("RIGHT")) return s.right(boundedCount(asDouble(arg(1)), 0, s.size()));
    if (f == QLatin1String("MID")) {
        // Positions count from 1: Mid("abcdef", 2, 3) becomes mid(1, 3), which is "bcd". A start
        // below 1 reads as 1, and one past the end is held at size + 1, which gives empty text.
        const qsizetype start = boundedCount(asDouble(arg(1)), 1, s.size() + 1);
        return e.args.size() > 2 ? s.mid(start - 1, boundedCount(asDouble(arg(2)), 0, s.size()))
                                 : s.mid(start - 1);
    }
    if (f == QLatin1String("REPLACE")) {
        const QVariant find = arg(1), with = arg(2);
        const QString from = isText(find) ? find.toString() : toText(find);
        // Qt treats an empty search text as found around every character and would insert the
        // replacement there, so the text is returned untouched.
        if (from.isEmpty()) return s;
        return QString(s).replace(from, isText(with) ? with.toString() : toText(with));
    }
    // Numbers pass through with their type kept. Text may carry grouping commas, so "1,234.5"
    // gives 1234.5, and what cannot be read gives 0.
    if (f == QLatin1String("TONUMBER")) {
        if (isNumeric(a)) return a;
        bool ok = false;
        const double d = s.trimmed().remove(QLatin1Char(',')).toDouble(&ok);
        return ok ? QVariant(d) : QVariant(0.0);
    }
    if (f == QLatin1String("ROUND")) {
        // A double holds no more than 17 significant digits: more places
        // than that round nothing, fewer than -17 round to 0.
        const int places = e.args.size() > 1 ? int(boundedCount(asDouble(arg(1)), -20, 20)) : 0;
        if (isCurrency(a)) {
            // Money is rounded through its text so that it gets the exact rounding of
            // currencyText(), without commas so that it parses back. The result is still money,
            // and places outside 0..4 are held to that range.
            const QString t = currencyText(a.value<Currency>(), places, false);
            return QVariant::fromValue(Currency::parse(t).value_or(Currency()));
        }
        // Whole numbers come back as they are, type included.
        if (isIntegral(a) || places > 17) return a;
        // Scales, rounds half away from zero and scales back: Round(1234.5, -2) has p = 0.01, so
        // 12.345 becomes 12 and then 1200.
        const double p = std::pow(10.0, places);
        return std::round(asDouble(a) * p) / p;
    }
    // An invalid date has year, month and day 0 in Qt, so a value that is no date gives 0 here and
    // in the next two.
    if (f == QLatin1String("YEAR")) return qlonglong(asDateTime(a).date().year());
    if (f == QLatin1String("MONTH")) return qlonglong(asDateTime(a).date().month());
    if (f == QLatin1String("DAY")) return qlonglong(asDateTime(a).date().day());
    // A parsed formula gets here only if its name stands in the table of checkCall() but has no
    // branch above.
    throw ExprError(0, QStringLiteral("unknown function \"%1\"").arg(f));
}

} // namespace

bool isCurrency(const QVariant &v)
{
    return v.metaType() == QMetaType::fromType<Currency>();
}

// Goes by type alone: text made of digits and Booleans are not numeric. Currency gets its type id
// at run time, so it cannot be a case label and is tested in the default branch.
bool isNumeric(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return true;
    default:
        return isCurrency(v);
    }
}

// Null is false, numbers and money are true unless zero, and text is true only as "true" in any
// case or "1". Whatever remains, dates among it, is false.
bool truthOf(const QVariant &v)
{
    if (valueIsNull(v)) return false;
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    if (isCurrency(v)) return !v.value<Currency>().isZero();
    if (isNumeric(v)) return v.toDouble() != 0;
    if (isText(v)) {
        const QString s = v.toString().trimmed();
        return s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || s == QLatin1String("1");
    }
    return false;
}

namespace {
// A whole number or an amount past what its type holds is the language's
// overflow, told as the formula's error, never a wrapped figure.
[[noreturn]] void overflow()
{
    // Evaluation no longer knows where in the text it is, so the position is given as 0.
    throw ExprError(0, QStringLiteral("Overflow"));
}
} // namespace

// The order of the tests is the rule for mixed operands: text first (for + only), then dates, then
// money, then whole numbers, and doubles for the rest. Division by zero gives null and not an
// error.
QVariant arithmetic(QChar op, const QVariant &a, const QVariant &b)
{
    const char o = char(op.unicode());
    if (o == '+' && (isText(a) || isText(b))) return valueText(a) + valueText(b);
    if (o == '+' || o == '-') {
        if (isDateLike(a) && isNumeric(b)) {
            // Part days are cut off, so adding 1.9 moves the date by one day.
            const qint64 days = qint64(asDouble(b)) * (o == '+' ? 1 : -1);
            // Its date moved and its time kept, as written: a local date
            // moved onto a midnight the zone skipped would be 01:00.
            const QDateTime from = asDateTime(a);
            return platform::WallClock(from.date().addDays(days), from.time());
        }
        // Counts from b to a by calendar days and ignores the times: 10 March minus 7 March is 3,
        // and 00:05 minus 23:55 of the day before is 1.
        if (o == '-' && isDateLike(a) && isDateLike(b)) return qlonglong(asDateTime(b).daysTo(asDateTime(a)));
    }
    const bool money = isCurrency(a) || isCurrency(b);
    if (money) try {
            switch (o) {
            case '+':
                return QVariant::fromValue(asCurrency(a) + asCurrency(b));
            case '-':
                return QVariant::fromValue(asCurrency(a) - asCurrency(b));
            case '*':
                // With money on both sides the second amount serves as a plain factor, so the
                // product is still money.
                if (isCurrency(a) && isCurrency(b))
                    return QVariant::fromValue(a.value<Currency>() * b.value<Currency>().toDouble());
                return QVariant::fromValue(isCurrency(a) ? a.value<Currency>() * asDouble(b)
                                                         : b.value<Currency>() * asDouble(a));
            case '/':
                if (asDouble(b) == 0) return QVariant();
                // Money divided by a plain number stays money; money by money, or a number by
                // money, is a ratio and comes out as a double.
                if (isCurrency(a) && !isCurrency(b))
                    return QVariant::fromValue(a.value<Currency>() / asDouble(b));
                return asDouble(a) / asDouble(b);
            default:
                break;
            }
        } catch (const VbError &) {
            // Money past its range (a sum, a product, a whole number made money).
            overflow();
        }
    // Null joins in as a whole 0, so null + 5 stays the whole number 5 and does not turn into a
    // double.
    const bool ints = (isIntegral(a) || valueIsNull(a)) && (isIntegral(b) || valueIsNull(b));
    qlonglong whole = 0;
    switch (o) {
    case '+':
        if (!ints) return asDouble(a) + asDouble(b);
        // The built-in reports overflow instead of wrapping; plain signed addition past the range
        // would be undefined.
        if (__builtin_add_overflow(a.toLongLong(), b.toLongLong(), &whole)) overflow();
        return whole;
    case '-':
        if (!ints) return asDouble(a) - asDouble(b);
        if (__builtin_sub_overflow(a.toLongLong(), b.toLongLong(), &whole)) overflow();
        return whole;
    case '*':
        if (!ints) return asDouble(a) * asDouble(b);
        if (__builtin_mul_overflow(a.toLongLong(), b.toLongLong(), &whole)) overflow();
        return whole;
    case '/':
        // The quotient is a double even for two whole numbers: 7 / 2 is 3.5.
        return asDouble(b) == 0 ? QVariant() : QVariant(asDouble(a) / asDouble(b));
    default:
        return QVariant();
    }
}

// Returns -1, 0 or 1 for use both in formulas and as a sort order. Nulls are equal to one another
// and come before other values.
int compareValues(const QVariant &a, const QVariant &b)
{
    // Texts and dates, the usual group and sort keys, compare as themselves
    // without the conversions below.
    if (a.typeId() == b.typeId()) {
        if (a.typeId() == QMetaType::QString) {
            const QString &x = *static_cast<const QString *>(a.constData());
            const QString &y = *static_cast<const QString *>(b.constData());
            // A null text or date inside a variant must not be compared here; it goes on to the
            // null rule below.
            if (!x.isNull() && !y.isNull()) {
                const int c = QString::compare(x, y, Qt::CaseSensitive);
                return c < 0 ? -1 : (c > 0 ? 1 : 0);
            }
        } else if (a.typeId() == QMetaType::QDateTime) {
            const QDateTime &x = *static_cast<const QDateTime *>(a.constData());
            const QDateTime &y = *static_cast<const QDateTime *>(b.constData());
            if (!x.isNull() && !y.isNull()) return x < y ? -1 : (x > y ? 1 : 0);
        }
    }
    const bool an = valueIsNull(a), bn = valueIsNull(b);
    if (an || bn) return an == bn ? 0 : (an ? -1 : 1);
    if (isCurrency(a) && isCurrency(b)) {
        // Comparing raw amounts is exact, which a detour through double would not be for large
        // sums.
        const auto x = a.value<Currency>().raw(), y = b.value<Currency>().raw();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (isNumeric(a) && isNumeric(b)) {
        // Whole numbers are kept out of double, which cannot tell 9007199254740993 from
        // 9007199254740992.
        if (isIntegral(a) && isIntegral(b)) {
            const qlonglong x = a.toLongLong(), y = b.toLongLong();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        const double x = asDouble(a), y = asDouble(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (isDateLike(a) && isDateLike(b)) {
        const QDateTime x = asDateTime(a), y = asDateTime(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.typeId() == QMetaType::Bool && b.typeId() == QMetaType::Bool)
        return int(a.toBool()) - int(b.toBool());
    // Types that do not match are compared as text, character by character, where "10" comes
    // before "9".
    const int c = QString::compare(valueText(a), valueText(b), Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// The tree holds its own copies of names and literals, so the text may go once this returns. Text
// that cannot be read throws ExprError with its position.
ExprPtr parseExpression(const QString &text)
{
    Parser p(text);
    return p.parseAll();
}

// Recursion follows the tree downwards. Where both operands are passed straight to arithmetic() or
// compareValues(), C++ leaves open which is worked out first, so the context must not depend on
// the order of its calls.
QVariant evaluate(const Expr &e, const EvalContext &ctx)
{
    switch (e.op) {
    case Op::Literal:
        return e.value;
    case Op::Ref:
        return ctx.reference(e.refKind, e.name);
    case Op::Neg: {
        const QVariant v = evaluate(*e.args[0], ctx);
        // Taking v from a whole 0 keeps money as money and whole numbers whole, and brings the
        // overflow check with it: the lowest whole number cannot be negated and raises Overflow.
        if (isCurrency(v) || isIntegral(v)) return arithmetic(QLatin1Char('-'), qlonglong(0), v);
        return -asDouble(v);
    }
    case Op::Not:
        return !truthOf(evaluate(*e.args[0], ctx));
    // The second operand is skipped when the first settles the answer, here and for Or, and the
    // result is a Boolean whatever the operands were.
    case Op::And:
        return truthOf(evaluate(*e.args[0], ctx)) && truthOf(evaluate(*e.args[1], ctx));
    case Op::Or:
        return truthOf(evaluate(*e.args[0], ctx)) || truthOf(evaluate(*e.args[1], ctx));
    case Op::Add:
        return arithmetic(QLatin1Char('+'), evaluate(*e.args[0], ctx), evaluate(*e.args[1], ctx));
    case Op::Sub:
        return arithmetic(QLatin1Char('-'), evaluate(*e.args[0], ctx), evaluate(*e.args[1], ctx));
    case Op::Mul:
        return arithmetic(QLatin1Char('*'), evaluate(*e.args[0], ctx), evaluate(*e.args[1], ctx));
    case Op::Div:
        return arithmetic(QLatin1Char('/'), evaluate(*e.args[0], ctx), evaluate(*e.args[1], ctx));
    case Op::Concat: {
        const QVariant a = evaluate(*e.args[0], ctx), b = evaluate(*e.args[1], ctx);
        // Uses toText(), where + with a text uses valueText(): 1234.5 & " kg" gives 1,234.50 kg.
        // Null joins as empty text.
        return (isText(a) ? a.toString() : toText(a)) + (isText(b) ? b.toString() : toText(b));
    }
    // The comparisons take the null rule from compareValues(), so null = null is true and null is
    // less than any other value.
    case Op::Eq:
        return compareValues(evaluate(*e.args[0], ctx), evaluate(*e.args[1], ctx)) == 0;
    case Op::Ne:
        return compareValues(evaluate(*e.args[0], ctx), evaluate(*e.args[1], ctx)) != 0;
    case Op::Lt:
        return compareValues(evaluate(*e.args[0], ctx), evaluate(*e.args[1], ctx)) < 0;
    case Op::Gt:
        return compareValues(evaluate(*e.args[0], ctx), evaluate(*e.args[1], ctx)) > 0;
    case Op::Le:
        return compareValues(evaluate(*e.args[0], ctx), evaluate(*e.args[1], ctx)) <= 0;
    case Op::Ge:
        return compareValues(evaluate(*e.args[0], ctx), evaluate(*e.args[1], ctx)) >= 0;
    case Op::Call:
        return callFunction(e, ctx);
    }
    return {};
}

namespace {

// Formulas naming formulas: as deep as the renderer follows them.
constexpr int MaxCellFormulaDepth = 40;

// Like evaluate(), but looks through IIF, ToText and named formulas to find the value before it
// was made text: ToText({x}, 2) yields the number in {x} with a form of 2 decimals. formulas
// counts the named formulas followed so far, which stops two that name each other from recursing
// here without end.
CellValue cellOf(const Expr &e, const EvalContext &ctx, int formulas)
{
    // args[1] is the true branch and args[2] the false one, and the chosen one may itself be a
    // ToText or a formula.
    if (e.op == Op::Call && e.name == QLatin1String("IIF"))
        return cellOf(*e.args[truthOf(evaluate(*e.args[0], ctx)) ? 1 : 2], ctx, formulas);
    if (e.op == Op::Call && e.name == QLatin1String("TOTEXT")) {
        const QVariant a = evaluate(*e.args[0], ctx);
        // Text, Booleans and nulls have no such form; they drop to the last line, where the call
        // is evaluated as usual.
        if (isNumeric(a) || isCurrency(a) || isDateLike(a)) {
            if (e.args.size() == 1) return {a, toTextForm(a, nullptr)};
            const QVariant b = evaluate(*e.args[1], ctx);
            return {a, toTextForm(a, &b)};
        }
    }
    if (e.op == Op::Ref && e.refKind == RefKind::Formula && formulas < MaxCellFormulaDepth) {
        // If the context has no tree for the name, the reference is evaluated like any other at
        // the end.
        if (const Expr *formula = ctx.formula(e.name)) return cellOf(*formula, ctx, formulas + 1);
    }
    return {evaluate(e, ctx), std::nullopt};
}

} // namespace

CellValue evaluateCell(const Expr &expr, const EvalContext &context)
{
    return cellOf(expr, context, 0);
}

// Adds to out without clearing it, parents before operands and from left to right. Repeated names
// stay repeated, both branches of an IIF are included, and a named formula is listed but not
// entered.
void collectReferences(const Expr &e, std::vector<std::pair<RefKind, QString>> &out)
{
    if (e.op == Op::Ref) out.emplace_back(e.refKind, e.name);
    for (const ExprPtr &a : e.args)
        collectReferences(*a, out);
}

// Tries the fixed names first, then the "date:" and "bool:" forms, and last a numeric picture.
// Names are matched in lower case, but patterns and texts are cut from the original.
ValueFormat parseFormat(const QString &text)
{
    ValueFormat f;
    const QString t = text.trimmed();
    if (t.isEmpty()) return f;
    const QString lower = t.toLower();
    if (lower == QLatin1String("currency") || lower == QLatin1String("money") ||
        lower == QLatin1String("number")) {
        f.kind = ValueFormat::Numeric;
        return f;
    }
    if (lower == QLatin1String("date")) {
        f.kind = ValueFormat::DateTime;
        f.datePattern = QStringLiteral("MM/dd/yyyy");
        return f;
    }
    if (lower == QLatin1String("datetime")) {
        f.kind = ValueFormat::DateTime;
        f.datePattern = QStringLiteral("MM/dd/yyyy hh:mm AP");
        return f;
    }
    if (lower == QLatin1String("time")) {
        f.kind = ValueFormat::DateTime;
        f.datePattern = QStringLiteral("hh:mm AP");
        return f;
    }
    if (lower.startsWith(QLatin1String("date:"))) {
        f.kind = ValueFormat::DateTime;
        // Cut from t and not from lower, because case carries meaning in a Qt pattern: MM is the
        // month, mm the minutes.
        f.datePattern = t.mid(5);
        return f;
    }
    if (lower.startsWith(QLatin1String("bool:"))) {
        // Exactly one slash is allowed: "bool:Yes/No" gives Yes and No, while a text with a slash
        // of its own is refused.
        const QStringList parts = t.mid(5).split(QLatin1Char('/'));
        if (parts.size() != 2)
            throw ExprError(0, QStringLiteral("a Boolean format reads bool:<true text>/<false text>"));
        f.kind = ValueFormat::Boolean;
        f.trueText = parts[0];
        f.falseText = parts[1];
        return f;
    }
    // A numeric picture: optional prefix, digits with "," and ".", optional suffix.
    const qsizetype first = t.indexOf(QRegularExpression(QStringLiteral("[#0]")));
    if (first < 0) throw ExprError(0, QStringLiteral("unknown format \"%1\"").arg(t));
    qsizetype last = first;
    // The picture is the unbroken run of these four characters. "$#,##0.00 USD" splits into prefix
    // "$", picture "#,##0.00" and suffix " USD", with grouping on and 2 decimals.
    while (last < t.size() && QStringLiteral("#0,.").contains(t[last]))
        ++last;
    const QString picture = t.mid(first, last - first);
    f.kind = ValueFormat::Numeric;
    f.prefix = t.left(first);
    f.suffix = t.mid(last);
    f.thousands = picture.contains(QLatin1Char(','));
    const qsizetype dot = picture.indexOf(QLatin1Char('.'));
    f.decimals = dot < 0 ? 0 : int(picture.size() - dot - 1);
    // Counts the "#" at the very end of the decimals: "0.0##" has 3 decimals of which 2 are
    // optional, while "0.#0" has none that are.
    if (dot >= 0)
        for (qsizetype i = picture.size() - 1; i > dot && picture[i] == QLatin1Char('#'); --i)
            ++f.optionalDecimals;
    return f;
}

namespace {

// A date written by a pattern of the date alone: the rows of a day (a group
// on the day, a date printed on each line) ask for the same text one after
// another, so the last one is kept. Patterns naming anything of the time, or
// any letter that might, are written each time.
QString dateText(const QDateTime &dt, const QString &pattern)
{
    struct Last {
        QString pattern;
        QDate date;
        QString text;
    };
    // Each thread keeps its own last text, so no lock is needed.
    thread_local Last last;
    // A letter other than d, M and y may stand for part of the time, which the kept date could not
    // tell apart, so such a pattern bypasses the cache.
    const bool dateOnly = std::all_of(pattern.cbegin(), pattern.cend(), [](QChar c) {
        return !c.isLetter() || c == QLatin1Char('d') || c == QLatin1Char('M') || c == QLatin1Char('y');
    });
    if (!dateOnly) return QLocale::c().toString(dt, pattern);
    // A null text means that nothing has been kept yet, as on a thread's first call.
    if (last.date != dt.date() || last.pattern != pattern || last.text.isNull()) {
        last.text = QLocale::c().toString(dt, pattern);
        last.date = dt.date();
        last.pattern = pattern;
    }
    return last.text;
}

} // namespace

namespace {

// A number's text with the optional decimals it does not hold left off
// (trailing zeros among them, and the point when none is left).
QString withoutUnheldDecimals(QString text, const ValueFormat &f)
{
    if (f.optionalDecimals <= 0) return text;
    const qsizetype dot = text.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) return text;
    qsizetype end = text.size();
    // Takes off trailing zeros, at most as many as are optional: with 2 optional, "12.500" becomes
    // "12.5" and "12.000" becomes "12.0". With 3 optional the latter loses all its decimals, and
    // the next step removes the point.
    for (int n = 0; n < f.optionalDecimals && end > dot + 1 && text[end - 1] == QLatin1Char('0'); ++n)
        --end;
    if (end == dot + 1) end = dot;
    text.truncate(end);
    return text;
}

} // namespace

// Null is empty text whatever the format, prefix, suffix and the false text of a Boolean format
// included.
QString formatValue(const QVariant &value, const ValueFormat &f)
{
    if (valueIsNull(value)) return {};
    // Formats once more with optionalDecimals at 0, which keeps this branch from being entered
    // again, and without prefix and suffix, since zeros can be trimmed only where the text ends in
    // them.
    if (f.kind == ValueFormat::Numeric && f.optionalDecimals > 0) {
        ValueFormat held = f;
        held.optionalDecimals = 0;
        held.prefix.clear();
        held.suffix.clear();
        const QString text = formatValue(value, held);
        // The same values that the Numeric case below passes on as plain text get no prefix or
        // suffix here either.
        if (!isCurrency(value) && !isNumeric(value) && !(isText(value) && Currency::parse(value.toString())))
            return text;
        return f.prefix + withoutUnheldDecimals(text, f) + f.suffix;
    }
    switch (f.kind) {
    case ValueFormat::Default:
        if (isCurrency(value) || value.typeId() == QMetaType::Double) return toText(value);
        return valueText(value);
    case ValueFormat::Numeric:
        if (isCurrency(value))
            return f.prefix + currencyText(value.value<Currency>(), f.decimals, f.thousands) + f.suffix;
        if (isNumeric(value))
            return f.prefix + doubleText(asDouble(value), f.decimals, f.thousands) + f.suffix;
        // Text that reads as an amount is formatted like money; other text is shown as it stands.
        if (isText(value)) {
            if (auto c = Currency::parse(value.toString()))
                return f.prefix + currencyText(*c, f.decimals, f.thousands) + f.suffix;
        }
        return valueText(value);
    case ValueFormat::DateTime:
        if (isDateLike(value)) return dateText(asDateTime(value), f.datePattern);
        if (isText(value)) {
            // Dates that arrive as text (mm/dd/yyyy as the system writes them).
            const QDateTime dt =
                platform::ReadWallClock(value.toString().trimmed(), QStringLiteral("M/d/yyyy"));
            // Writes the pattern directly and does not use the text dateText() keeps.
            if (dt.isValid()) return QLocale::c().toString(dt, f.datePattern);
        }
        return valueText(value);
    case ValueFormat::Boolean:
        return truthOf(value) ? f.trueText : f.falseText;
    }
    return valueText(value);
}

// The form a value takes when no format is given: money and doubles with 2 decimals and commas, as
// in 1,234.50, and dates without their time when it is exactly midnight. toTextForm() describes
// the same choices as a ValueFormat.
QString toText(const QVariant &value)
{
    if (valueIsNull(value)) return {};
    if (isCurrency(value)) return currencyText(value.value<Currency>(), 2, true);
    if (value.typeId() == QMetaType::Double) return doubleText(value.toDouble(), 2, true);
    if (isDateLike(value)) {
        const QDateTime dt = asDateTime(value);
        return QLocale::c().toString(dt, dt.time() == QTime(0, 0) ? QStringLiteral("MM/dd/yyyy")
                                                                  : QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
    }
    return valueText(value);
}

} // namespace platform::reporting
