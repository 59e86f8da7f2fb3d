/*
 * Converts dates and times between DateTime fields, counts of days or milliseconds from
 * 1970-01-01, and text. Reading tries the fixed storage form first; other texts are walked with a
 * Cursor that takes the date, after which parseTime must use up the rest. Writing goes through
 * storage for the fixed form or format for a numbered style. Arithmetic is meant to run on the
 * counts: toMillis and fromMillis rest on daysFromCivil and civilFromDays, which undo each other.
 * Nothing here knows about time zones, and the only shared data are constant tables, so calls need
 * no particular order.
 */
#include "server/dialect/dates.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <utility>

namespace server::dialect::dates {

// Counts in years that begin in March, which puts the leap day last and leaves the other months at
// fixed offsets. January and February therefore belong to the year before. For 1970-01-01 this
// gives era 4 and day 135080 within it, and 4 * 146097 + 135080 - 719468 is 0.
int64_t daysFromCivil(int y, int m, int d)
{
    y -= m <= 2;
    // Subtracting 399 makes the truncating division round down for negative years: -1 lands in era
    // -1, and yoe stays within 0 to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // March counts as month 0 here, and (153 * month + 2) / 5 gives the days before it: 31 for
    // April, 61 for May.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(int64_t z, int &year, int &month, int &day)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. The last term matters on the final day of an
    // era: for 146096 it gives 145999 / 365 = 399, where 146000 would give year 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = int(doy - (153 * mp + 2) / 5 + 1);
    // Months 10 and 11 of the March-based year are January and February. They belong to the next
    // calendar year, so the line below adds 1 and needs month to be set already.
    month = int(mp < 10 ? mp + 3 : mp - 9);
    year = int(yoe + era * 400 + (month <= 2));
}

// The month must be 1 to 12, because it indexes the table unchecked. Century years are leap only
// when divisible by 400: 2000 has a February 29, 1900 has not.
int daysInMonth(int year, int month)
{
    static constexpr std::array<int, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) return 29;
    return days[std::size_t(month - 1)];
}

int64_t toMillis(const DateTime &v)
{
    const int64_t days = daysFromCivil(v.year, v.month, v.day);
    return days * 86400000LL + ((v.hour * 60LL + v.minute) * 60LL + v.second) * 1000LL + v.msec;
}

DateTime fromMillis(int64_t millis)
{
    int64_t days = millis / 86400000LL;
    int64_t rest = millis % 86400000LL;
    // Before 1970 the remainder is negative, so a day is borrowed to keep the time of day
    // positive: -1 becomes day -1 with 86399999 ms, that is 1969-12-31 23:59:59.999.
    if (rest < 0) {
        rest += 86400000LL;
        --days;
    }
    DateTime v;
    civilFromDays(days, v.year, v.month, v.day);
    v.msec = int(rest % 1000);
    rest /= 1000;
    v.second = int(rest % 60);
    rest /= 60;
    v.minute = int(rest % 60);
    v.hour = int(rest / 60);
    return v;
}

