/*
 * Checks the conversions between the units of forms written for twips, Long colours and numeric
 * key codes and those that Qt uses. Each test compares plain function results with fixed numbers,
 * except the system colours, whose expected values come from the application's palette.
 */
#include "platform/forms/keys.h"
#include "platform/forms/units.h"

#include <QApplication>
#include <QPalette>
#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(Units, TwipsAndPixels)
{
    // 1440 twips over 96 pixels make 15 twips a pixel, so 22 twips are 1.47 pixels and 7 are 0.47.
    EXPECT_EQ(TwipsToPixels(1440), 96); // an inch
    EXPECT_EQ(TwipsToPixels(0), 0);
    EXPECT_EQ(TwipsToPixels(22), 1); // rounded to the nearest pixel
    EXPECT_EQ(TwipsToPixels(7), 0);
    EXPECT_EQ(PixelsToTwips(10), 150);
}

TEST(Units, ColoursAreBlueGreenRed)
{
    EXPECT_EQ(RGB(255, 0, 0), 0x0000FF);
    EXPECT_EQ(ToQColor(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(ToQColor(0xFF0000), QColor(0, 0, 255));
    // Red is the low byte and blue the high one: 0x80FF40 reads as red 0x40, green 0xFF, blue
    // 0x80.
    EXPECT_EQ(ToQColor(0x80FF40), QColor(0x40, 0xFF, 0x80));
    EXPECT_EQ(FromQColor(QColor(0x12, 0x34, 0x56)), 0x563412);
    EXPECT_EQ(QBColor(12), vbRed);
    EXPECT_EQ(QBColor(1), RGB(0, 0, 128));
}

TEST(Units, SystemColoursResolveThroughThePalette)
{
    // The top bit marks a system colour; -2147483633 is the signed reading of 0x8000000F.
    EXPECT_TRUE(IsSystemColor(vbButtonFace));
    EXPECT_FALSE(IsSystemColor(vbWhite));
    const QPalette p = QApplication::palette();
    EXPECT_EQ(ToQColor(vbButtonFace), p.color(QPalette::Button));
    EXPECT_EQ(ToQColor(vbWindowBackground), p.color(QPalette::Base));
    EXPECT_EQ(ToQColor(vbHighlight), p.color(QPalette::Highlight));
    // Stored as a signed 32-bit Long: the same colour.
    EXPECT_EQ(ToQColor(-2147483633L), ToQColor(vbButtonFace));
}

TEST(Keys, KeyCodesAndShiftStates)
{
    struct Case {
        int qtKey;
        Qt::KeyboardModifiers mods;
        int code;
    } cases[] = {
        {Qt::Key_A, Qt::NoModifier, 65},
        {Qt::Key_Z, Qt::ShiftModifier, 90},
        {Qt::Key_5, Qt::NoModifier, 53},
        {Qt::Key_5, Qt::KeypadModifier, 101},
        {Qt::Key_F1, Qt::NoModifier, 112},
        {Qt::Key_F12, Qt::NoModifier, 123},
        {Qt::Key_Return, Qt::NoModifier, 13},
        {Qt::Key_Enter, Qt::KeypadModifier, 13},
        {Qt::Key_Escape, Qt::NoModifier, 27},
        {Qt::Key_Delete, Qt::NoModifier, 46},
        {Qt::Key_Down, Qt::NoModifier, 40},
        {Qt::Key_Apostrophe, Qt::NoModifier, 222},
        {Qt::Key_QuoteDbl, Qt::ShiftModifier, 222},
    };
    // The modifiers matter: 5 gives 53, but 101 on the keypad.
    for (const Case &c : cases)
        EXPECT_EQ(KeyCodeFromQt(c.qtKey, c.mods), c.code) << c.qtKey;
    EXPECT_EQ(QtKeyFromKeyCode(vbKeyF5), Qt::Key_F5);
    // Return and Enter both map to 13, so the way back can give only one.
    EXPECT_EQ(QtKeyFromKeyCode(vbKeyReturn), Qt::Key_Return);
    EXPECT_EQ(ShiftFromQt(Qt::ShiftModifier | Qt::AltModifier), vbShiftMask + vbAltMask);
    EXPECT_EQ(QtFromShift(vbCtrlMask), Qt::ControlModifier);
}

} // namespace
