/*
 * Two forms laid out in code, each keeping a record of what reaches it for a test to check
 * afterwards. Design places the controls and hangs lambdas on their events; these and the
 * overridden Form_ handlers write to public fields such as Events, Keys and LastUnloadMode. frmAsk
 * takes Prompt before it loads and answers through OKProceed and Typed, while frmEntry notes key
 * codes and then changes them through the reference its handlers are given.
 */
#pragma once
// Small windows that exercise the runtime the way the system's windows do.

#include "platform/forms/forms.h"
#include "platform/grid/flexgrid.h"

#include <QStringList>

// A dialog after the dialog protocol: the caller sets Prompt, shows it modal
// and reads OKProceed and Typed afterwards.
class frmAsk : public platform::Form {
    RAD_FORM(frmAsk)
public:
    platform::Ctl<platform::Label> lblPrompt{this, "lblPrompt"};
    platform::Ctl<platform::TextBox> txtAnswer{this, "txtAnswer"};
    platform::Ctl<platform::CommandButton> cmdOK{this, "cmdOK"};
    platform::Ctl<platform::CommandButton> cmdCancel{this, "cmdCancel"};
    platform::Ctl<platform::CheckBox> chkRemember{this, "chkRemember"};
    platform::CtlArray<platform::OptionButton> optSex{this, "optSex"};
    platform::Ctl<platform::Frame> fraOptions{this, "fraOptions"};
    platform::Ctl<platform::FlexGrid> grdHistory{this, "grdHistory"};
    platform::Ctl<platform::Timer> tmrBlink{this, "tmrBlink"};
    platform::Ctl<platform::Menu> mnuFile{this, "mnuFile"};
    platform::Ctl<platform::Menu> mnuRefresh{this, "mnuRefresh"};
    platform::Ctl<platform::Menu> mnuSep{this, "mnuSep"};
    platform::Ctl<platform::Menu> mnuClose{this, "mnuClose"};

    QString Prompt;
    bool OKProceed = false;
    QString Typed;
    // Makes Form_QueryUnload refuse, even the unload cmdOK asks for, when OKProceed and Typed are
    // already filled.
    bool CancelUnload = false;
    int LoadCount = 0;
    // Stays -1 until Form_QueryUnload first runs, then holds the mode of the latest attempt, a
    // refused one included.
    int LastUnloadMode = -1;
    int Ticks = 0;
    QStringList Events;

protected:
    void Design() override
    {
        SetCaption("Ask");
        Move(0, 0, 6000, 4000);
        lblPrompt->Move(120, 120, 4000, 255);
        txtAnswer->Move(120, 480, 4000, 315);
        cmdOK->SetCaption("&OK");
        cmdOK->Move(4300, 480, 1200, 375);
        cmdOK->SetDefault(true);
        cmdCancel->SetCaption("&Cancel");
        cmdCancel->Move(4300, 960, 1200, 375);
        cmdCancel->SetCancel(true);
        chkRemember->SetCaption("Remember");
        chkRemember->Move(120, 960, 2000, 255);
        chkRemember->SetValue(platform::vbChecked); // design-time value: no Click
        fraOptions->Move(120, 1320, 3000, 1200);
        // The tops come to 240 and 600, so the second button ends at 855 of the frame's 1200: the
        // positions count from the frame, which is made the container first.
        for (int i = 0; i < 2; ++i) {
            optSex(i)->SetContainer(fraOptions);
            optSex(i)->Move(120, 240 + i * 360, 1500, 255);
        }
        optSex(0)->SetCaption("Male");
        optSex(1)->SetCaption("Female");
        grdHistory->Move(3300, 1320, 2500, 1200);
        grdHistory->SetRows(2);
        grdHistory->SetCols(3);
        mnuFile->SetCaption("&File");
        AddMenu(mnuFile);
        mnuRefresh->SetCaption("&Refresh");
        mnuRefresh->SetShortcut(QKeySequence(Qt::Key_F5));
        mnuSep->SetCaption("-");
        mnuClose->SetCaption("&Close");
        mnuFile->Add(mnuRefresh);
        mnuFile->Add(mnuSep);
        mnuFile->Add(mnuClose);

        // The answer is copied out before Unload, since the caller reads it once the window is
        // gone. Cancel copies nothing, so Typed may still hold an earlier answer and counts only
        // when OKProceed is true.
        cmdOK->Click = [this] {
            Events << "cmdOK_Click";
            OKProceed = true;
            Typed = txtAnswer->Text();
            Unload();
        };
        cmdCancel->Click = [this] {
            Events << "cmdCancel_Click";
            Unload();
        };
        chkRemember->Click = [this] {
            Events << QStringLiteral("chkRemember_Click %1").arg(chkRemember->Value());
        };
        optSex.Click = [this](int Index) { Events << QStringLiteral("optSex_Click %1").arg(Index); };
        tmrBlink->OnTimer = [this] { ++Ticks; };
        mnuRefresh->Click = [this] { Events << "mnuRefresh_Click"; };
        mnuClose->Click = [this] { Unload(); };
    }

