// Every place that makes a moment of a date and a time of day has its row in
// wall_clock_dates.txt beside this file. A local QDateTime cannot hold a
// time the workstation's zone skipped (the hour its clocks were put forward
// over, at midnight in many zones): Qt makes it no date at all, a date's
// first moment moves to 01:00, and a birth date on such a day was lost. So
// a date and a time of day are made a moment by platform::WallClock, and a
// text read into one by platform::ReadWallClock, which keep the date and
// time written in every zone. The places are found by reading the sources:
// one that makes a local date-time itself (a QDateTime of a date and a time,
// startOfDay, QDateTime::fromString, QLocale::toDateTime) fails here unless
// its row says why it is an instant no zone skips; a place of the wall
// clock without its row, or a row of no place, fails too.

#include "support/source_tree.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QRegularExpression>
#include <QStringList>

// Named, so that a unity batch can hold it beside another check of the
// sources with helpers of the same names.
namespace wall_clock_dates {

// A call of the wall clock.
const QRegularExpression WallClockCall(QStringLiteral("\\b(Read)?WallClock\\s*\\("));
// Qt's own ways to a local date-time of a date and a time of day, but the
// constructor, whose arguments are counted (wallClockOrLocal).
const QRegularExpression
    LocalDateTime(QStringLiteral("\\.(startOfDay|endOfDay)\\s*\\(|\\bQDateTime::fromString\\s*\\(|"
                                 "(\\.|->)toDateTime\\s*\\(\\s*[^)\\s]"));
const QRegularExpression Constructor(QStringLiteral("\\bQDateTime(\\s+\\w+)?\\s*\\("));

// The arguments of the call or the parameters of the declaration whose "("
// is at `open`, as written.
QStringList argumentsAt(const QString &code, qsizetype open)
{
    QStringList found;
    int depth = 0;
    qsizetype from = open + 1;
    for (qsizetype i = open; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == QLatin1Char('(') || c == QLatin1Char('[') || c == QLatin1Char('{')) {
            ++depth;
        } else if (c == QLatin1Char(')') || c == QLatin1Char(']') || c == QLatin1Char('}')) {
            if (--depth > 0) continue;
            const QString last = code.mid(from, i - from).trimmed();
            if (!last.isEmpty() || !found.isEmpty()) found << last;
            return found;
        } else if (depth == 1 && c == QLatin1Char(',')) {
            found << code.mid(from, i - from).trimmed();
            from = i + 1;
        }
    }
    return {};
}

// "wall clock", "local" (a local date-time Qt makes itself) or both, of a
// body; nothing when it makes neither.
QString madeIn(const QString &code)
{
    bool local = LocalDateTime.match(code).hasMatch();
    for (auto it = Constructor.globalMatch(code); !local && it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // A date and a time: two arguments. One is a copy or a date alone
        // (deprecated, and its midnight the same fault); three or more name
        // the zone or the offset.
        const QStringList arguments = argumentsAt(code, m.capturedEnd() - 1);
        // A function's declaration returning one: its parameters' types.
        static const QRegularExpression parameter(
            QStringLiteral("^(const\\s+)?[\\w:<>]+(\\s*[&*]+\\s*|\\s+)\\w+(\\s*=.*)?$"));
        if (!arguments.isEmpty() && parameter.match(arguments.front()).hasMatch()) continue;
        local = arguments.size() == 2 || (arguments.size() == 1 && !m.captured(1).isEmpty());
    }
    const bool wall = WallClockCall.match(code).hasMatch();
    if (wall && local) return QStringLiteral("wall clock and local");
    return wall ? QStringLiteral("wall clock") : local ? QStringLiteral("local") : QString();
}

