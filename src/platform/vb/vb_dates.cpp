// Dates and times of the language: reading US English date text, day
// numbers, and the date arithmetic functions.

#include "platform/database/database.h"
#include "platform/services/services.h"
#include "platform/vb/vb.h"
#include "platform/vb/vb_internal.h"
#include "platform/vb/wall_clock.h"

#include <array>
#include <cmath>

namespace platform::vb {

namespace {
// Index 0 is January, so callers add or take 1. The three-letter forms are cut from these names,
// both when reading text and when writing it, so a changed entry changes both directions.
const std::array<const char *, 12> monthNames = {"January",   "February", "March",    "April",
                                                 "May",       "June",     "July",     "August",
                                                 "September", "October",  "November", "December"};
const std::array<const char *, 7> dayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                              "Thursday", "Friday", "Saturday"};
constexpr std::int64_t msPerDay = 86400000;

// Sunday = 1 .. Saturday = 7.
int sundayBased(const QDate &d)
{
    // Qt counts Monday as 1 and Sunday as 7; the remainder turns Sunday's 7 into 0, which gives 1,
    // while Monday gives 2 and Saturday 7.
    return d.dayOfWeek() % 7 + 1;
}

// Turns the "system" choice into Sunday and raises 5 outside 0..7, so the weekday arithmetic in
// the callers can subtract the result without checking it again.
int checkedFirstDay(int firstDayOfWeek)
{
    if (firstDayOfWeek == vbUseSystemDayOfWeek) return vbSunday;
    if (firstDayOfWeek < vbSunday || firstDayOfWeek > vbSaturday) throw VbError(VbError::InvalidCall);
    return firstDayOfWeek;
}

// Expects a word already in lower case, as parseDateText supplies it. Takes the full name, its
// first three letters or "sept"; "janu" is refused. Returns 1..12, and 0 for no match, which the
// caller tests as false.
int monthOfWord(const QString &word)
{
    if (word.size() < 3) return 0;
    for (int i = 0; i < 12; ++i) {
        const QString name = QString::fromLatin1(monthNames[i]).toLower();
        if (name == word || name.left(3) == word || (i == 8 && word == QLatin1String("sept"))) return i + 1;
    }
    return 0;
}

// Day names are accepted so that text such as "Tuesday 12/31/2024" can be read. The parser then
// drops the word: it is not compared with the weekday of the date.
bool isDayWord(const QString &word)
{
    for (const char *name : dayNames) {
        const QString n = QString::fromLatin1(name).toLower();
        if (n == word || (word.size() >= 3 && n.left(3) == word)) return true;
    }
    return false;
}

// Two-digit years fall in 1930..2029: 29 gives 2029, 30 gives 1930. `digits` is the length as
// written, so "0029" stays the year 29 and is later refused as being before 100.
int windowYear(int year, int digits)
{
    return digits <= 2 ? (year < 30 ? 2000 + year : 1900 + year) : year;
}

// `like` supplies the time spec alone; its own date and time are replaced.
QDateTime withDateTime(const QDateTime &like, const QDate &date, const QTime &time)
{
    // A date-time in UTC stays so; any other is the wall clock of its new
    // date and time (a local one moved into a skipped hour would be none).
    if (like.isValid() && like.timeSpec() == Qt::UTC) {
        QDateTime r = like;
        r.setDate(date);
        r.setTime(time);
        return r;
    }
    return platform::WallClock(date, time);
}

// Counts wall-clock milliseconds with no zone offset. Adding 24 hours to this count therefore
// lands on the same clock time the next day, even where daylight saving changes in between.
std::int64_t absoluteMs(const QDateTime &dt)
{
    return dt.date().toJulianDay() * msPerDay + dt.time().msecsSinceStartOfDay();
}

QDateTime fromAbsoluteMs(const QDateTime &like, std::int64_t ms)
{
    std::int64_t days = ms / msPerDay;
    std::int64_t rest = ms % msPerDay;
    // Division in C++ cuts towards zero, but a time of day must not be negative. One millisecond
    // before day 0 gives days 0 and rest -1, corrected here to day -1 and 86399999.
    if (rest < 0) {
        rest += msPerDay;
        --days;
    }
    return withDateTime(like, QDate::fromJulianDay(days),
                        QTime::fromMSecsSinceStartOfDay(static_cast<int>(rest)));
}

// Raises 5 for a computed date outside the years 100..9999, where FromSerial raises 6 for a day
// number outside them. The validity test comes first because an invalid QDate has no usable year.
void checkRange(const QDate &d)
{
    if (!d.isValid() || d.year() < 100 || d.year() > 9999) throw VbError(VbError::InvalidCall);
}

QString intervalOf(const QString &interval)
{
    return interval.trimmed().toLower();
}

// Finds the day week one starts on and counts whole weeks from there. Example with Monday first
// and vbFirstFourDays: 1/1/2021 is a Friday, so week one of 2021 starts on 1/4. The date lies
// before it and is counted from 12/30/2019, the start of week one of 2020: 368 days / 7 = 52, plus
// 1 gives week 53.
int weekOfYear(const QDate &date, int firstDayOfWeek, int firstWeekOfYear)
{
    auto weekOneStart = [&](int year) {
        const QDate jan1(year, 1, 1);
        // The place of January 1 in its week, 1..7. The added 7 keeps the left side of the
        // remainder from going negative when the week starts later than Sunday.
        const int wd = (sundayBased(jan1) - firstDayOfWeek + 7) % 7 + 1;
        const QDate weekStart = jan1.addDays(-(wd - 1));
        switch (firstWeekOfYear) {
        case vbFirstFourDays:
            // With January 1 in place 4, the week still has 8 - 4 = 4 days in the new year, the
            // least that counts; from place 5 on, week one is the next week.
            return wd <= 4 ? weekStart : weekStart.addDays(7);
        case vbFirstFullWeek:
            return wd == 1 ? jan1 : weekStart.addDays(7);
        default:
            return weekStart;
        }
    };
    QDate start = weekOneStart(date.year());
    // Days ahead of week one belong to the last week of the year before. With vbFirstJan1 this
    // does not occur, since week one then starts on or before January 1.
    if (date < start) start = weekOneStart(date.year() - 1);
    return static_cast<int>(start.daysTo(date) / 7) + 1;
}
} // namespace

