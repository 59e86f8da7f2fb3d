// GETDATE, DATEDIFF, DATEADD, DATEPART and the server's clock.
#include "server/dialect/dialect.h"
#include "server/dialect/sqlhelpers.h"

#include <QDateTime>

#include <cctype>
#include <mutex>
#include <shared_mutex>

namespace server::dialect {

namespace {

// Guards clockFunction: setClock takes it exclusively and the two readers take it shared. The
// readers hold it while the clock function runs, so that function must not call setClock.
std::shared_mutex clockMutex;
std::function<QDateTime()> clockFunction;

} // namespace

// An empty function brings back the workstation's clock, because now() tests clockFunction before
// calling it.
void setClock(std::function<QDateTime()> clock)
{
    std::unique_lock lock(clockMutex);
    clockFunction = std::move(clock);
}

// The embedded server's clock is the workstation's, in its zone: a moment
// a test fixed in another is read as the workstation's local time.
QDateTime now()
{
    std::shared_lock lock(clockMutex);
    return clockFunction ? clockFunction().toLocalTime() : QDateTime::currentDateTime();
}

// Unlike now(), this hands back the set clock's moment in its own zone, without toLocalTime. The
// empty result tells the caller that the real clock is in use.
std::optional<QDateTime> setClockNow()
{
    std::shared_lock lock(clockMutex);
    if (!clockFunction) return std::nullopt;
    return clockFunction();
}

namespace detail {

namespace {

// Unknown marks a name that partOf does not recognize. The SQL functions taking a part name turn
// it into an error before their switch, so the Unknown cases there do nothing.
enum class Part {
    Year,
    Quarter,
    Month,
    DayOfYear,
    Day,
    Week,
    Weekday,
    Hour,
    Minute,
    Second,
    Millisecond,
    Unknown
};

// Compares a lowered copy as a whole, with no trimming. Note the short forms: "m" and "mm" are
// months while minutes are "mi" or "n", and "y" is the day of the year, not the year.
Part partOf(std::string_view name)
{
    std::string n(name);
    for (auto &c : n)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (n == "year" || n == "yy" || n == "yyyy") return Part::Year;
    if (n == "quarter" || n == "qq" || n == "q") return Part::Quarter;
    if (n == "month" || n == "mm" || n == "m") return Part::Month;
    if (n == "dayofyear" || n == "dy" || n == "y") return Part::DayOfYear;
    if (n == "day" || n == "dd" || n == "d") return Part::Day;
    if (n == "week" || n == "wk" || n == "ww") return Part::Week;
    if (n == "weekday" || n == "dw" || n == "w") return Part::Weekday;
    if (n == "hour" || n == "hh") return Part::Hour;
    if (n == "minute" || n == "mi" || n == "n") return Part::Minute;
    if (n == "second" || n == "ss" || n == "s") return Part::Second;
    if (n == "millisecond" || n == "ms") return Part::Millisecond;
    return Part::Unknown;
}

// Rounds down, where C++ division rounds toward zero: for -1 and 7, q is 0 with a remainder, the
// signs differ, and the result is -1. Dates before 1970 have negative counts, and plain division
// would merge the units on both sides of zero.
int64_t floorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Days from 1970-01-01, negative before it. The time of day plays no part.
int64_t dayNumber(const dates::DateTime &d)
{
    return dates::daysFromCivil(d.year, d.month, d.day);
}

// 1 for Sunday .. 7 for Saturday (the US English first day of the week).
int weekday(const dates::DateTime &d)
{
    // Day 0 was a Thursday, so adding 4 puts Sunday at 0, and day 0 gives 5. The second modulo
    // keeps the result positive for days before 1970.
    return int(((dayNumber(d) + 4) % 7 + 7) % 7) + 1;
}

// Quotes the name as the caller wrote it, not the lowered copy. Its size is passed along because a
// string_view need not end in a zero.
QString invalidPart(std::string_view name, const char *function)
{
    return QStringLiteral("'%1' is not a recognized %2 option.")
        .arg(QString::fromUtf8(name.data(), qsizetype(name.size())), QLatin1String(function));
}

void getDate(sqlite3_context *ctx, int, sqlite3_value **)
{
    const QDateTime t = dialect::now();
    dates::DateTime d{t.date().year(),   t.date().month(),  t.date().day(), t.time().hour(),
                      t.time().minute(), t.time().second(), t.time().msec()};
    resultText(ctx, dates::storage(d));
}

// DATEDIFF counts the boundaries crossed between the two dates, not whole
// elapsed units: DATEDIFF(year, '12/31/2026', '1/1/2027') is 1.
void dateDiff(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const std::string_view partName = textOf(argv[0]);
    const Part part = partOf(partName);
    if (part == Part::Unknown) return resultError(ctx, invalidPart(partName, "datediff"));
    bool bad = false;
    const auto a = dateOf(argv[1], &bad);
    const auto b = dateOf(argv[2], &bad);
    // Tested before the empty results, so that a failed conversion is reported as an error and
    // does not pass for NULL.
    if (bad) return resultError(ctx, dateConversionFailed());
    if (!a || !b) return sqlite3_result_null(ctx);
    int64_t r = 0;
    switch (part) {
    case Part::Year:
        r = b->year - a->year;
        break;
    case Part::Quarter:
        // Quarters are numbered on through the years: December 2026 is 2026 * 4 + 3 = 8107 and
        // January 2027 is 8108, so the difference is 1.
        r = (b->year * 4 + (b->month - 1) / 3) - (a->year * 4 + (a->month - 1) / 3);
        break;
    case Part::Month:
        r = (b->year * 12 + b->month) - (a->year * 12 + a->month);
        break;
    case Part::DayOfYear:
    case Part::Day:
    case Part::Weekday:
        r = dayNumber(*b) - dayNumber(*a);
        break;
    case Part::Week:
        // With 4 added, multiples of 7 fall on Sundays, so this counts the Sundays reached:
        // Saturday to the next day is 1, Sunday to the Saturday after it is 0.
        r = floorDiv(dayNumber(*b) + 4, 7) - floorDiv(dayNumber(*a) + 4, 7);
        break;
    case Part::Hour:
        // Each side is floored to its unit before subtracting, so 10:59 to 11:01 is 1 hour, and
        // 10:01 to 10:59 is 0. Minutes and seconds work the same way.
        r = floorDiv(dates::toMillis(*b), 3600000) - floorDiv(dates::toMillis(*a), 3600000);
        break;
    case Part::Minute:
        r = floorDiv(dates::toMillis(*b), 60000) - floorDiv(dates::toMillis(*a), 60000);
        break;
    case Part::Second:
        r = floorDiv(dates::toMillis(*b), 1000) - floorDiv(dates::toMillis(*a), 1000);
        break;
    case Part::Millisecond:
        r = dates::toMillis(*b) - dates::toMillis(*a);
        break;
    case Part::Unknown:
        break;
    }
    sqlite3_result_int64(ctx, r);
}

void dateAdd(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const std::string_view partName = textOf(argv[0]);
    const Part part = partOf(partName);
    if (part == Part::Unknown) return resultError(ctx, invalidPart(partName, "dateadd"));
    // A NULL count ends the call before the date is converted, so the result is NULL even when the
    // date text is unreadable.
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    bool bad = false;
    auto d = dateOf(argv[2], &bad);
    if (bad) return resultError(ctx, dateConversionFailed());
    if (!d) return sqlite3_result_null(ctx);
    int64_t n;
    if (sqlite3_value_type(argv[1]) == SQLITE_TEXT) {
        const auto v = textToInteger(textOf(argv[1]));
        if (!v) return resultError(ctx, conversionFailed(textOf(argv[1]), "int"));
        n = *v;
    } else {
        n = int64_t(sqlite3_value_double(argv[1])); // the server truncates a fractional count
    }
    // Changes d in place, counting months from year 0 with January as 0. January 31, 2026 plus 1
    // gives 24313, which is year 2026 and month 2, and the day is cut from 31 to 28. The time of
    // day stays.
    auto addMonths = [&](int64_t months) {
        int64_t total = int64_t(d->year) * 12 + (d->month - 1) + months;
        d->year = int(floorDiv(total, 12));
        d->month = int(total - int64_t(d->year) * 12) + 1;
        d->day = std::min(d->day, dates::daysInMonth(d->year, d->month));
    };
    // Stays 0 for year, quarter and month, which have already changed d. The other parts have a
    // fixed length and are added as milliseconds below.
    int64_t millis = 0;
    switch (part) {
    case Part::Year:
        addMonths(n * 12);
        break;
    case Part::Quarter:
        addMonths(n * 3);
        break;
    case Part::Month:
        addMonths(n);
        break;
    case Part::DayOfYear:
    case Part::Day:
    case Part::Weekday:
        millis = n * 86400000LL;
        break;
    case Part::Week:
        millis = n * 7 * 86400000LL;
        break;
    case Part::Hour:
        millis = n * 3600000LL;
        break;
    case Part::Minute:
        millis = n * 60000LL;
        break;
    case Part::Second:
        millis = n * 1000LL;
        break;
    case Part::Millisecond:
        millis = n;
        break;
    case Part::Unknown:
        break;
    }
    // Checks the month arithmetic before d goes into toMillis; the second check covers the
    // millisecond path. The range is the one dates::parse accepts, so the stored text can be read
    // back.
    if (d->year < 1 || d->year > 9999)
        return resultError(ctx, QStringLiteral("Adding a value to a 'datetime' column caused an overflow."));
    const dates::DateTime r = millis ? dates::fromMillis(dates::toMillis(*d) + millis) : *d;
    if (r.year < 1 || r.year > 9999)
        return resultError(ctx, QStringLiteral("Adding a value to a 'datetime' column caused an overflow."));
    resultText(ctx, dates::storage(r));
}

// Shared by DATEPART, YEAR, MONTH and DAY. Callers pass a known part, since Unknown would yield 0.
void datePartOf(sqlite3_context *ctx, Part part, sqlite3_value *value)
{
    bool bad = false;
    const auto d = dateOf(value, &bad);
    if (bad) return resultError(ctx, dateConversionFailed());
    if (!d) return sqlite3_result_null(ctx);
    const int dayOfYear = int(dayNumber(*d) - dates::daysFromCivil(d->year, 1, 1)) + 1;
    int r = 0;
    switch (part) {
    case Part::Year:
        r = d->year;
        break;
    case Part::Quarter:
        r = (d->month - 1) / 3 + 1;
        break;
    case Part::Month:
        r = d->month;
        break;
    case Part::DayOfYear:
        r = dayOfYear;
        break;
    case Part::Day:
        r = d->day;
        break;
    case Part::Week: {
        const dates::DateTime jan1{d->year, 1, 1};
        // Week 1 holds January 1 and may be short; a new week starts each Sunday. In 2026 January
        // 1 is a Thursday (5), so January 3 gives 6 / 7 + 1 = 1 and January 4 gives 7 / 7 + 1 = 2.
        r = (dayOfYear - 1 + weekday(jan1) - 1) / 7 + 1;
        break;
    }
    case Part::Weekday:
        r = weekday(*d);
        break;
    case Part::Hour:
        r = d->hour;
        break;
    case Part::Minute:
        r = d->minute;
        break;
    case Part::Second:
        r = d->second;
        break;
    case Part::Millisecond:
        r = d->msec;
        break;
    case Part::Unknown:
        break;
    }
    sqlite3_result_int(ctx, r);
}

// The part name is checked first, so an unknown part is an error even when the date is NULL.
void datePart(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const std::string_view partName = textOf(argv[0]);
    const Part part = partOf(partName);
    if (part == Part::Unknown) return resultError(ctx, invalidPart(partName, "datepart"));
    datePartOf(ctx, part, argv[1]);
}

void yearOf(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    datePartOf(ctx, Part::Year, argv[0]);
}
void monthOf(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    datePartOf(ctx, Part::Month, argv[0]);
}
void dayOf(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    datePartOf(ctx, Part::Day, argv[0]);
}

} // namespace

// SQLite keeps functions per connection, so each connection needs this call. SQLite also enforces
// the argument counts given here, which is why the callbacks read argv without checking its
// length.
void registerDateFunctions(sqlite3 *db)
{
    const int det = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    // GETDATE is one value throughout a statement, as on the server: SQLite
    // then reads the clock once per run of the statement, not at every row.
    sqlite3_create_function(db, "getdate", 0, det, nullptr, getDate, nullptr, nullptr);
    sqlite3_create_function(db, "datediff", 3, det, nullptr, dateDiff, nullptr, nullptr);
    sqlite3_create_function(db, "dateadd", 3, det, nullptr, dateAdd, nullptr, nullptr);
    sqlite3_create_function(db, "datepart", 2, det, nullptr, datePart, nullptr, nullptr);
    sqlite3_create_function(db, "year", 1, det, nullptr, yearOf, nullptr, nullptr);
    sqlite3_create_function(db, "month", 1, det, nullptr, monthOf, nullptr, nullptr);
    sqlite3_create_function(db, "day", 1, det, nullptr, dayOf, nullptr, nullptr);
}

} // namespace detail
} // namespace server::dialect
