// The servers read and write T-SQL's numbers with a point on every
// workstation, whatever its locale: no code of server/ reads or writes a
// number through the C library's locale (which the program's start takes
// from the environment: a decimal comma under de_DE or fr_FR). The sources
// are read, never a list kept by hand:
// - a call that follows the locale fails: strtod and its kin, atof, sscanf,
//   stod and stof, a printf-family format with a floating conversion
//   ("%.15g", "%.*f"), a stream, a QLocale other than QLocale::c();
// - each function that reads or writes a number's text itself (from_chars,
//   to_chars, snprintf, std::to_string) is listed below with the test that
//   shows it under a decimal comma, or why no locale reaches it; one the
//   table does not list, and a row whose function is gone, each fail.
#include "support/source_tree.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace locale_numbers_inventory {

struct Row {
    const char *where; // "<file>::<function>"
    const char *verdict;
};

const Row Inventory[] = {
    {"server/dialect/conversions.cpp::textToReal",
     "DecimalComma.TheServerReadsAndWritesNumbersAsUnderTheCLocale"},
    {"server/dialect/conversions.cpp::realDigits",
     "DecimalComma.TheServerReadsAndWritesNumbersAsUnderTheCLocale"},
    {"server/dialect/conversions.cpp::realFixed",
     "DecimalComma.TheServerReadsAndWritesNumbersAsUnderTheCLocale"},
    {"server/dialect/conversions.cpp::realText",
     "DecimalComma.TheServerReadsAndWritesNumbersAsUnderTheCLocale"},
    {"server/dialect/conversions.cpp::toText", "no locale: std::to_string of a whole number"},
    {"server/engine/whole_file_check.cpp::CheckedFileLayer", "no locale: std::to_string of a whole number"},
    {"server/dialect/dates.cpp::format", "no locale: the whole numbers of a date, each written with %d"},
    {"server/dialect/dates.cpp::storage", "no locale: the whole numbers of a date, each written with %d"},
    {"server/dialect/money.cpp::scaledOfReal",
     "DecimalComma.TheServerReadsAndWritesNumbersAsUnderTheCLocale"},
    {"server/dialect/money.cpp::resultDecimal",
     "DecimalComma.TheServerReadsAndWritesNumbersAsUnderTheCLocale"},
};

// A call that reads or writes a number by the locale.
const QRegularExpression &followsLocale()
{
    static const QRegularExpression re(QStringLiteral(
        "\\b(?:std::)?(?:strto[df]|strtold|atof|sscanf|fscanf|scanf|sto[df]|stold)\\s*\\(|"
        "\\bstd::(?:[io]?stringstream|ostream|istream|locale)\\b|\\bQLocale\\s*(?:\\(|::system)"));
    return re;
}

// A printf-family call whose format writes a floating number.
const QRegularExpression &floatingFormat()
{
    static const QRegularExpression re(
        QStringLiteral("\\b(?:s|sn|f|v|vs|vsn)?printf\\s*\\([^;]*?\"[^\"]*%[-+ "
                       "#0]*(?:\\d+|\\*)?(?:\\.(?:\\d+|\\*))?[lLhq]*[fFeEgGaA]"));
    return re;
}

// A function that writes or reads a number's text itself.
const QRegularExpression &ownConversion()
{
    static const QRegularExpression re(
        QStringLiteral("\\bstd::(?:from_chars|to_chars|to_string)\\s*\\(|\\b(?:s|sn)printf\\s*\\("));
    return re;
}

TEST(LocaleNumbersInventory, NoNumberOfTheServersFollowsTheLocale)
{
    QStringList followers;
    QSet<QString> found;
    for (const sourcetree::PlacedFunction &f : sourcetree::FunctionsIn(
             {QStringLiteral("server")}, {QStringLiteral("*.cpp"), QStringLiteral("*.h")})) {
        if (followsLocale().match(f.body).hasMatch() || floatingFormat().match(f.body).hasMatch())
            followers << f.where;
        if (ownConversion().match(f.body).hasMatch()) found.insert(f.where);
    }
    EXPECT_TRUE(followers.isEmpty()) << "read or written by the locale:\n"
                                     << followers.join(QLatin1Char('\n')).toStdString();
    const QSet<QString> tests = sourcetree::TestNames();
    QSet<QString> listed;
    for (const Row &row : Inventory) {
        const QString where = QLatin1String(row.where);
        listed.insert(where);
        EXPECT_TRUE(found.contains(where)) << "listed, but writes no number's text: " << row.where;
        const QString verdict = QLatin1String(row.verdict);
        if (!verdict.startsWith(QLatin1String("no locale"))) {
            EXPECT_TRUE(tests.contains(verdict)) << row.where << ": no test " << row.verdict;
        }
    }
    for (const QString &where : found)
        EXPECT_TRUE(listed.contains(where)) << "not in the inventory: " << where.toStdString();
}

// The scan sees each kind of call it looks for.
TEST(LocaleNumbersInventory, TheScanSeesEachKindOfCall)
{
    for (const char *body :
         {"double v = std::strtod(s, &end);", "x = atof(t);", "std::stod(text)",
          "std::snprintf(buf, sizeof buf, \"%.15g\", v);", "snprintf(b, n, \"%.*f\", d, v);",
          "sprintf(b, \"%8.2lf\", v);", "std::ostringstream out;", "QLocale().toDouble(t)"}) {
        SCOPED_TRACE(body);
        const QString text = QString::fromLatin1(body);
        EXPECT_TRUE(followsLocale().match(text).hasMatch() || floatingFormat().match(text).hasMatch());
    }
    for (const char *body : {"std::snprintf(buf, sizeof buf, \"%02d/%02d\", m, d);", "QLocale::c().toDate(t)",
                             "std::from_chars(a, b, v);"}) {
        SCOPED_TRACE(body);
        const QString text = QString::fromLatin1(body);
        EXPECT_FALSE(followsLocale().match(text).hasMatch() || floatingFormat().match(text).hasMatch());
    }
}

} // namespace locale_numbers_inventory
