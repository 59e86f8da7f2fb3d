#pragma once
// The language conversions the windows were written against, done once.
//
// The workstation runs US English: short date M/d/yyyy, long time
// h:mm:ss AM/PM, "." decimal point and "," digit grouping. Values travel as
// QVariants of the kinds the database layer hands out (null, bool,
// qlonglong/int, double, platform::Currency, QString, QDateTime, QDate,
// QTime). A date is a QDateTime; a time on its own is a QDateTime on the
// zero day 12/30/1899, as the language stores it.
//
// Failures raise platform::VbError with the language's error number, so that
// code ported from an error trap can still tell them apart.

#include "platform/vb/currency.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <optional>
#include <stdexcept>

namespace platform {

class VbError : public std::runtime_error {
public:
    enum : int { InvalidCall = 5, Overflow = 6, TypeMismatch = 13, InvalidUseOfNull = 94 };
    explicit VbError(int number, const QString &description = {});
    int Number() const { return number_; }
    const QString &Description() const { return description_; }

private:
    int number_;
    QString description_;
};

namespace vb {

enum : int {
    vbUseSystemDayOfWeek = 0,
    vbSunday = 1,
    vbMonday,
    vbTuesday,
    vbWednesday,
    vbThursday,
    vbFriday,
    vbSaturday
};
enum : int { vbFirstJan1 = 1, vbFirstFourDays, vbFirstFullWeek };
enum class Compare { Binary, Text };

// --- Kinds of values ---------------------------------------------------
bool IsNull(const QVariant &value);
// True for numbers, booleans and text that reads as a number in US English
// (" 1,234.50 ", "$12", "(5)", "1e3", "&HFF"); false for Null, dates and
// empty text.
bool IsNumeric(const QVariant &value);
// True for dates and for text the language reads as a date or time:
// "12/31/2024", "12-31-24", "2024-12-31", "Dec 31, 2024", "31 December 2024",
// "12/31/2024 2:05 PM", "14:30". Numbers are not dates here.
bool IsDate(const QVariant &value);

// --- Numbers -----------------------------------------------------------
// The leading number of the text: blanks anywhere are skipped, "&H"/"&O"
// prefixes read hexadecimal/octal, reading stops at the first character
// that cannot continue a number ("1,234" gives 1). No number gives 0.
double Val(const QString &text);
// Conversions. Null raises 94; text that is not a number 13; out of range 6.
double CDbl(const QVariant &value);
Currency CCur(const QVariant &value);
inline Currency CCur(Currency value)
{
    return value;
}
// Halves go to the even neighbour: 2.5 -> 2, 3.5 -> 4, -2.5 -> -2.
int CInt(const QVariant &value);          // -32768 .. 32767
std::int32_t CLng(const QVariant &value); // 32-bit
float CSng(const QVariant &value);        // single precision, nearest
bool CBool(const QVariant &value);
QString CStr(const QVariant &value); // Null raises 94
QDateTime CDate(const QVariant &value);

double Fix(double number);                     // towards zero
double Int(double number);                     // towards minus infinity
double Round(double number, int decimals = 0); // halves to even
double Abs(double number);
int Sgn(double number);
QString Hex(std::int64_t number); // negatives as 32-bit two's complement
QString Oct(std::int64_t number);

// --- Text --------------------------------------------------------------
// Trim and friends remove blanks only (not tabs or line ends).
QString Trim(const QString &text);
QString LTrim(const QString &text);
QString RTrim(const QString &text);
QString Left(const QString &text, int length);
QString Right(const QString &text, int length);
QString Mid(const QString &text, int start, int length = -1); // start counts from 1
int Len(const QString &text);
QString UCase(const QString &text);
QString LCase(const QString &text);
// 1-based position of `find` in `text` from `start`, 0 when absent.
int InStr(const QString &text, const QString &find, Compare compare = Compare::Binary);
int InStr(int start, const QString &text, const QString &find, Compare compare = Compare::Binary);
int InStrRev(const QString &text, const QString &find, int start = -1, Compare compare = Compare::Binary);
// As the language does: the result starts at `start` (the part before it is
// dropped); count -1 replaces all.
QString Replace(const QString &text, const QString &find, const QString &with, int start = 1, int count = -1,
                Compare compare = Compare::Binary);
QString Space(int count);
QString String(int count, QChar character);
QString String(int count, const QString &character); // first character; empty raises 5
QString StrReverse(const QString &text);
QString Chr(int code);        // Windows-1252 codes
int Asc(const QString &text); // empty text raises 5
QStringList Split(const QString &text, const QString &delimiter = QStringLiteral(" "), int limit = -1,
                  Compare compare = Compare::Binary);
QString Join(const QStringList &parts, const QString &delimiter = QStringLiteral(" "));
int StrComp(const QString &a, const QString &b, Compare compare = Compare::Binary);

// --- Dates and times -----------------------------------------------------
// The workstation clock (platform::SetClock in services.h replaces it).
QDateTime Now();
QDateTime Date(); // today at midnight
QDateTime Time(); // the time of day on the zero day
double Timer();   // seconds since midnight, with fractions

QDateTime DateSerial(int year, int month, int day); // months and days roll over
QDateTime TimeSerial(int hour, int minute, int second);
QDateTime DateValue(const QVariant &value); // the date part, midnight
QDateTime TimeValue(const QVariant &value); // the time part on the zero day
int Year(const QVariant &date);
int Month(const QVariant &date);
int Day(const QVariant &date);
int Hour(const QVariant &date);
int Minute(const QVariant &date);
int Second(const QVariant &date);
int Weekday(const QVariant &date, int firstDayOfWeek = vbSunday); // 1 = first day
QString WeekdayName(int weekday, bool abbreviate = false, int firstDayOfWeek = vbSunday);
QString MonthName(int month, bool abbreviate = false);

// Intervals: "yyyy" years, "q" quarters, "m" months, "y" and "d" days,
// "w" weekdays (whole weeks in DateDiff), "ww" weeks, "h" hours,
// "n" minutes, "s" seconds. Unknown intervals raise 5.
QDateTime DateAdd(const QString &interval, double number, const QVariant &date);
// Counts the boundaries crossed between the two dates (from 23:59 to 00:01
// is one day, from Dec 31 to Jan 1 one year); negative when date2 is earlier.
std::int64_t DateDiff(const QString &interval, const QVariant &date1, const QVariant &date2,
                      int firstDayOfWeek = vbSunday, int firstWeekOfYear = vbFirstJan1);
int DatePart(const QString &interval, const QVariant &date, int firstDayOfWeek = vbSunday,
             int firstWeekOfYear = vbFirstJan1);

// The language's day number: days since 12/30/1899, time as the fraction.
double ToSerial(const QDateTime &dateTime);
QDateTime FromSerial(double serial); // out of the years 100..9999 raises 6
bool IsTimeOnly(const QDateTime &dateTime);

// --- Format ------------------------------------------------------------
// Format(value, pattern) with the language's patterns:
//  - named: "General Date", "Long Date", "Medium Date", "Short Date",
//    "Long Time", "Medium Time", "Short Time", "General Number", "Currency",
//    "Fixed", "Standard", "Percent", "Scientific", "Yes/No", "True/False",
//    "On/Off";
//  - dates: d dd ddd dddd ddddd dddddd, m mm mmm mmmm (m/mm after an hour or
//    before seconds are minutes), n nn, h hh, s ss, yy yyyy, y, q, w, ww,
//    c, ttttt, AM/PM am/pm A/P a/p AMPM, "/" and ":" separators;
//  - numbers: 0 # . , % E+ E- with up to three sections
//    (positive;negative;zero), halves rounded away from zero;
//  - text: @ & < > ! (a second section for empty text).
// Null gives "". Text that reads as a number or a date is formatted as one;
// other text meets a number or date pattern unchanged. A number beyond the
// years 100..9999 through a date pattern raises 6, as in the language.
QString Format(const QVariant &value, const QString &pattern = {});
inline QString Format(Currency value, const QString &pattern = {})
{
    return Format(QVariant::fromValue(value), pattern);
}
// The regional-format shorthands (US English: grouping on, a leading zero,
// a minus sign for negatives, money in parentheses). digits -1 means two.
// Null gives ""; text that is not a number raises 13.
enum class Tristate { UseDefault = -2, True = -1, False = 0 };
QString FormatNumber(const QVariant &value, int digits = -1, Tristate leadingDigit = Tristate::UseDefault,
                     Tristate parensForNegative = Tristate::UseDefault,
                     Tristate groupDigits = Tristate::UseDefault);
QString FormatCurrency(const QVariant &value, int digits = -1, Tristate leadingDigit = Tristate::UseDefault,
                       Tristate parensForNegative = Tristate::UseDefault,
                       Tristate groupDigits = Tristate::UseDefault);
QString FormatPercent(const QVariant &value, int digits = -1, Tristate leadingDigit = Tristate::UseDefault,
                      Tristate parensForNegative = Tristate::UseDefault,
                      Tristate groupDigits = Tristate::UseDefault);
enum : int { vbGeneralDate = 0, vbLongDate, vbShortDate, vbLongTime, vbShortTime };
QString FormatDateTime(const QVariant &value, int namedFormat = vbGeneralDate);

// The workstation's general forms: "12/31/2024", "2:05:09 PM",
// "12/31/2024 2:05:09 PM".
QString GeneralDate(const QDateTime &dateTime);

} // namespace vb
} // namespace platform
