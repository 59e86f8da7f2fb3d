#pragma once
// The user's colour scheme as every window reads it: the colour-scheme
// window's keys under KestraColor\FormColor, each the decimal text of a
// colour number; a missing key gives that window's sample colour.

#include <QString>

namespace common {

inline constexpr long SchemeBackDefault = 0x8000000F; // the desktop's button face
inline constexpr long SchemeBandDefault = 0x808080;
inline constexpr long SchemeOtherDefault = 0x000000;

// "BackColor", "BandColor" or "OtherColor": the stored colour read by its
// leading number (text that is no number gives 0, black), rounded.
long SchemeColor(const QString &key);

} // namespace common
