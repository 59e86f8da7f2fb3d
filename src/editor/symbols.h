#pragma once
// "Commonly Used Symbols ": seventeen characters a result may need
// (fractions, superscripts, marks, a few accented letters). Hovering a symbol
// chooses it, a double-click chooses it and closes, "&Select " closes with
// the last choice, "&Close" closes with none. The choice is left in Symbol.
// No command opens the window.

#include "platform/forms/forms.h"

#include <QString>

namespace editor {
// The symbols in label order.
inline constexpr char16_t kSymbols[17] = {u'º', u'¼', u'½', u'¾', u'¹', u'²', u'³', u'§', u'Ø',
                                          u'ß', u'©', u'£', u'Ò', u'Ñ', u'ñ', u'æ', u'®'};
} // namespace editor

class frmSymbols : public platform::Form {
    RAD_FORM(frmSymbols)
public:
    RAD_CONTROL(Shape, Shape2);
    RAD_CONTROL(Label, Label6);
    RAD_CONTROL(Label, Label3);
    RAD_CONTROL(Frame, Frame1);
    platform::CtlArray<platform::Label> Label1{this, "Label1"};
    RAD_CONTROL(CommandButton, cmdSelect);
    RAD_CONTROL(CommandButton, Command1);

    // The chosen character; "" when none.
    const QString &Symbol() const { return symbol_; }

    void Label1_MouseMove(int Index);

protected:
    void Design() override;
    void Form_Load() override;

private:
    QString symbol_;
};