// "<file> <function>" of every function that makes a moment of a date and a
// time, with what it makes it with.
QMap<QString, QString> placesInSources(QStringList &outside)
{
    QMap<QString, QString> places;
    QStringList files;
    for (const char *folder : {"src", "server", "components", "tools"})
        files << sourcetree::Files(QString::fromLatin1(folder),
                                   {QStringLiteral("*.cpp"), QStringLiteral("*.h")});
    for (const QString &path : files) {
        const QString file = path.mid(sourcetree::Root().size() + 1);
        // The mechanism itself.
        if (file.startsWith(QLatin1String("src/platform/vb/wall_clock."))) continue;
        const QString code = sourcetree::CodeOf(sourcetree::Text(path));
        QString rest = code;
        for (const sourcetree::Function &f : sourcetree::QualifiedFunctionsIn(code)) {
            if (const qsizetype at = rest.indexOf(f.body); at >= 0) rest.remove(at, f.body.size());
            const QString made = madeIn(f.body);
            if (made.isEmpty()) continue;
            QString &both = places[file + QLatin1Char(' ') + f.name];
            both = both.isEmpty() || both == made ? made : QStringLiteral("wall clock and local");
        }
        // Outside every body: a constant's value, named by no function.
        if (!madeIn(rest).isEmpty()) outside << file;
    }
    return places;
}

TEST(WallClockDates, EveryMomentMadeOfADateAndATimeKeepsThemInEveryZone)
{
    QStringList outside;
    const QMap<QString, QString> places = placesInSources(outside);
    EXPECT_TRUE(outside.isEmpty()) << "a date-time made outside any function's body, which no row can name: "
                                      "move it into a function\n"
                                   << outside.join(QLatin1Char('\n')).toStdString();
    ASSERT_GT(places.size(), 30) << "the places were not found in the sources";
    const QMap<QString, sourcetree::InventoryRow> rows =
        sourcetree::InventoryRows(QStringLiteral("tests/structure/wall_clock_dates.txt"));
    QStringList missing;
    for (auto it = places.begin(); it != places.end(); ++it) {
        const std::string place = it.key().toStdString();
        if (!rows.contains(it.key())) {
            missing << it.key() + QStringLiteral(" | ") +
                           (it.value() == QLatin1String("wall clock") ? QStringLiteral("wall clock: ")
                                                                      : QStringLiteral("instant: ")) +
                           QStringLiteral(" | ");
            continue;
        }
        const sourcetree::InventoryRow &row = rows[it.key()];
        const QString kind = row.how.section(QLatin1Char(':'), 0, 0);
        const QString what = row.how.section(QLatin1Char(':'), 1).trimmed();
        EXPECT_FALSE(what.isEmpty()) << place << " says neither what it makes nor why";
        // A local date-time Qt makes itself is only an instant no zone
        // skips (a moment read from the clock, a stamp in UTC): its row
        // says why.
        if (it.value() == QLatin1String("wall clock"))
            EXPECT_EQ(kind, QStringLiteral("wall clock")) << place;
        else
            EXPECT_EQ(kind, QStringLiteral("instant"))
                << place << ": a local date-time made without platform::WallClock";
        if (row.tests != QLatin1String("-")) sourcetree::ExpectNamedTests(it.key(), row.tests, "shows it");
    }
    EXPECT_TRUE(missing.isEmpty()) << "places without their row in tests/structure/wall_clock_dates.txt:\n"
                                   << missing.join(QLatin1Char('\n')).toStdString();
    for (auto it = rows.begin(); it != rows.end(); ++it)
        EXPECT_TRUE(places.contains(it.key())) << "a row of no place: " << it.key().toStdString();
}

// The finder itself, on texts no source holds.
TEST(WallClockDates, TheFinderTellsALocalDateTimeFromTheWallClock)
{
    const struct {
        const char *code;
        const char *made;
    } cases[] = {
        {"return QDateTime(value.toDate(), QTime(0, 0));", "local"},
        {"const QDateTime noon(day, QTime(12, 0));", "local"},
        {"QDateTime start(day);", "local"},
        {"return day.startOfDay();", "local"},
        {"QDateTime::fromString(text, QStringLiteral(\"MM/dd/yyyy\"))", "local"},
        {"QLocale::c().toDateTime(text, format)", "local"},
        {"return platform::WallClock(day);", "wall clock"},
        {"platform::ReadWallClock(text, format)", "wall clock"},
        {"QDateTime(day, QTime(0, 0), Qt::UTC)", ""},
        {"QDateTime(QDate(f(1, 2), 3, 4), QTime(5, 6), QTimeZone::utc())", ""},
        {"QDateTime()", ""},
        {"QDateTime parseStamp(const QString &text, const char *format);", ""},
        {"QDateTime FromSerial(double serial);", ""},
        {"return rs.Value(0).toDateTime();", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(madeIn(QString::fromLatin1(c.code)), QString::fromLatin1(c.made)) << c.code;
}

} // namespace wall_clock_dates
