// The colour window: its layout, the swatches filled from the stored scheme,
// the colour dialog behind each swatch, and Apply.
#include "setup/frmcolorscheme.h"

#include "common/color_scheme.h"
#include "common/rights.h"
#include "common/state.h"
#include "platform/forms/layout.h"

using namespace platform;
using common::Prog;

namespace {
constexpr long PreviewTextWhite = 0xFFFFFF;
// The colour dialog opens at the colour it holds (the one picked last).
constexpr long ColourDialogRgbInit = 1;
} // namespace

void frmColorScheme::Design()
{
    FixedDialog(*this, QStringLiteral("RADIOLOGY: Color Selection"), 4560, 3420);
    Place({{Label1, nullptr, 0, 0, 4560, 500, " Color Scheme"},
           {Label2, nullptr, 360, 780, 1500, 315, "BackColor : "},
           {lblBackColor, nullptr, 1920, 720, 2160, 375},
           {Label3, nullptr, 360, 1320, 1500, 315, "BandColor :"},
           {lblBandColor, nullptr, 1920, 1260, 2160, 375},
           {Label4, nullptr, 360, 1860, 1500, 315, "ForeColor : "},
           {lblOther, nullptr, 1920, 1800, 2160, 375}});
    Label1->SetBackStyle(1);
    Label1->SetBackColor(common::SchemeBandDefault);
    Label1->SetForeColor(PreviewTextWhite);
    Label1->SetFontBold(true);
    Label1->SetFontSize(12);
    // The swatches' design colours are the scheme's defaults.
    const std::pair<Label *, long> swatches[] = {{lblBackColor.get(), common::SchemeBackDefault},
                                                 {lblBandColor.get(), common::SchemeBandDefault},
                                                 {lblOther.get(), common::SchemeOtherDefault}};
    for (const auto &[swatch, colour] : swatches) {
        swatch->SetBackStyle(1);
        swatch->SetBorderStyle(1);
        swatch->SetBackColor(colour);
        swatch->SetToolTipText(QStringLiteral("Click to change the colour"));
    }
    ButtonRow(4320, 2580, {{cmdApply, "&Apply "}, {cmdClose, "&Close"}}, 1300);
    cmdClose->SetCancel(true);

    lblBackColor->Click = [this] {
        if (pickColour(*lblBackColor)) SetBackColor(lblBackColor->BackColor());
    };
    lblBandColor->Click = [this] {
        if (pickColour(*lblBandColor)) Label1->SetBackColor(lblBandColor->BackColor());
    };
    lblOther->Click = [this] {
        if (pickColour(*lblOther)) Label1->SetForeColor(lblOther->BackColor());
    };
    cmdApply->Click = [this] { cmdApply_Click(); };
    cmdClose->Click = [this] { Unload(); };
}

void frmColorScheme::Form_Load()
{
    // The stored colours when the section uses the scheme; otherwise the
    // swatches keep their design colours. The window itself and the preview
    // keep theirs either way.
    const std::optional<common::SchemeColors> scheme = common::ActiveColorScheme();
    if (!scheme) return;
    lblBackColor->SetBackColor(scheme->back);
    lblBandColor->SetBackColor(scheme->band);
    lblOther->SetBackColor(scheme->other);
}

bool frmColorScheme::pickColour(Label &swatch)
{
    CommonDialog1->CancelError = true;
    CommonDialog1->Flags = ColourDialogRgbInit;
    try {
        CommonDialog1->ShowColor();
    } catch (const CancelError &) {
        return false;
    }
    swatch.SetBackColor(CommonDialog1->Color);
    return true;
}

void frmColorScheme::cmdApply_Click()
{
    if (Prog.SetupLoginID && !ModFunc::AuthorizeAdministrator()) return;
    common::SaveSchemeColor(QStringLiteral("BackColor"), lblBackColor->BackColor());
    common::SaveSchemeColor(QStringLiteral("BandColor"), lblBandColor->BackColor());
    common::SaveSchemeColor(QStringLiteral("OtherColor"), lblOther->BackColor());
    Unload();
}
