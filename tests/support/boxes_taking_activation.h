#pragma once
// Scripted dialogs whose message boxes take the activation from the window
// and give it back when answered, as a real message box does: the window
// loses the activation to the box and is activated again after it. A window
// that acts on being activated can be tested against the boxes it raises.
//
//   BoxesTakingActivation boxes;                 // installs itself
//   boxes.OnShow<frmAssess>([&](frmAssess &w) { ... });
//   boxes.Answer("Item does not exists.");
//   ui::Press(w.txtEntry, platform::vbKeyReturn); // the box, then the window again

#include "support/dialog_script.h"

class BoxesTakingActivation : public ScriptedDialogs {
public:
    int MessageBox(const platform::Message &message) override;
};
