// Opening report files: the customised copy, missing and malformed files,
// and the expression language.
#include "report_fixture.h"

#include "platform/report/report_expr.h"
#include "platform/vb/vb.h"
#include "support/workstation_zone.h"

using platform::Currency;
using platform::ReportEngine;
using platform::ReportError;

namespace {

// Checks that report files are found and read, and that the report language evaluates and formats
// values. The file tests write small reports into the fixture's temporary folder, open them, and
// look at the title or at the ReportError thrown. The expression tests need no files: a formula is
// parsed, evaluated against a row whose values are fixed in code, and its text compared with the
// one expected. Formulas that cannot be evaluated throw an ExprError, which carries a message but
// is checked for no file or line.
class FormatTest : public ReportFixture {};

TEST_F(FormatTest, CustomisedCopyIsPreferred)
{
    // Only the standard file exists at the first lookup. The customised copy is written
    // afterwards, so the second lookup must look at the folder afresh and not repeat its first
    // answer.
    writeReport("ChargeSlip.rpt", "report \"Standard\"\n");
    EXPECT_EQ(ReportEngine::LocateReport(reportsFolder(), "ChargeSlip.rpt"),
              QDir(reportsFolder()).filePath("ChargeSlip.rpt"));
    writeReport("customised/ChargeSlip.rpt", "report \"Customised\"\n");
    const QString chosen = ReportEngine::LocateReport(reportsFolder(), "ChargeSlip.rpt");
    // Both files have the same name, so the title read from inside the file tells which of the two
    // was chosen.
    EXPECT_EQ(open(chosen)->ReportTitle(), QLatin1String("Customised"));
    // A name found in neither folder gives an empty path and no exception; the error for a missing
    // file comes from opening it, as the next test shows.
    EXPECT_TRUE(ReportEngine::LocateReport(reportsFolder(), "RadioResult.rpt").isEmpty());
}

TEST_F(FormatTest, MissingFileNamesTheFile)
{
    try {
        // The path is built by hand because LocateReport would return an empty one for this name,
        // and the message could then not name the file.
        open(QDir(reportsFolder()).filePath("RadioResult.rpt"));
        FAIL() << "no error";
    } catch (const ReportError &e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("RadioResult.rpt")));
        EXPECT_TRUE(e.message().contains(QLatin1String("does not exist")));
    }
}

