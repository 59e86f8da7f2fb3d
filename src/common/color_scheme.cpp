#include "common/color_scheme.h"

#include "platform/settings/settings.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace common {

long SchemeColor(const QString &key)
{
    long fallback = SchemeOtherDefault;
    if (key == QLatin1String("BackColor"))
        fallback = SchemeBackDefault;
    else if (key == QLatin1String("BandColor"))
        fallback = SchemeBandDefault;
    const double value = std::round(platform::GetSettingNumber(QStringLiteral("KestraColor"),
                                                               QStringLiteral("FormColor"), key, fallback));
    // A number no colour can be leaves the control as it is, as a failed
    // assignment would: the caller's default stands.
    if (!(value >= 0 && value <= static_cast<double>(std::numeric_limits<std::uint32_t>::max())))
        return fallback;
    return static_cast<long>(value);
}

} // namespace common
