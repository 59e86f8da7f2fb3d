#pragma once
// Date-times as the server keeps them: civil arithmetic without time zones,
// the text forms SQL Server reads in US English, and the CONVERT styles.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace server::dialect::dates {

struct DateTime {
    int year = 1900, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0, msec = 0;
};

int64_t daysFromCivil(int year, int month, int day);
void civilFromDays(int64_t days, int &year, int &month, int &day);
int daysInMonth(int year, int month);

// Milliseconds from 0001-01-01 (any fixed origin would do: only differences
// and round trips matter).
int64_t toMillis(const DateTime &value);
DateTime fromMillis(int64_t millis);

// Reads any accepted literal form; '' reads as 1900-01-01 as the server does.
// dayFirst reads d/m/y (CONVERT styles 103, 104, 105...) instead of m/d/y.
std::optional<DateTime> parse(std::string_view text, bool dayFirst = false);
// True when the text is exactly the stored form 'YYYY-MM-DD HH:MM:SS.SSS'.
bool isStorageForm(std::string_view text);
std::string storage(const DateTime &value);
// CONVERT(varchar, date, style); nullopt for a style we do not know.
std::optional<std::string> format(const DateTime &value, int style);

// Day 0 of numeric date-times (CAST(0 AS datetime)).
inline constexpr int kBaseYear = 1900;

} // namespace server::dialect::dates
