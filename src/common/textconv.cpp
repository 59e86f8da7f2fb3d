/*
 * Converts field texts and database values to switches, whole numbers, doubles and money. The text
 * conversions to numbers share one strict parser, number(), and the value conversions take typed
 * values directly before falling back on text.
 */
#include "common/textconv.h"

#include <cmath>

namespace common {

namespace {
std::optional<double> number(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok || !std::isfinite(d)) return std::nullopt;
    return d;
}
} // namespace

std::optional<bool> TextToBool(const QString &text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
    // "0.0" is off and "-1" is on.
    if (auto d = number(t)) return *d != 0;
    return std::nullopt;
}

std::optional<int> TextToInt(const QString &text)
{
    auto d = number(text);
    // The range is checked before the cast, because converting an out-of-range double to int is
    // undefined. 2.5 gives 2 and 3.5 gives 4.
    if (!d || *d > 2147483647.0 || *d < -2147483648.0) return std::nullopt;
    return static_cast<int>(std::nearbyint(*d)); // default rounding mode: half to even
}

bool IsNumericText(const QString &text)
{
    return number(text).has_value();
}

double TextToDouble(const QString &text)
{
    return number(text).value_or(0);
}

} // namespace common

#include "platform/database/database.h"

namespace common {

platform::Currency ValueToCurrency(const QVariant &value)
{
    if (platform::valueIsNull(value)) return {};
    // A Currency passes through unchanged, with no detour through text or double that could alter
    // it.
    if (value.metaType() == QMetaType::fromType<platform::Currency>())
        return value.value<platform::Currency>();
    if (value.typeId() == QMetaType::Double) return platform::Currency::fromDouble(value.toDouble());
    return platform::Currency::parse(platform::valueText(value)).value_or(platform::Currency{});
}

double ValueToDouble(const QVariant &value)
{
    if (platform::valueIsNull(value)) return 0;
    if (value.metaType() == QMetaType::fromType<platform::Currency>())
        return value.value<platform::Currency>().toDouble();
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::LongLong ||
        value.typeId() == QMetaType::Int)
        return value.toDouble();
    return TextToDouble(platform::valueText(value));
}

} // namespace common
