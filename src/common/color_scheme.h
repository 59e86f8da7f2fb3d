#pragma once
// The user's colour scheme as every window reads it: the colour-scheme
// window's keys under KestraColor\FormColor, each the decimal text of a
// colour number; a missing key gives that window's sample colour. And the
// title band most windows carry across their top, in its design grey until
// the scheme colours it.
//
//   common::DesignTitleBand(*this, *Shape2, *Label6, "Registered Outpatients ", 700, {14});
//   ...
//   common::ApplyColorScheme({this, Shape2, Label6}); // at load

#include <QString>

#include <optional>

namespace platform {
class Form;
class Label;
class Shape;
} // namespace platform

namespace common {

inline constexpr long SchemeBackDefault = 0x8000000F; // the desktop's button face
inline constexpr long SchemeBandDefault = 0x808080;
inline constexpr long SchemeOtherDefault = 0x000000;

// "BackColor", "BandColor" or "OtherColor": the stored colour read by its
// leading number (text that is no number gives 0, black), rounded.
long SchemeColor(const QString &key);
// Stores a colour under its key as the decimal text of the signed 32-bit
// number: a system colour such as button face (&H8000000F) as -2147483633.
void SaveSchemeColor(const QString &key, long color);

struct SchemeColors {
    long back = SchemeBackDefault;
    long band = SchemeBandDefault;
    long other = SchemeOtherDefault;
};

// The scheme's three colours when the section's set-up turns the scheme on
// (SetupColorScheme), nothing when it is off.
std::optional<SchemeColors> ActiveColorScheme();

// The usual controls a scheme colours; any of them may be left out.
struct SchemeTargets {
    platform::Form *window = nullptr; // background: BackColor
    platform::Shape *band = nullptr;  // fill and border: BandColor
    platform::Label *title = nullptr; // text: OtherColor
};

// Colours the targets when the scheme is on and gives the colours it used,
// for the window's further controls; nothing when the scheme is off.
std::optional<SchemeColors> ApplyColorScheme(const SchemeTargets &targets);

// Paints a band shape in one colour: fill, border and back.
void PaintBand(platform::Shape &band, long color);

struct TitleStyle {
    TitleStyle(double fontSize = 12, bool bold = true, long foreColor = -1, const QString &fontName = {})
        : fontSize(fontSize), bold(bold), foreColor(foreColor), fontName(fontName)
    {
    }
    double fontSize; // 0: the label's own
    bool bold;
    long foreColor;   // -1: the label's own
    QString fontName; // empty: the label's own
};

// The title band across the top of `window` (its whole width, `height`
// high) in the design grey, with `title` on it showing `caption`.
void DesignTitleBand(platform::Form &window, platform::Shape &band, platform::Label &title,
                     const QString &caption, double height, const TitleStyle &style = {});

} // namespace common
