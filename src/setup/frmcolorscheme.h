#pragma once
// The colour window: the user's three scheme colours (window background,
// title band, text on the band) as swatches; a click on a swatch picks its
// colour, Apply stores the three for the user and closes. Opened modal by
// the main window's "Color Scheme"; takes and returns nothing. The colours
// take effect as each window next loads (common/color_scheme.h).
//
//   frmColorScheme::Default().Show(platform::vbModal);

#include "platform/forms/commoncontrols.h"
#include "platform/forms/forms.h"

class frmColorScheme : public platform::Form {
    RAD_FORM(frmColorScheme)
public:
    // The band preview: a picked band colour is its background, a picked
    // text colour its text.
    RAD_CONTROL(Label, Label1);
    RAD_CONTROL(Label, Label2);
    RAD_CONTROL(Label, Label3);
    RAD_CONTROL(Label, Label4);
    // The swatches; a click changes the colour.
    RAD_CONTROL(Label, lblBackColor);
    RAD_CONTROL(Label, lblBandColor);
    RAD_CONTROL(Label, lblOther);
    RAD_CONTROL(CommonDialog, CommonDialog1);
    RAD_CONTROL(CommandButton, cmdApply);
    RAD_CONTROL(CommandButton, cmdClose);

protected:
    void Design() override;
    void Form_Load() override;

private:
    void cmdApply_Click();
    // The colour dialog for one swatch; Cancel changes nothing. True when a
    // colour was chosen.
    bool pickColour(platform::Label &swatch);
};
