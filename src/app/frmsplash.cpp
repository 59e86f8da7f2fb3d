/*
 * Lays out a borderless window with one centred label, filled at load from Prog, so the name must
 * be set by then.
 */
#include "app/frmsplash.h"

#include "common/state.h"

void frmSplash::Design()
{
    SetCaption(QString());
    SetBorderStyle(0);
    SetStartUpPosition(2);
    Move(0, 0, 6000, 2400);
    lblHospName->Move(240, 840, 5520, 600);
    lblHospName->SetAlignment(platform::vbCenter);
    lblHospName->SetFontSize(14);
    lblHospName->SetFontBold(true);
}

void frmSplash::Form_Load()
{
    lblHospName->SetCaption(common::Prog.HospitalName);
}