namespace {

constexpr std::array<const char *, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Lower case, because monthName lowers the input before comparing.
constexpr std::array<const char *, 12> kLongMonths{"january",   "february", "march",    "april",
                                                   "may",       "june",     "july",     "august",
                                                   "september", "october",  "november", "december"};

// Views the text without owning it, so the text must outlive the cursor. peek gives '\0' at the
// end, which lets callers test for a separator without checking the end first.
struct Cursor {
    std::string_view s;
    std::size_t i = 0;
    bool end() const { return i >= s.size(); }
    char peek() const { return end() ? '\0' : s[i]; }
    void blanks()
    {
        while (!end() && (s[i] == ' ' || s[i] == '\t'))
            ++i;
    }
    // Up to maxDigits digits; -1 when none.
    int number(int maxDigits, int *count = nullptr)
    {
        // Digits beyond the cap stay unread for the next step. The cap also keeps n within int, as
        // callers ask for at most 8 digits.
        int n = 0, c = 0;
        while (!end() && c < maxDigits && std::isdigit(static_cast<unsigned char>(s[i]))) {
            n = n * 10 + (s[i] - '0');
            ++i;
            ++c;
        }
        if (count) *count = c;
        return c ? n : -1;
    }
    bool take(char ch)
    {
        if (peek() != ch) return false;
        ++i;
        return true;
    }
};

// The month is tested before daysInMonth uses it as an index. The -1 that Cursor::number returns
// for a missing field fails here as well.
bool validDate(int y, int m, int d)
{
    return y >= 1 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= daysInMonth(y, m);
}

// Goes by the number of digits written, not the value: "49" is 2049 and "50" is 1950, but "0026"
// stays year 26.
int fullYear(int y, int digits)
{
    if (digits <= 2) return y < 50 ? 2000 + y : 1900 + y;
    return y;
}

// Reads a month name (three letters or the whole name); 0 when there is none.
int monthName(Cursor &c)
{
    std::size_t start = c.i;
    while (!c.end() && std::isalpha(static_cast<unsigned char>(c.peek())))
        ++c.i;
    std::string word(c.s.substr(start, c.i - start));
    for (auto &ch : word)
        ch = char(std::tolower(static_cast<unsigned char>(ch)));
    if (word.size() >= 3) {
        for (int m = 0; m < 12; ++m) {
            const std::string_view full = kLongMonths[std::size_t(m)];
            // Any beginning of at least three letters matches, so "sept" is September. A longer
            // word such as "mayor" is not May, since the whole word must agree.
            if (full.substr(0, word.size()) == word) return m + 1;
        }
    }
    // Puts the word back, so that the caller can read it as something else, such as the "PM" of
    // "2PM".
    c.i = start;
    return 0;
}

// Optional time part after a date (or alone): h[:mm[:ss[(.|:)fff]]] [AM|PM],
// also "2PM". Returns false on anything unreadable.
bool parseTime(Cursor &c, DateTime &v)
{
    c.blanks();
    // A date without a time is fine and leaves the time fields as they were.
    if (c.end()) return true;
    int h = c.number(2);
    if (h < 0) return false;
    int mi = 0, s = 0, ms = 0;
    if (c.take(':')) {
        mi = c.number(2);
        if (mi < 0) return false;
        if (c.take(':')) {
            s = c.number(2);
            if (s < 0) return false;
            if (c.peek() == '.' || c.peek() == ':') {
                const bool colon = c.peek() == ':';
                ++c.i;
                int digits = 0;
                std::size_t start = c.i;
                while (!c.end() && std::isdigit(static_cast<unsigned char>(c.peek())))
                    ++c.i;
                digits = int(c.i - start);
                // A colon must be followed by digits, while a dot may stand alone, as in
                // "10:00:00.".
                if (digits == 0 && colon) return false;
                // Fractions round to milliseconds (".99" is 990 ms).
                double frac = 0, scale = 0.1;
                for (std::size_t k = start; k < c.i; ++k, scale /= 10)
                    frac += (c.s[k] - '0') * scale;
                ms = int(frac * 1000 + 0.5);
                // A fraction such as .9996 rounds to 1000, which is held at 999 rather than
                // carried into the seconds.
                if (ms >= 1000) ms = 999;
            }
        }
    }
    c.blanks();
    if (!c.end()) {
        char a = char(std::toupper(static_cast<unsigned char>(c.peek())));
        if (a == 'A' || a == 'P') {
            ++c.i;
            if (char(std::toupper(static_cast<unsigned char>(c.peek()))) != 'M') return false;
            ++c.i;
            // With AM or PM the hour must be 1 to 12. Then 12AM becomes 0, 12PM stays 12 and 2PM
            // becomes 14.
            if (h < 1 || h > 12) return false;
            if (a == 'A' && h == 12) h = 0;
            if (a == 'P' && h != 12) h += 12;
        }
    }
    c.blanks();
    if (!c.end()) {
        // A trailing zone designator of ISO texts ("Z") is accepted and ignored.
        if (!(c.peek() == 'Z' || c.peek() == 'z') || c.i + 1 != c.s.size()) return false;
        ++c.i;
    }
    if (h > 23 || mi > 59 || s > 59) return false;
    // v is written only after every check has passed, so a failed parse leaves it untouched.
    v.hour = h;
    v.minute = mi;
    v.second = s;
    v.msec = ms;
    return true;
}

} // namespace

// Checks the shape only, not the ranges: month 99 passes here and is refused in parse. The length
// test comes first so that the loop can index t freely.
bool isStorageForm(std::string_view t)
{
    if (t.size() != 23) return false;
    static constexpr char shape[] = "dddd-dd-dd dd:dd:dd.ddd";
    for (std::size_t i = 0; i < 23; ++i) {
        if (shape[i] == 'd') {
            if (t[i] < '0' || t[i] > '9') return false;
        } else if (t[i] != shape[i]) {
            return false;
        }
    }
    return true;
}