TEST_F(FormatTest, MalformedFilesNameLineAndCause)
{
    struct Case {
        const char *name;
        std::string text;
        int line;
        const char *cause;
    };
    // Ten thousand parentheses on each side of a single 1: a valid formula but for its depth, so
    // the only thing to refuse is the nesting.
    const std::string nested = std::string(10000, '(') + "1" + std::string(10000, ')');
    // A sum of 5001 ones without a single parenthesis. A limit on parentheses alone would let it
    // through, so it has a case and a message of its own, "too long".
    std::string chain = "1";
    for (int i = 0; i < 5000; ++i)
        chain += " + 1";
    const Case cases[] = {
        {"unknown keyword", "report \"x\"\n\nsectoin details\n", 3, "unknown keyword \"sectoin\""},
        {"unknown section", "section detials\n", 1, "unknown section kind \"detials\""},
        {"object outside section", "field = {A}\n", 1, "outside a section"},
        {"bad expression", "section details\n  field = {A} +\n", 2, "expression ends too soon"},
        {"unknown function", "section details\n  field = Frob({A})\n", 2, "unknown function \"FROB\""},
        {"unknown parameter", "section details\n  field = {?Nope}\n", 2, "unknown parameter {?Nope}"},
        {"unclosed query", "table t A.dbo.t\nquery\n  SELECT 1\n", 2, "not closed by \"end\""},
        {"query placeholder", "query\n  SELECT 1\n  WHERE a = {?Missing}\nend\n", 3,
         "unknown parameter {?Missing}"},
        {"bad default", "parameter D date default=31/31/2026\n", 1, "is not a date"},
        {"bad number", "section details height=abc\n", 1, "height=abc is not a number"},
        {"group unknown", "section group-header Nope\n", 1, "unknown group \"Nope\""},
        {"unclosed text", "section details\n  text \"abc\n", 2, "not closed"},
        {"unknown subreport", "section details\n  subreport SUB\n", 2, "unknown subreport \"SUB\""},
        {"bad link",
         "begin subreport SUB\nparameter P text\nend subreport\nsection details\n  subreport SUB\n    link Q "
         "= 1\n",
         5, "has no parameter \"Q\""},
        {"bad format", "section details\n  field format=zzz = 1\n", 2, "unknown format"},
        {"unknown attribute", "section details\n  field colour=red = 1\n", 2, "unknown attribute \"colour\""},
        {"misspelt section attribute", "section details hieght=5\n", 1, "unknown attribute \"hieght\""},
        // Sizes no page can hold, and formulas nested past any use, would
        // exhaust memory or the stack when laid out or read.
        {"field beyond any page", "section details\n  field h=1e300 = 1\n", 2,
         "h=1e300 is larger than any page"},
        {"section beyond any page", "section details height=99999999\n", 1,
         "height=99999999 is larger than any page"},
        {"infinite length", "section details\n  box w=inf\n", 2, "w=inf is not a number"},
        {"section taller than its page", "page A5\nsection details height=300\n", 2,
         "height=300 is taller than the page (210 mm)"},
        {"object wider than its page", "page A4 landscape\nsection details\n  text x=400 \"far\"\n", 3,
         "x=400 is wider than the page (297 mm)"},
        {"paper beyond any", "page 5000x5000\n", 1, "larger than any paper"},
        {"font beyond any", "section details\n  field font=Arial,1e9 = 1\n", 2,
         "font size 1e9 is out of range"},
        {"nested formula", "formula Deep = " + nested + "\n", 1, "nests too deeply"},
        {"chained formula", "section details\n  field = " + chain + "\n", 2, "too long"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case overwrites the same file, since writeReport truncates it, so the name expected
        // in the messages stays the same.
        const QString file = writeReport("Bad.rpt", QString::fromStdString(c.text));
        try {
            open(file);
            // ADD_FAILURE, unlike FAIL, does not leave the test, so the remaining cases still run
            // after one that opens without an error.
            ADD_FAILURE() << "no error";
        } catch (const ReportError &e) {
            // The file was opened by its full path, but the error carries the bare name.
            EXPECT_EQ(e.file(), QLatin1String("Bad.rpt"));
            EXPECT_EQ(e.line(), c.line) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.cause))) << e.message().toStdString();
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Bad.rpt, line %1: ").arg(c.line)));
        }
    }
}

// Evaluates expressions over one row of fields.
class OneRow : public platform::reporting::EvalContext {
public:
    // The kind of reference is ignored, so a name has the same value however a formula refers to
    // it. A name not listed gives an invalid QVariant, which is the null that {Missing} stands for
    // in the tests.
    QVariant reference(platform::reporting::RefKind, const QString &name) const override
    {
        if (name == QLatin1String("Amount")) return QVariant::fromValue(*Currency::parse("100.10"));
        if (name == QLatin1String("Fee")) return QVariant::fromValue(*Currency::parse("0.20"));
        // A whole number, not a double, so that {Amount} * {Qty} tests money times an integer.
        if (name == QLatin1String("Qty")) return qlonglong(3);
        if (name == QLatin1String("Name")) return QStringLiteral("  dela cruz ");
        if (name == QLatin1String("When")) return QDateTime(QDate(2026, 2, 3), QTime(0, 0));
        return {};
    }
    // No formula in these tests uses an aggregate, so a null is enough here.
    QVariant aggregate(platform::reporting::AggregateKind, const platform::reporting::Expr &,
                       const QString &) const override
    {
        return {};
    }
};