namespace detail {

bool isDateValue(const QVariant &value)
{
    const int t = value.typeId();
    return !valueIsNull(value) &&
           (t == QMetaType::QDateTime || t == QMetaType::QDate || t == QMetaType::QTime);
}

// For values that passed isDateValue. A bare date becomes its midnight and a bare time is placed
// on the zero day, so the rest of the code handles one type.
QDateTime dateOf(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        return platform::WallClock(value.toDate());
    case QMetaType::QTime:
        return platform::WallClock(zeroDay(), value.toTime());
    default:
        return value.toDateTime();
    }
}

// The common entry for date arguments. Date text is tried before number text: "5" and "1.5" are no
// dates to parseDateText, so they are read as day numbers and give 1/4/1900 and noon on
// 12/31/1899. Booleans raise 13, although they count as numbers elsewhere.
QDateTime toDate(const QVariant &value)
{
    if (IsNull(value)) throw VbError(VbError::InvalidUseOfNull);
    if (isDateValue(value)) return dateOf(value);
    if (value.typeId() == QMetaType::QString) {
        if (auto d = parseDateText(value.toString())) return *d;
        if (auto n = parseNumberText(value.toString())) return FromSerial(n->value);
        throw VbError(VbError::TypeMismatch);
    }
    if (value.typeId() != QMetaType::Bool && isNumberValue(value)) return FromSerial(CDbl(value));
    throw VbError(VbError::TypeMismatch);
}