// Returns nothing unless the whole text is understood. dayFirst affects only the form with a one
// or two digit number first and separators: "1/2/2026" is January 2, or February 1 when it is set.
std::optional<DateTime> parse(std::string_view text, bool dayFirst)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    // These defaults are the result for blank text and supply the date when the text holds a time
    // alone.
    DateTime v;
    if (text.empty()) return v;
    if (isStorageForm(text)) {
        auto num = [&](std::size_t at, std::size_t n) {
            int r = 0;
            for (std::size_t k = 0; k < n; ++k)
                r = r * 10 + (text[at + k] - '0');
            return r;
        };
        v = {num(0, 4), num(5, 2), num(8, 2), num(11, 2), num(14, 2), num(17, 2), num(20, 3)};
        // This path returns without going through parseTime, so the time ranges are checked here
        // too.
        if (!validDate(v.year, v.month, v.day) || v.hour > 23 || v.minute > 59 || v.second > 59)
            return std::nullopt;
        return v;
    }
    Cursor c{text};
    int digits = 0;
    if (std::isdigit(static_cast<unsigned char>(c.peek()))) {
        const std::size_t start = c.i;
        // Reads up to 8 digits because their count picks the layout: eight are a compact date,
        // four a leading year, one or two a month, a day or an hour.
        const int first = c.number(8, &digits);
        const char sep = c.peek();
        if (digits == 8 && (c.end() || sep == ' ' || sep == 'T')) {
            // yyyymmdd
            v.year = first / 10000;
            // 20261201 / 100 is 202612, and its last two digits are the month, 12.
            v.month = first / 100 % 100;
            v.day = first % 100;
            if (sep == 'T') ++c.i;
        } else if (digits == 4 && (sep == '-' || sep == '/' || sep == '.')) {
            // yyyy-mm-dd, yyyy/mm/dd, yyyy.mm.dd
            ++c.i;
            v.year = first;
            v.month = c.number(2);
            // The second separator must equal the first, so "2026-12/01" is refused.
            if (!c.take(sep)) return std::nullopt;
            v.day = c.number(2);
            if (c.peek() == 'T') ++c.i;
        } else if (digits <= 2 && (sep == '/' || sep == '-' || sep == '.')) {
            // m/d/yyyy (US English: month first), m-d-yy, m.d.yyyy
            ++c.i;
            v.month = first;
            v.day = c.number(2);
            if (!c.take(sep)) return std::nullopt;
            int yd = 0;
            const int y = c.number(4, &yd);
            if (y < 0 || yd == 3) return std::nullopt;
            v.year = fullYear(y, yd);
            // Swapped before validDate runs, so "13/2/2026" fails with the month first but is
            // February 13 with the day first.
            if (dayFirst) std::swap(v.month, v.day);
        } else if (digits <= 2 && sep == ':') {
            // A time alone: on day 0.
            c.i = start;
            if (!parseTime(c, v)) return std::nullopt;
            return v;
        } else if (digits <= 2 && (sep == ' ' || std::isalpha(static_cast<unsigned char>(sep)))) {
            // "1 Dec 2026", or a bare hour "2PM"
            c.blanks();
            const int m = monthName(c);
            if (m == 0) {
                // No month follows, so the number was an hour. The cursor goes back to it for
                // parseTime, and validDate is skipped because no date was read.
                c.i = start;
                if (!parseTime(c, v)) return std::nullopt;
                return v;
            }
            v.day = first;
            v.month = m;
            c.blanks();
            c.take(',');
            c.blanks();
            int yd = 0;
            const int y = c.number(4, &yd);
            if (y < 0) return std::nullopt;
            v.year = fullYear(y, yd);
        } else {
            return std::nullopt;
        }
    } else {
        // "Dec  1 2026  2:05PM" (style 100), "December 1, 2026"
        const int m = monthName(c);
        if (m == 0) return std::nullopt;
        c.blanks();
        v.month = m;
        v.day = c.number(2);
        c.take(',');
        c.blanks();
        int yd = 0;
        const int y = c.number(4, &yd);
        // Must come before fullYear, which would turn the -1 of a missing year into 1999.
        if (y < 0) return std::nullopt;
        v.year = fullYear(y, yd);
    }
    // Also catches a month or day that number() could not read, since those -1 values are not
    // tested above.
    if (!validDate(v.year, v.month, v.day)) return std::nullopt;
    if (!parseTime(c, v)) return std::nullopt;
    return v;
}