TEST(ReportExpressions, EvaluateWithExactMoney)
{
    struct Case {
        const char *expr;
        const char *text; // ToText of the result
    };
    // Whole numbers are shown without grouping or decimals, as 2026 * 100 + 2 gives "202602",
    // while a fraction gets both, as in "1,234,567.89". In the Left, Mid and Right case the pieces
    // are AB, CD and F, so the E is rightly absent.
    const Case cases[] = {
        {"{Amount} + {Fee}", "100.30"},
        {"{Amount} * {Qty}", "300.30"},
        {"{Amount} - 100.1", "0.00"},
        {"{Amount} / 4", "25.03"}, // 25.025 kept exactly, shown half away from zero
        {"\"x\" & {Qty} & \"y\"", "x3y"},
        {"\"a\" + \"b\"", "ab"},
        {"UpperCase(Trim({Name}))", "DELA CRUZ"},
        {"IIf({Qty} > 2, \"many\", \"few\")", "many"},
        {"IIf({Amount} = 100.10 And Not ({Qty} <> 3), 1, 0)", "1"},
        {"ToText({Amount}, 0)", "100"},
        {"ToText({When}, \"MMMM d, yyyy\")", "February 3, 2026"},
        {"ToText(1234567.891)", "1,234,567.89"},
        {"Left(\"ABCDEF\", 2) & Mid(\"ABCDEF\", 3, 2) & Right(\"ABCDEF\", 1)", "ABCDF"},
        {"Replace(\"O`NEIL, D`SOUZA\", \"`\", \"'\")", "O'NEIL, D'SOUZA"},
        {"Replace(\"abc\", \"\", \"-\")", "abc"}, // nothing to find: the text as it is
        {"Length(\"abc\") * 2 - 1", "5"},
        {"IsNull({Missing}) Or {Missing} = 1", "True"},
        {"Round(2.345, 2)", "2.35"},
        {"-{Fee}", "-0.20"},
        {"Year({When}) * 100 + Month({When})", "202602"},
    };
    OneRow row;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expr);
        const auto e = platform::reporting::parseExpression(QString::fromUtf8(c.expr));
        EXPECT_EQ(platform::reporting::toText(platform::reporting::evaluate(*e, row)),
                  QString::fromUtf8(c.text));
    }
    const QVariant sum =
        platform::reporting::evaluate(*platform::reporting::parseExpression("{Amount} + {Fee}"), row);
    // An assertion that stops the test, because value<Currency>() on another type would quietly
    // give a default value and the next failure would mislead.
    ASSERT_TRUE(platform::reporting::isCurrency(sum));
    // The raw figure counts ten-thousandths: 100.30 is 1003000. Comparing it shows the sum is
    // exact, which the two decimals of the text could not.
    EXPECT_EQ(sum.value<Currency>().raw(), 1003000);
}

// A count of characters or places out of any integer's range is the whole
// text, none of it, or every place, never a count the conversion made up
// (Left("ABC", 100000000000000000000000000) gave "").
TEST(ReportExpressions, ACountOutOfRangeIsTheWholeTextOrNone)
{
    // The counts are 10 to the 26th, far past a 64-bit integer's 9.2 times 10 to the 18th. A start
    // far before the text counts as its first character, so Mid with length 2 gives "AB". The
    // rounded 2.345 is multiplied by 1000 because the text shows two decimals only: "2,345.00"
    // proves that the third was kept.
    const struct {
        const char *expr, *text;
    } cases[] = {
        {"Left(\"ABC\", 100000000000000000000000000)", "ABC"},
        {"Left(\"ABC\", -100000000000000000000000000)", ""},
        {"Right(\"ABC\", 100000000000000000000000000)", "ABC"},
        {"Right(\"ABC\", -100000000000000000000000000)", ""},
        {"Mid(\"ABC\", 2, 100000000000000000000000000)", "BC"},
        {"Mid(\"ABC\", 100000000000000000000000000, 2)", ""},
        {"Mid(\"ABC\", -100000000000000000000000000, 2)", "AB"},
        {"Mid(\"ABC\", -100000000000000000000000000)", "ABC"},
        {"Round(2.345, 100000000000000000000000000) * 1000", "2,345.00"},
        {"Round(2.345, -100000000000000000000000000)", "0.00"},
        {"Round({Amount}, 100000000000000000000000000)", "100.10"},
    };
    OneRow row;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expr);
        const auto e = platform::reporting::parseExpression(QString::fromUtf8(c.expr));
        EXPECT_EQ(platform::reporting::toText(platform::reporting::evaluate(*e, row)),
                  QString::fromUtf8(c.text));
    }
}

