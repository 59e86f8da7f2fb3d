/*
 * Shows who was at work when the program locked, and offers a way back in or out. Design sets
 * fixed colours and wires the buttons; Form_Load then lays the colour scheme over them, if one is
 * set up, and fills in the initials. Two of the buttons share one path through the main window's
 * Logout, and the third ends the program.
 */
#include "app/frmstandby.h"

#include "app/frmmain.h"
#include "common/color_scheme.h"
#include "common/state.h"
#include "components/program.h"

void frmStandBy::Design()
{
    SetCaption(QString());
    SetBorderStyle(1);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetStartUpPosition(1);
    Move(0, 0, 5400, 3300);
    SetBackColor(0x404040);
    Label3->SetCaption(QStringLiteral("STAND-BY MODE"));
    Label3->Move(240, 240, 4920, 420);
    Label3->SetFontSize(14);
    Label3->SetFontBold(true);
    Label3->SetForeColor(0xFFFFFF);
    Label3->SetAlignment(platform::vbCenter);
    Label1->SetCaption(QStringLiteral("SYSTEM IDLE Auto-Lock"));
    Label1->Move(240, 720, 4920, 300);
    Label1->SetForeColor(0xC0C0C0);
    Label1->SetAlignment(platform::vbCenter);
    lblUser->SetCaption(QStringLiteral("User Initials"));
    lblUser->Move(240, 1140, 4920, 300);
    lblUser->SetForeColor(0xFFFFFF);
    lblUser->SetAlignment(platform::vbCenter);
    cmdOK->SetCaption(QStringLiteral("&Unlock"));
    cmdOK->Move(240, 2220, 1500, 480);
    cmdChangeUser->SetCaption(QStringLiteral("&Login / Log Out"));
    cmdChangeUser->Move(1950, 2220, 1500, 480);
    cmdExit->SetCaption(QStringLiteral("&Exit Program"));
    cmdExit->Move(3660, 2220, 1500, 480);

    // Coming back means logging in again, whoever it is.
    auto logInAgain = [this] {
        // The lock window goes first, so that it no longer stands in front when Logout runs.
        Unload();
        // Logout takes a variable by reference; its value afterwards is not used here.
        bool exitModule = false;
        frmMain::Default().Logout(exitModule);
    };
    cmdOK->Click = logInAgain;
    cmdChangeUser->Click = logInAgain;
    cmdExit->Click = [] { frmMain::EndProgram(); };
}

void frmStandBy::Form_Load()
{
    if (common::Prog.SetupColorScheme) {
        SetBackColor(common::SchemeColor(QStringLiteral("BackColor")));
        for (platform::Label *label : {Label1.get(), lblUser.get()}) {
            // The labels are made opaque, as a transparent one would not show its band colour.
            // Label3 is left out and keeps the white from Design.
            label->SetBackStyle(1);
            label->SetBackColor(common::SchemeColor(QStringLiteral("BandColor")));
            label->SetForeColor(common::SchemeColor(QStringLiteral("OtherColor")));
        }
    }
    // With no current user the caption simply ends after the colon.
    const QString initial =
        components::Program.CurrentUser ? components::Program.CurrentUser->Initial() : QString();
    lblUser->SetCaption(QStringLiteral("Current User Initials: ") + initial);
}