// Splits the text into numbers, words and separators, takes out time, AM/PM and month name, then
// decides from the count, length and size of the remaining numbers which is year, month and day.
// Unreadable text gives nullopt rather than an error, so callers can go on to try it as a number.
std::optional<QDateTime> parseDateText(const QString &input)
{
    struct Token {
        enum Kind { Number, Word, Separator } kind;
        QString text;
    };
    const QString s = input.trimmed().toLower();
    if (s.isEmpty()) return std::nullopt;
    std::vector<Token> tokens;
    for (int i = 0; i < s.size();) {
        const QChar c = s[i];
        int j = i;
        // isDigit also accepts digits of other scripts. Limiting the code to below 128 sends those
        // to the last branch, which refuses the text.
        if (c.isDigit() && c.unicode() < 128) {
            while (j < s.size() && s[j].isDigit() && s[j].unicode() < 128)
                ++j;
            tokens.push_back({Token::Number, s.mid(i, j - i)});
        } else if (c.isLetter()) {
            // A word ends where the letters end, so "2pm" becomes "2" and "pm" without needing a
            // blank.
            while (j < s.size() && s[j].isLetter())
                ++j;
            tokens.push_back({Token::Word, s.mid(i, j - i)});
        } else if (QStringLiteral("/-.,: \t").contains(c)) {
            j = i + 1;
            // Blanks end a token but leave none behind, so the lookahead below finds the ":" in "2
            // : 05" as well.
            if (c != QLatin1Char(' ') && c != QLatin1Char('\t'))
                tokens.push_back({Token::Separator, QString(c)});
        } else {
            return std::nullopt;
        }
        i = j;
    }

    struct Num {
        int value;
        int digits;
    };
    std::vector<Num> numbers;
    int month = 0;
    bool hasTime = false, pointSeparator = false;
    int hour = 0, minute = 0, second = 0, ampm = 0; // ampm: 1 am, 2 pm
    bool lastWasNumber = false;
    auto sep = [&](size_t k, const char *ch) {
        return k < tokens.size() && tokens[k].kind == Token::Separator && tokens[k].text == QLatin1String(ch);
    };
    auto num = [&](size_t k) { return k < tokens.size() && tokens[k].kind == Token::Number; };
    for (size_t k = 0; k < tokens.size(); ++k) {
        const Token &t = tokens[k];
        // A number followed by a colon starts a time. It must be handled before plain numbers, or
        // the hour would be collected as part of the date.
        if (t.kind == Token::Number && sep(k + 1, ":")) {
            if (hasTime || !num(k + 2) || t.text.size() > 2 || tokens[k + 2].text.size() > 2)
                return std::nullopt;
            hasTime = true;
            hour = t.text.toInt();
            minute = tokens[k + 2].text.toInt();
            k += 2;
            if (sep(k + 1, ":") && num(k + 2)) {
                if (tokens[k + 2].text.size() > 2) return std::nullopt;
                second = tokens[k + 2].text.toInt();
                k += 2;
                // Skipping the fraction here also keeps its point from setting pointSeparator and
                // its digits out of `numbers`.
                if (sep(k + 1, ".") && num(k + 2)) k += 2; // fractions of a second are dropped
            }
            lastWasNumber = false;
            continue;
        }
        if (t.kind == Token::Number) {
            if (t.text.size() > 4) return std::nullopt;
            numbers.push_back({t.text.toInt(), static_cast<int>(t.text.size())});
            lastWasNumber = true;
            continue;
        }
        if (t.kind == Token::Separator) {
            if (t.text == QLatin1String(".")) pointSeparator = true;
            // The colons of a time were consumed above; one that arrives here stands alone, as in
            // "12:30:", and makes the text unreadable.
            if (t.text == QLatin1String(":")) return std::nullopt;
            continue;
        }
        const QString &w = t.text;
        if (w == QLatin1String("am") || w == QLatin1String("pm") || w == QLatin1String("a") ||
            w == QLatin1String("p")) {
            if (ampm) return std::nullopt;
            ampm = w.startsWith(QLatin1Char('a')) ? 1 : 2;
            if (!hasTime) {
                // "2 PM": the number just before is the hour.
                if (!lastWasNumber || numbers.empty() || numbers.back().digits > 2) return std::nullopt;
                hasTime = true;
                // The hour was collected as a date number and must be taken back, so that
                // "12/31/2024 2 PM" leaves three numbers for the date and not four.
                hour = numbers.back().value;
                numbers.pop_back();
            }
        } else if (int m = monthOfWord(w)) {
            if (month) return std::nullopt;
            month = m;
        } else if (!isDayWord(w)) {
            return std::nullopt;
        }
        lastWasNumber = false;
    }

    QDate date;
    // Only a date without its year asks the clock.
    auto thisYear = [] { return ClockNow().date().year(); };
    // With a named month, one number is a day if it can be one: "Dec 31" is this year's, while
    // "Dec 2024" and "Dec 45" give the first of December in 2024 and 1945.
    if (month) {
        if (numbers.size() == 1) {
            const Num n = numbers[0];
            if (n.digits <= 2 && n.value >= 1 && n.value <= 31)
                date = QDate(thisYear(), month, n.value);
            else
                date = QDate(windowYear(n.value, n.digits), month, 1);
        } else if (numbers.size() == 2) {
            Num d = numbers[0], y = numbers[1];
            // The day normally comes first; a number with three or more digits, or above 31, must
            // be the year, so "2024 Dec 31" is turned round.
            if (d.digits >= 3 || d.value > 31) std::swap(d, y);
            date = QDate(windowYear(y.value, y.digits), month, d.value);
        } else {
            return std::nullopt;
        }
    } else if (numbers.empty()) {
        if (!hasTime) return std::nullopt;
        date = zeroDay();
    } else {
        // "1.5" is a decimal number, not January 5. Refusing it here lets toDate read it as a day
        // number; "12.31.2024" has three parts and remains a date.
        if (pointSeparator && numbers.size() < 3) return std::nullopt;
        if (numbers.size() == 2) {
            // Tried in this order: "2024-12" and "12/2024" name a month and give its first day, as
            // does "12/45" for 1945; "31/12" is day first because 31 is no month; what remains is
            // month/day of the current year.
            const Num a = numbers[0], b = numbers[1];
            if (a.digits >= 3)
                date = QDate(a.value, b.value, 1);
            else if (b.digits >= 3 || b.value > 31)
                date = QDate(windowYear(b.value, b.digits), a.value, 1);
            else if (a.value > 12 && b.value <= 12)
                date = QDate(thisYear(), b.value, a.value);
            else
                date = QDate(thisYear(), a.value, b.value);
        } else if (numbers.size() == 3) {
            const Num a = numbers[0], b = numbers[1], c = numbers[2];
            // A first number that is too long or too large for a day or month is the year, as in
            // "2024-12-31".
            if (a.digits >= 3 || a.value > 31) {
                date = QDate(windowYear(a.value, a.digits), b.value, c.value);
            } else {
                int m = a.value, d = b.value;
                // US order is month first, but "31/12/2024" can be read only with the day first.
                // "5/6/2024" stays May 6.
                if (m > 12 && d <= 12) std::swap(m, d);
                date = QDate(windowYear(c.value, c.digits), m, d);
            }
        } else {
            return std::nullopt;
        }
    }
    // QDate does not fail on impossible parts such as 2/30 but becomes invalid, so all the
    // branches above rely on this test.
    if (!date.isValid() || date.year() < 100 || date.year() > 9999) return std::nullopt;
    if (ampm) {
        // With AM/PM the hour may be at most 12: "14:30 PM" is refused. 12 PM stays 12 and 12 AM
        // becomes 0.
        if (hour > 12) return std::nullopt;
        if (ampm == 2 && hour < 12) hour += 12;
        if (ampm == 1 && hour == 12) hour = 0;
    }
    if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
    return platform::WallClock(date, QTime(hour, minute, second));
}

} // namespace detail