// Fixed width with zero padding makes 23 characters for years 1 to 9999. That is the shape
// isStorageForm accepts, and it sorts as text in time order.
std::string storage(const DateTime &v)
{
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", v.year, v.month, v.day, v.hour,
                  v.minute, v.second, v.msec);
    return buf;
}

// An unlisted style gives an empty result. Styles 1 to 7 and 10 to 12 print a two-digit year, and
// those 100 higher print the same layout with four digits.
std::optional<std::string> format(const DateTime &v, int style)
{
    char buf[64];
    // Runs for every style, so the month must be 1 to 12 even where no month name is printed.
    const char *mon = kMonths[std::size_t(v.month - 1)];
    // Midnight and noon both show as 12, and 13 shows as 1; ampm tells the halves of the day
    // apart.
    const int h12 = v.hour % 12 == 0 ? 12 : v.hour % 12;
    const char *ampm = v.hour < 12 ? "AM" : "PM";
    const int yy = v.year % 100;
    switch (style) {
    case 0:
    case 100:
        // %2d pads the day and hour with a blank, not a zero. parse skips such blanks, so it can
        // read this text back.
        std::snprintf(buf, sizeof buf, "%s %2d %04d %2d:%02d%s", mon, v.day, v.year, h12, v.minute, ampm);
        break;
    case 1:
        std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", v.month, v.day, yy);
        break;
    case 101:
        std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", v.month, v.day, v.year);
        break;
    case 2:
        std::snprintf(buf, sizeof buf, "%02d.%02d.%02d", yy, v.month, v.day);
        break;
    case 102:
        std::snprintf(buf, sizeof buf, "%04d.%02d.%02d", v.year, v.month, v.day);
        break;
    case 3:
        std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", v.day, v.month, yy);
        break;
    case 103:
        std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", v.day, v.month, v.year);
        break;
    case 4:
        std::snprintf(buf, sizeof buf, "%02d.%02d.%02d", v.day, v.month, yy);
        break;
    case 104:
        std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", v.day, v.month, v.year);
        break;
    case 5:
        std::snprintf(buf, sizeof buf, "%02d-%02d-%02d", v.day, v.month, yy);
        break;
    case 105:
        std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", v.day, v.month, v.year);
        break;
    case 6:
        std::snprintf(buf, sizeof buf, "%02d %s %02d", v.day, mon, yy);
        break;
    case 106:
        std::snprintf(buf, sizeof buf, "%02d %s %04d", v.day, mon, v.year);
        break;
    case 7:
        std::snprintf(buf, sizeof buf, "%s %02d, %02d", mon, v.day, yy);
        break;
    case 107:
        std::snprintf(buf, sizeof buf, "%s %02d, %04d", mon, v.day, v.year);
        break;
    case 8:
    case 108:
    case 24:
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", v.hour, v.minute, v.second);
        break;
    case 9:
    case 109:
        std::snprintf(buf, sizeof buf, "%s %2d %04d %2d:%02d:%02d:%03d%s", mon, v.day, v.year, h12, v.minute,
                      v.second, v.msec, ampm);
        break;
    case 10:
        std::snprintf(buf, sizeof buf, "%02d-%02d-%02d", v.month, v.day, yy);
        break;
    case 110:
        std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", v.month, v.day, v.year);
        break;
    case 11:
        std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", yy, v.month, v.day);
        break;
    case 111:
        std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", v.year, v.month, v.day);
        break;
    case 12:
        std::snprintf(buf, sizeof buf, "%02d%02d%02d", yy, v.month, v.day);
        break;
    case 112:
        std::snprintf(buf, sizeof buf, "%04d%02d%02d", v.year, v.month, v.day);
        break;
    case 13:
    case 113:
        std::snprintf(buf, sizeof buf, "%02d %s %04d %02d:%02d:%02d:%03d", v.day, mon, v.year, v.hour,
                      v.minute, v.second, v.msec);
        break;
    case 14:
    case 114:
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d:%03d", v.hour, v.minute, v.second, v.msec);
        break;
    case 20:
    case 120:
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", v.year, v.month, v.day, v.hour,
                      v.minute, v.second);
        break;
    case 21:
    case 121:
    case 25:
        // These styles have the same layout as the storage form.
        return storage(v);
    case 23:
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", v.year, v.month, v.day);
        break;
    case 126:
    case 127:
        // The T stands where parse expects one after the day, so this form can be read back.
        // Milliseconds are printed even when they are zero.
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", v.year, v.month, v.day, v.hour,
                      v.minute, v.second, v.msec);
        break;
    default:
        return std::nullopt;
    }
    return std::string(buf);
}

} // namespace server::dialect::dates
