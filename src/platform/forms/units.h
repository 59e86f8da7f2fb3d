#pragma once
// Lengths and colours as the windows' code states them.
//
// Lengths are twips: 1440 to the inch, 15 to a pixel at 96 dots per inch.
// Colours are Long numbers laid out &HBBGGRR (red in the low byte); values
// from &H80000000 name a system colour by its index in the low byte
// (&H8000000F is the button face, &H80000005 the window background ...).

#include <QColor>

namespace platform {

constexpr int TwipsPerPixel = 15;

int TwipsToPixels(double twips);
double PixelsToTwips(int pixels);

// &HBBGGRR <-> QColor. A system colour resolves through the application's
// palette; an invalid QColor gives 0 (black).
QColor ToQColor(long vbColor);
long FromQColor(const QColor &color);
bool IsSystemColor(long vbColor);

constexpr long RGB(int red, int green, int blue)
{
    return (static_cast<long>(blue & 0xFF) << 16) | (static_cast<long>(green & 0xFF) << 8) | (red & 0xFF);
}
// The sixteen colours numbered 0 to 15 of the console palette.
long QBColor(int index);

constexpr long vbBlack = 0x000000;
constexpr long vbRed = 0x0000FF;
constexpr long vbGreen = 0x00FF00;
constexpr long vbYellow = 0x00FFFF;
constexpr long vbBlue = 0xFF0000;
constexpr long vbMagenta = 0xFF00FF;
constexpr long vbCyan = 0xFFFF00;
constexpr long vbWhite = 0xFFFFFF;

// System colours.
constexpr long vbScrollBars = 0x80000000L;
constexpr long vbDesktop = 0x80000001L;
constexpr long vbActiveTitleBar = 0x80000002L;
constexpr long vbInactiveTitleBar = 0x80000003L;
constexpr long vbMenuBar = 0x80000004L;
constexpr long vbWindowBackground = 0x80000005L;
constexpr long vbWindowFrame = 0x80000006L;
constexpr long vbMenuText = 0x80000007L;
constexpr long vbWindowText = 0x80000008L;
constexpr long vbTitleBarText = 0x80000009L;
constexpr long vbActiveBorder = 0x8000000AL;
constexpr long vbInactiveBorder = 0x8000000BL;
constexpr long vbApplicationWorkspace = 0x8000000CL;
constexpr long vbHighlight = 0x8000000DL;
constexpr long vbHighlightText = 0x8000000EL;
constexpr long vbButtonFace = 0x8000000FL;
constexpr long vbButtonShadow = 0x80000010L;
constexpr long vbGrayText = 0x80000011L;
constexpr long vbButtonText = 0x80000012L;
constexpr long vbInactiveCaptionText = 0x80000013L;
constexpr long vb3DHighlight = 0x80000014L;
constexpr long vb3DDKShadow = 0x80000015L;
constexpr long vb3DLight = 0x80000016L;
constexpr long vbInfoText = 0x80000017L;
constexpr long vbInfoBackground = 0x80000018L;

} // namespace platform
