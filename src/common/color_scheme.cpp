#include "common/color_scheme.h"

#include "common/state.h"
#include "platform/forms/forms.h"
#include "platform/settings/settings.h"

#include <QVariant>

#include <algorithm>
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
    // Colours are stored as the decimal text of a signed 32-bit number, so a
    // system colour comes back negative (button face is -2147483633).
    constexpr double wrap = 4294967296.0;
    if (value < 0 && value >= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return static_cast<long>(value + wrap);
    // A number no colour can be leaves the control as it is, as a failed
    // assignment would: the caller's default stands.
    if (!(value >= 0 && value <= static_cast<double>(std::numeric_limits<std::uint32_t>::max())))
        return fallback;
    return static_cast<long>(value);
}

void SaveSchemeColor(const QString &key, long color)
{
    const auto stored = static_cast<std::int32_t>(static_cast<std::uint32_t>(color));
    platform::SaveSetting(QStringLiteral("KestraColor"), QStringLiteral("FormColor"), key,
                          QString::number(stored));
}

std::optional<SchemeColors> ActiveColorScheme()
{
    if (!Prog.SetupColorScheme) return std::nullopt;
    return SchemeColors{SchemeColor(QStringLiteral("BackColor")), SchemeColor(QStringLiteral("BandColor")),
                        SchemeColor(QStringLiteral("OtherColor"))};
}

void PaintBand(platform::Shape &band, long color)
{
    band.SetFillStyle(0);
    band.SetFillColor(color);
    band.SetBorderColor(color);
    band.SetBackColor(color);
}

namespace {

// A window is loaded again on the same controls, so the colours a scheme
// once gave them stay unless put back: each target keeps its design colours
// (as they were before any scheme touched it) for the loads with the scheme
// off.
const char *const DesignColorsProperty = "radSchemeDesignColors";

QVariant designColors(const QObject &target, const QList<qlonglong> &current)
{
    const QVariant kept = target.property(DesignColorsProperty);
    if (kept.isValid()) return kept;
    QVariantList values;
    for (qlonglong v : current)
        values << v;
    return values;
}

QList<qlonglong> keepDesignColors(QObject &target, const QList<qlonglong> &current)
{
    const QVariant kept = designColors(target, current);
    target.setProperty(DesignColorsProperty, kept);
    QList<qlonglong> out;
    for (const QVariant &v : kept.toList())
        out << v.toLongLong();
    return out;
}

} // namespace

std::optional<SchemeColors> ApplyColorScheme(const SchemeTargets &targets)
{
    const std::optional<SchemeColors> scheme = ActiveColorScheme();
    if (targets.window) {
        const auto design = keepDesignColors(*targets.window, {targets.window->BackColor()});
        targets.window->SetBackColor(scheme ? scheme->back : design[0]);
    }
    if (targets.band) {
        platform::Shape &band = *targets.band;
        const auto design =
            keepDesignColors(band, {band.FillStyle, band.FillColor, band.BorderColor, band.BackColor()});
        if (scheme) {
            PaintBand(band, scheme->band);
        } else {
            band.SetFillStyle(static_cast<int>(design[0]));
            band.SetFillColor(design[1]);
            band.SetBorderColor(design[2]);
            band.SetBackColor(design[3]);
        }
    }
    if (targets.title) {
        const auto design = keepDesignColors(*targets.title, {targets.title->ForeColor()});
        targets.title->SetForeColor(scheme ? scheme->other : design[0]);
    }
    return scheme;
}

void DesignTitleBand(platform::Form &window, platform::Shape &band, platform::Label &title,
                     const QString &caption, double height, const TitleStyle &style)
{
    const double width = window.Width();
    band.Move(0, 0, width, height);
    // Opaque, so the band shows its grey behind the title before any scheme.
    band.SetBackStyle(1);
    band.SetBackColor(SchemeBandDefault);
    const double titleHeight = style.fontSize > 12 ? 450 : 375;
    title.Move(120, std::max(0.0, (height - titleHeight) / 2), std::max(0.0, width - 240), titleHeight);
    title.SetCaption(caption);
    title.SetFontBold(style.bold);
    if (style.fontSize > 0) title.SetFontSize(style.fontSize);
    if (!style.fontName.isEmpty()) title.SetFontName(style.fontName);
    if (style.foreColor >= 0) title.SetForeColor(style.foreColor);
}

} // namespace common
