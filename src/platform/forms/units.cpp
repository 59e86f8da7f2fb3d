/*
 * Converts lengths between twips and pixels, and colours between Long numbers and QColor. ToQColor
 * splits on IsSystemColor: a system number goes through systemColor to the application's palette
 * of the moment, another is taken apart byte by byte. FromQColor goes back by way of RGB, so a
 * system colour returns as the plain colour it resolved to.
 */
#include "platform/forms/units.h"

#include <QApplication>
#include <QPalette>

#include <cmath>

namespace platform {

int TwipsToPixels(double twips)
{
    // Rounds to the nearest pixel: 1000 twips are 66.67 and give 67, which PixelsToTwips turns
    // back into 1005, so a length may not come back exactly.
    return static_cast<int>(std::lround(twips / TwipsPerPixel));
}

double PixelsToTwips(int pixels)
{
    return static_cast<double>(pixels) * TwipsPerPixel;
}

bool IsSystemColor(long vbColor)
{
    // Only the top byte of the low 32 bits is compared, so a Long that was sign-extended, such as
    // -2147483633 for &H8000000F, counts as a system colour too.
    return (static_cast<unsigned long>(vbColor) & 0xFF000000UL) == 0x80000000UL;
}

namespace {

QColor systemColor(int index)
{
    const QPalette pal = QApplication::palette();
    switch (index) {
    case 0:
        return pal.color(QPalette::Button); // scroll bars
    case 1:
        return QColor(0, 0x80, 0x80); // desktop
    case 2:
        return pal.color(QPalette::Active, QPalette::Highlight);
    case 3:
        return pal.color(QPalette::Inactive, QPalette::Mid);
    case 4:
        return pal.color(QPalette::Window); // menu bar
    case 5:
        return pal.color(QPalette::Base); // window background
    case 6:
        return pal.color(QPalette::Shadow); // window frame
    case 7:
        return pal.color(QPalette::WindowText); // menu text
    case 8:
        return pal.color(QPalette::Text); // window text
    case 9:
        return pal.color(QPalette::HighlightedText); // title bar text
    case 10:
    case 11:
        return pal.color(QPalette::Window); // borders
    case 12:
        return pal.color(QPalette::Dark); // application workspace
    case 13:
        return pal.color(QPalette::Highlight);
    case 14:
        return pal.color(QPalette::HighlightedText);
    case 15:
        return pal.color(QPalette::Button); // button face
    case 16:
        return pal.color(QPalette::Dark); // button shadow
    case 17:
        return pal.color(QPalette::Disabled, QPalette::Text);
    case 18:
        return pal.color(QPalette::ButtonText);
    case 19:
        return pal.color(QPalette::Inactive, QPalette::WindowText);
    case 20:
        return pal.color(QPalette::Light); // 3D highlight
    case 21:
        return pal.color(QPalette::Shadow); // 3D dark shadow
    case 22:
        return pal.color(QPalette::Midlight); // 3D light
    case 23:
        return pal.color(QPalette::ToolTipText);
    case 24:
        return pal.color(QPalette::ToolTipBase);
    default:
        return pal.color(QPalette::Window);
    }
}

} // namespace

QColor ToQColor(long vbColor)
{
    if (IsSystemColor(vbColor)) return systemColor(static_cast<int>(vbColor & 0xFF));
    // Red is the low byte: &H0000FF gives (255, 0, 0). Bits above the colour's 24 are dropped.
    const unsigned long v = static_cast<unsigned long>(vbColor) & 0xFFFFFFUL;
    return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                  static_cast<int>((v >> 16) & 0xFF));
}

long FromQColor(const QColor &color)
{
    if (!color.isValid()) return 0;
    // The alpha channel is lost, as the Long has no room for it.
    return RGB(color.red(), color.green(), color.blue());
}

long QBColor(int index)
{
    static const long table[16] = {
        RGB(0, 0, 0),       RGB(0, 0, 128),   RGB(0, 128, 0),   RGB(0, 128, 128),
        RGB(128, 0, 0),     RGB(128, 0, 128), RGB(128, 128, 0), RGB(192, 192, 192),
        RGB(128, 128, 128), RGB(0, 0, 255),   RGB(0, 255, 0),   RGB(0, 255, 255),
        RGB(255, 0, 0),     RGB(255, 0, 255), RGB(255, 255, 0), RGB(255, 255, 255)};
    // An index out of range gives black instead of a read beyond the table.
    if (index < 0 || index > 15) return 0;
    return table[index];
}

} // namespace platform