// A report's dates about a day whose midnight the workstation's zone
// skipped (Manila's clocks went from 00:00 to 01:00 on 28 March 1977): a
// date field, one read from the server, and a day added to the day before
// are that day, shown without a time, where the day added showed 01:00.
TEST(ReportExpressions, ADayWhoseMidnightTheZoneSkippedIsShownAsItsDate)
{
    // Declared before the row and in scope to the end of the test, because {Stored} is converted
    // by CDate during evaluation, when the zone must already be Manila's.
    const WorkstationZone manila("Asia/Manila");
    class Days : public OneRow {
    public:
        QVariant reference(platform::reporting::RefKind kind, const QString &name) const override
        {
            // A plain date, the day before the skipped midnight, so that adding 1 lands on the day
            // that has no 00:00.
            if (name == QLatin1String("Born")) return QDate(1977, 3, 27);
            if (name == QLatin1String("Stored")) return platform::vb::CDate(QStringLiteral("03/28/1977"));
            return OneRow::reference(kind, name);
        }
    } row;
    // The skipped day lasts 23 hours, from 01:00 to midnight. Adding 24 hours to its start would
    // give 01:00 on the 29th, so {Stored} + 1 has to step by calendar day to be shown without a
    // time. Differences must come out as the whole number 1.
    const struct {
        const char *expr, *text;
    } cases[] = {
        {"{Born} + 1", "03/28/1977"},   {"{Stored}", "03/28/1977"}, {"{Stored} - 1", "03/27/1977"},
        {"{Stored} + 1", "03/29/1977"}, {"{Stored} - {Born}", "1"}, {"({Born} + 1) - {Born}", "1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expr);
        const auto e = platform::reporting::parseExpression(QString::fromUtf8(c.expr));
        EXPECT_EQ(platform::reporting::toText(platform::reporting::evaluate(*e, row)),
                  QString::fromUtf8(c.text));
    }
}

// Whole numbers and amounts past what their type holds raise the formula's
// "Overflow", never a wrapped figure of the other sign; just inside, the
// figure is exact.
TEST(ReportExpressions, ArithmeticPastItsRangeIsAnOverflow)
{
    // Each exact result lies just or far outside its type. 3037000500 squared is
    // 9223372037000250000, above the 64-bit limit of 9223372036854775807. The negation case first
    // makes the lowest 64-bit value, which is valid, but its positive counterpart does not exist.
    // Amounts, held in ten-thousandths, end at 922337203685477.5807, so 100.10 times 10 to the
    // 13th is too large.
    const char *const overflows[] = {
        "3037000500 * 3037000500",    "9223372036854775807 + 1",
        "-9223372036854775807 - 2",   "-(-9223372036854775807 - 1)",
        "{Amount} + 922337203685478", "{Amount} - 922337203685478 - 922337203685478",
        "{Amount} * 10000000000000",  "{Fee} + 9223372036854775807",
    };
    OneRow row;
    for (const char *text : overflows) {
        SCOPED_TRACE(text);
        const auto e = platform::reporting::parseExpression(QString::fromUtf8(text));
        try {
            const QVariant v = platform::reporting::evaluate(*e, row);
            // The figure that came out is printed, so a failure shows whether it wrapped.
            ADD_FAILURE() << "no overflow: " << platform::reporting::toText(v).toStdString();
        } catch (const platform::reporting::ExprError &err) {
            EXPECT_EQ(err.message(), QLatin1String("Overflow"));
        }
    }
    struct Case {
        const char *expr;
        const char *text;
    };
    // The nearest neighbours that still fit: one less in each factor of the square, the 64-bit
    // maximum itself, and an amount of 922337203685477.10, which is 0.4807 below the largest.
    const Case inside[] = {
        {"3037000499 * 3037000499", "9223372030926249001"},
        {"9223372036854775806 + 1", "9223372036854775807"},
        {"{Amount} + 922337203685377", "922,337,203,685,477.10"},
    };
    for (const Case &c : inside) {
        SCOPED_TRACE(c.expr);
        const auto e = platform::reporting::parseExpression(QString::fromUtf8(c.expr));
        EXPECT_EQ(platform::reporting::toText(platform::reporting::evaluate(*e, row)),
                  QString::fromUtf8(c.text));
    }
}

TEST(ReportExpressions, FormatsValues)
{
    using platform::reporting::formatValue;
    using platform::reporting::parseFormat;
    // Three decimals ending in 5, so the value is a tie at two places: it becomes -1,234.57, away
    // from zero also when negative. With three places in the pattern it is shown unrounded.
    const QVariant money = QVariant::fromValue(*Currency::parse("-1234.565"));
    EXPECT_EQ(formatValue(money, parseFormat("currency")), QLatin1String("-1,234.57"));
    EXPECT_EQ(formatValue(money, parseFormat("P #,##0.000")), QLatin1String("P -1,234.565"));
    EXPECT_EQ(formatValue(money, parseFormat("0")), QLatin1String("-1235"));
    // 0.125 is exact in binary, so this is a true tie: 0.13 shows rounding half up, where half to
    // even would give 0.12.
    EXPECT_EQ(formatValue(QVariant(0.125), parseFormat("0.00")), QLatin1String("0.13"));
    EXPECT_EQ(formatValue(QDateTime(QDate(2026, 12, 1), QTime(14, 5)), parseFormat("datetime")),
              QLatin1String("12/01/2026 02:05 PM"));
    EXPECT_EQ(formatValue(true, parseFormat("bool:Yes/No")), QLatin1String("Yes"));
    // A null gives an empty text, not a zero amount.
    EXPECT_EQ(formatValue(QVariant(), parseFormat("currency")), QString());
}

// Dates written one after another, as the rows of a month ask for them: the
// same day at other times, the same day by another pattern, the next day,
// the same day again with the time in the pattern.
TEST(ReportExpressions, DatesOneAfterAnother)
{
    using platform::reporting::formatValue;
    using platform::reporting::parseFormat;
    struct Case {
        QDateTime when;
        const char *format;
        const char *text;
    };
    // The order matters: each row differs from the one before in one or two respects, so a text
    // kept from the previous call would show up as a wrong answer. The rows at 14:05 and 16:30
    // share day and pattern and differ only in time, and the last has the month and day of the row
    // before but another year. In the quoted 'at' the letters are literal text, not pattern
    // letters.
    const Case cases[] = {
        {QDateTime(QDate(2026, 3, 9), QTime(8, 15)), "date:yyyy-MM-dd", "2026-03-09"},
        {QDateTime(QDate(2026, 3, 9), QTime(23, 59)), "date:yyyy-MM-dd", "2026-03-09"},
        {QDateTime(QDate(2026, 3, 9), QTime(23, 59)), "date:dddd, MMMM d, yyyy", "Monday, March 9, 2026"},
        {QDateTime(QDate(2026, 3, 10), QTime(0, 0)), "date:dddd, MMMM d, yyyy", "Tuesday, March 10, 2026"},
        {QDateTime(QDate(2026, 3, 10), QTime(0, 0)), "date:yyyy-MM-dd", "2026-03-10"},
        {QDateTime(QDate(2026, 3, 10), QTime(14, 5)), "date:yyyy-MM-dd hh:mm", "2026-03-10 14:05"},
        {QDateTime(QDate(2026, 3, 10), QTime(16, 30)), "date:yyyy-MM-dd hh:mm", "2026-03-10 16:30"},
        {QDateTime(QDate(2026, 3, 10), QTime(16, 30)), "date:'at' d", "at 10"},
        {QDateTime(QDate(2026, 3, 10), QTime(16, 30)), "datetime", "03/10/2026 04:30 PM"},
        {QDateTime(QDate(2026, 3, 10), QTime(9, 30)), "datetime", "03/10/2026 09:30 AM"},
        {QDateTime(QDate(2027, 3, 10), QTime(9, 30)), "date:yyyy-MM-dd", "2027-03-10"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(formatValue(c.when, parseFormat(QString::fromUtf8(c.format))), QString::fromUtf8(c.text));
    }
}

} // namespace