using namespace detail;

// Narrower than CDate: "5" is not a date here, though CDate converts it by way of its number.
bool IsDate(const QVariant &value)
{
    if (isDateValue(value)) return true;
    if (value.typeId() == QMetaType::QString) return parseDateText(value.toString()).has_value();
    return false;
}

QDateTime CDate(const QVariant &value)
{
    return toDate(value);
}

bool IsTimeOnly(const QDateTime &dateTime)
{
    return dateTime.date() == zeroDay();
}

// The fraction is added away from zero, so it is always the time of day: 12/29/1899 6:00 PM is day
// -1 with 0.75 and gives -1.75, not -0.25. FromSerial undoes this with the absolute value of the
// fraction.
double ToSerial(const QDateTime &dateTime)
{
    const double days = static_cast<double>(zeroDay().daysTo(dateTime.date()));
    const double fraction = dateTime.time().msecsSinceStartOfDay() / static_cast<double>(msPerDay);
    return days >= 0 ? days + fraction : days - fraction;
}

QDateTime FromSerial(double serial)
{
    // 1/1/100 .. 12/31/9999
    if (!std::isfinite(serial) || serial < -657434.0 || serial >= 2958466.0) throw VbError(VbError::Overflow);
    // Cutting towards zero separates the signed day from the time: -1.75 gives day -1 and 0.75 of
    // a day, 6:00 PM.
    auto days = static_cast<std::int64_t>(std::trunc(serial));
    auto ms =
        static_cast<std::int64_t>(std::llround(std::fabs(serial - static_cast<double>(days)) * msPerDay));
    // Rounding to milliseconds can fill the whole day, as for 1.99999999999. QTime has no 24:00,
    // so the value becomes midnight and the carry goes to the day.
    if (ms >= msPerDay) {
        ms = 0;
        days += serial < 0 ? -1 : 1;
    }
    return platform::WallClock(zeroDay().addDays(days),
                               QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

// Cuts off the milliseconds without rounding, so the result is never ahead of the clock. Timer
// keeps the fraction.
QDateTime Now()
{
    const QDateTime now = ClockNow();
    QDateTime r = now;
    r.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    return r;
}

// Within this namespace the name hides nothing of Qt, but a call to Date() is this function and
// not a QDate.
QDateTime Date()
{
    return platform::WallClock(ClockNow().date());
}

QDateTime Time()
{
    const QTime t = ClockNow().time();
    return platform::WallClock(zeroDay(), QTime(t.hour(), t.minute(), t.second()));
}

double Timer()
{
    return ClockNow().time().msecsSinceStartOfDay() / 1000.0;
}

// Month and year are joined in one count of months, so a month outside 1..12 carries into the
// year: year 2024, month 14 gives 24301 months, which is February 2025. The day is then added to
// the first of that month: 2024, 3, 0 gives 2/29/2024.
QDateTime DateSerial(int year, int month, int day)
{
    if (year >= 0 && year < 100) year = windowYear(year, 2);
    const std::int64_t months = static_cast<std::int64_t>(year) * 12 + (month - 1);
    const std::int64_t y = months >= 0 ? months / 12 : -((-months + 11) / 12);
    const int m = static_cast<int>(months - y * 12) + 1;
    // Tested before the year is narrowed to int for QDate; the days added afterwards can still
    // leave the range, hence the second check.
    if (y < 100 || y > 9999) throw VbError(VbError::InvalidCall);
    const QDate d = QDate(static_cast<int>(y), m, 1).addDays(day - 1);
    checkRange(d);
    return platform::WallClock(d);
}

// Works on total seconds, so parts outside their usual range carry over. Hours beyond a day move
// the date off the zero day: 25, 0, 0 gives 1:00 AM on 12/31/1899, which IsTimeOnly no longer
// accepts.
QDateTime TimeSerial(int hour, int minute, int second)
{
    const std::int64_t total =
        static_cast<std::int64_t>(hour) * 3600 + static_cast<std::int64_t>(minute) * 60 + second;
    std::int64_t days = total / 86400, rest = total % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    return platform::WallClock(zeroDay().addDays(days), QTime(0, 0).addSecs(static_cast<int>(rest)));
}

QDateTime DateValue(const QVariant &value)
{
    return platform::WallClock(toDate(value).date());
}
QDateTime TimeValue(const QVariant &value)
{
    return platform::WallClock(zeroDay(), toDate(value).time());
}
// This and the part functions after it read their argument through toDate, so text and day numbers
// work too: 45657 has the year 2024. Null raises 94, and a time on its own has the year 1899.
int Year(const QVariant &date)
{
    return toDate(date).date().year();
}
int Month(const QVariant &date)
{
    return toDate(date).date().month();
}
int Day(const QVariant &date)
{
    return toDate(date).date().day();
}
int Hour(const QVariant &date)
{
    return toDate(date).time().hour();
}
int Minute(const QVariant &date)
{
    return toDate(date).time().minute();
}
int Second(const QVariant &date)
{
    return toDate(date).time().second();
}

int Weekday(const QVariant &date, int firstDayOfWeek)
{
    const int first = checkedFirstDay(firstDayOfWeek);
    // 12/31/2024 is a Tuesday, 3 counted from Sunday; with Monday as the first day, (3 - 2 + 7) %
    // 7 + 1 gives 2.
    return (sundayBased(toDate(date).date()) - first + 7) % 7 + 1;
}

QString WeekdayName(int weekday, bool abbreviate, int firstDayOfWeek)
{
    const int first = checkedFirstDay(firstDayOfWeek);
    if (weekday < 1 || weekday > 7) throw VbError(VbError::InvalidCall);
    // `weekday` is a place in a week that starts on `first`: place 1 with Monday first gives index
    // (0 + 2 - 1) % 7 = 1, Monday.
    const QString name = QString::fromLatin1(dayNames[(weekday - 1 + first - 1) % 7]);
    return abbreviate ? name.left(3) : name;
}

QString MonthName(int month, bool abbreviate)
{
    if (month < 1 || month > 12) throw VbError(VbError::InvalidCall);
    const QString name = QString::fromLatin1(monthNames[month - 1]);
    return abbreviate ? name.left(3) : name;
}

QDateTime DateAdd(const QString &interval, double number, const QVariant &date)
{
    const QDateTime from = toDate(date);
    // The limit keeps the products below within 64 bits: 1e9 hours are 3.6e15 milliseconds. It
    // also refuses NaN and infinity, which cannot be converted to an integer.
    if (!std::isfinite(number) || std::fabs(number) > 1e9) throw VbError(VbError::InvalidCall);
    // Under the default rounding mode halves go to the even neighbour, so 2.5 adds 2 units and 3.5
    // adds 4.
    const auto n = static_cast<std::int64_t>(std::nearbyint(number));
    const QString i = intervalOf(interval);
    QDateTime result;
    if (i == QLatin1String("yyyy") || i == QLatin1String("q") || i == QLatin1String("m")) {
        const std::int64_t months = n * (i == QLatin1String("yyyy") ? 12 : i == QLatin1String("q") ? 3 : 1);
        // More than 10000 years would leave the supported range from any start, and the bound
        // makes the narrowing to int below lossless.
        if (std::abs(months) > 12 * 10000) throw VbError(VbError::InvalidCall);
        // QDate::addMonths keeps the day, or takes the month's last day.
        result = withDateTime(from, from.date().addMonths(static_cast<int>(months)), from.time());
    } else if (i == QLatin1String("y") || i == QLatin1String("d") || i == QLatin1String("w")) {
        // "w" adds calendar days just like "d"; weekends are not skipped.
        result = withDateTime(from, from.date().addDays(n), from.time());
    } else if (i == QLatin1String("ww")) {
        result = withDateTime(from, from.date().addDays(n * 7), from.time());
    } else if (i == QLatin1String("h") || i == QLatin1String("n") || i == QLatin1String("s")) {
        const std::int64_t unit = i == QLatin1String("h") ? 3600000 : i == QLatin1String("n") ? 60000 : 1000;
        result = fromAbsoluteMs(from, absoluteMs(from) + n * unit);
    } else {
        throw VbError(VbError::InvalidCall);
    }
    // One check for all intervals, since any of them can move the date out of range.
    checkRange(result.date());
    return result;
}

std::int64_t DateDiff(const QString &interval, const QVariant &date1, const QVariant &date2,
                      int firstDayOfWeek, int firstWeekOfYear)
{
    const QDateTime a = toDate(date1), b = toDate(date2);
    const int first = checkedFirstDay(firstDayOfWeek);
    (void)firstWeekOfYear; // week boundaries do not depend on where week one starts
    const QString i = intervalOf(interval);
    const QDate da = a.date(), db = b.date();
    if (i == QLatin1String("yyyy")) return db.year() - da.year();
    if (i == QLatin1String("q"))
        return (db.year() * 4 + (db.month() - 1) / 3) -
               (static_cast<std::int64_t>(da.year()) * 4 + (da.month() - 1) / 3);
    if (i == QLatin1String("m"))
        return (db.year() * 12 + db.month()) - (static_cast<std::int64_t>(da.year()) * 12 + da.month());
    if (i == QLatin1String("y") || i == QLatin1String("d")) return da.daysTo(db);
    // Whole weeks, cut towards zero: 13 days apart gives 1, and -13 gives -1.
    if (i == QLatin1String("w")) return da.daysTo(db) / 7;
    if (i == QLatin1String("ww")) {
        // Both dates move back to the first day of their week, so the distance is a multiple of 7
        // and divides exactly. Saturday to the following Sunday gives 1 with Sunday as the first
        // day.
        const QDate sa = da.addDays(-((sundayBased(da) - first + 7) % 7));
        const QDate sb = db.addDays(-((sundayBased(db) - first + 7) % 7));
        return sa.daysTo(sb) / 7;
    }
    // Hours, minutes and seconds are numbered from one common origin and subtracted. Parts below
    // the unit are dropped before the subtraction, so 1:59 to 2:00 counts as one hour.
    const std::int64_t ja = da.toJulianDay(), jb = db.toJulianDay();
    const QTime ta = a.time(), tb = b.time();
    if (i == QLatin1String("h")) return (jb * 24 + tb.hour()) - (ja * 24 + ta.hour());
    if (i == QLatin1String("n"))
        return (jb * 1440 + tb.hour() * 60 + tb.minute()) - (ja * 1440 + ta.hour() * 60 + ta.minute());
    if (i == QLatin1String("s"))
        return (jb * 86400 + tb.msecsSinceStartOfDay() / 1000) -
               (ja * 86400 + ta.msecsSinceStartOfDay() / 1000);
    throw VbError(VbError::InvalidCall);
}

int DatePart(const QString &interval, const QVariant &date, int firstDayOfWeek, int firstWeekOfYear)
{
    const QDateTime dt = toDate(date);
    const int first = checkedFirstDay(firstDayOfWeek);
    const QString i = intervalOf(interval);
    const QDate d = dt.date();
    if (i == QLatin1String("yyyy")) return d.year();
    if (i == QLatin1String("q")) return (d.month() - 1) / 3 + 1;
    if (i == QLatin1String("m")) return d.month();
    // "y" is the day of the year here, unlike in DateAdd and DateDiff, where it means the same as
    // "d".
    if (i == QLatin1String("y")) return d.dayOfYear();
    if (i == QLatin1String("d")) return d.day();
    if (i == QLatin1String("w")) return (sundayBased(d) - first + 7) % 7 + 1;
    if (i == QLatin1String("ww"))
        return weekOfYear(d, first, firstWeekOfYear == 0 ? vbFirstJan1 : firstWeekOfYear);
    if (i == QLatin1String("h")) return dt.time().hour();
    if (i == QLatin1String("n")) return dt.time().minute();
    if (i == QLatin1String("s")) return dt.time().second();
    throw VbError(VbError::InvalidCall);
}

} // namespace platform::vb
