#pragma once
// The per-user colour scheme the look-up windows apply when the section's
// set-up asks for it.

namespace lookups {

// "BackColor", "BandColor" or "OtherColor" of the registry (application
// "KestraColor", section "FormColor"), with the colour-scheme window's sample
// colours as defaults.
long SchemeBackColor();
long SchemeBandColor();
long SchemeOtherColor();

} // namespace lookups
