// Format and the conversions run for every cell when a window fills a grid
// or a report line; this measures them on typical values and patterns.

#include "platform/vb/vb.h"

#include <benchmark/benchmark.h>

namespace vb = platform::vb;

// The value has four decimals and the pattern two, so each pass has to round as well as group the
// thousands.
static void FormatMoney(benchmark::State &state)
{
    const QVariant value =
        QVariant::fromValue(platform::Currency::parse(QStringLiteral("1234567.8912")).value());
    const QString pattern = QStringLiteral("#,##0.00");
    for (auto _ : state)
        benchmark::DoNotOptimize(vb::Format(value, pattern));
}
BENCHMARK(FormatMoney);

// An afternoon time makes the AM/PM pattern convert the hour, 14 to 02, and mm after hh has to be
// read as minutes, not as the month.
static void FormatDateTime(benchmark::State &state)
{
    const QVariant value = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
    const QString pattern = QStringLiteral("MM/dd/yyyy hh:mm AM/PM");
    for (auto _ : state)
        benchmark::DoNotOptimize(vb::Format(value, pattern));
}
BENCHMARK(FormatDateTime);

// The value is text, so it has to be read as a number before the pattern can pad 1234.5 to
// 1234.50.
static void FormatNumberText(benchmark::State &state)
{
    const QVariant value = QStringLiteral("1234.5");
    const QString pattern = QStringLiteral("0.00");
    for (auto _ : state)
        benchmark::DoNotOptimize(vb::Format(value, pattern));
}
BENCHMARK(FormatNumberText);

// A one-digit hour with PM needs more than a fixed-width reading of the text.
static void ParseDateText(benchmark::State &state)
{
    const QVariant value = QStringLiteral("12/31/2024 2:05 PM");
    for (auto _ : state)
        benchmark::DoNotOptimize(vb::IsDate(value));
}
BENCHMARK(ParseDateText);

// The thousands comma has to be accepted on the way to a currency value.
static void MoneyFromText(benchmark::State &state)
{
    const QVariant value = QStringLiteral("1,234.56");
    for (auto _ : state)
        benchmark::DoNotOptimize(vb::CCur(value));
}
BENCHMARK(MoneyFromText);

BENCHMARK_MAIN();