    void Form_Load() override
    {
        ++LoadCount;
        // Cleared at each load, or a dialog shown again and cancelled would still report the OK of
        // the time before.
        OKProceed = false;
        lblPrompt->SetCaption(Prompt);
    }

    void Form_Activate() override
    {
        Events << "Form_Activate";
        txtAnswer->SetFocus();
    }

    void Form_QueryUnload(int &Cancel, int UnloadMode) override
    {
        LastUnloadMode = UnloadMode;
        if (CancelUnload) Cancel = 1;
    }
};

// A data-entry window with key filters: the window upper-cases every typed
// letter (key preview) and the code box takes digits only and turns an
// apostrophe into a backtick.
class frmEntry : public platform::Form {
    RAD_FORM(frmEntry)
public:
    platform::Ctl<platform::TextBox> txtName{this, "txtName"};
    platform::Ctl<platform::TextBox> txtCode{this, "txtCode"};
    platform::Ctl<platform::ComboBox> cboKind{this, "cboKind"};
    platform::Ctl<platform::FlexGrid> grdItems{this, "grdItems"};

    bool UpperCase = false;
    // The form and txtCode both write here, each before it changes the code, so the list shows the
    // order of the handlers and the value each was given.
    QStringList Keys;

protected:
    void Design() override
    {
        Move(0, 0, 9000, 6000);
        txtName->Move(120, 120, 3000, 315);
        txtCode->Move(120, 480, 3000, 315);
        cboKind->Move(120, 840, 3000, 315);
        cboKind->SetStyle(2);
        grdItems->Move(120, 1320, 8000, 4000);
        txtCode->KeyPress = [this](int &KeyAscii) {
            Keys << QStringLiteral("txtCode_KeyPress %1").arg(KeyAscii);
            // An apostrophe, 39, goes on as a backtick, 96, and A to Z become 0. When
            // Form_KeyPress has run first with UpperCase on, a typed 'a' arrives as 65 and is
            // dropped too.
            if (KeyAscii == '\'')
                KeyAscii = '`';
            else if (KeyAscii >= 'A' && KeyAscii <= 'Z')
                KeyAscii = 0;
        };
        txtCode->KeyDown = [this](int &KeyCode, int Shift) {
            Keys << QStringLiteral("txtCode_KeyDown %1 %2").arg(KeyCode).arg(Shift);
            if (KeyCode == platform::vbKeyDelete) KeyCode = 0;
        };
    }

    void Form_KeyDown(int &KeyCode, int Shift) override
    {
        Keys << QStringLiteral("Form_KeyDown %1 %2").arg(KeyCode).arg(Shift);
    }

    void Form_KeyPress(int &KeyAscii) override
    {
        Keys << QStringLiteral("Form_KeyPress %1").arg(KeyAscii);
        // Small and capital ASCII letters lie 32 apart, so 'a', 97, becomes 65; letters outside a
        // to z pass unchanged.
        if (UpperCase && KeyAscii >= 'a' && KeyAscii <= 'z') KeyAscii -= 32;
    }
};
