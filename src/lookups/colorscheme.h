#pragma once
// The per-user colour scheme the look-up windows apply when the section's
// set-up asks for it: the program's one reader of those colours.

#include "common/color_scheme.h"

namespace lookups {

inline long SchemeBackColor() { return common::SchemeColor(QStringLiteral("BackColor")); }
inline long SchemeBandColor() { return common::SchemeColor(QStringLiteral("BandColor")); }
inline long SchemeOtherColor() { return common::SchemeColor(QStringLiteral("OtherColor")); }

} // namespace lookups
