/*
 * Runs a spell check over the text box of its own window. CheckSpelling readies the controls,
 * passes the shared walk a set of hooks and restores the controls when the walk returns. The walk
 * reaches the window through those hooks: they read the Stop box, show the current word and its
 * result, and let pending events run.
 */
#include "resultprint/spellcheck_runner.h"

#include "resultprint/spell_walk.h"
#include "resultprint/spellcheck_options.h"

void frmSpellCheck::Design()
{
    SetCaption(QStringLiteral("KESTRA Spell Check"));
    Move(0, 0, 9000, 7000);
    txtText->Move(120, 120, 8600, 4800);
    cmdSpellCheck->SetCaption(QStringLiteral("Check Spelling"));
    cmdSpellCheck->Move(120, 5040, 1800, 495);
    cmdOptions->SetCaption(QStringLiteral("Options"));
    cmdOptions->Move(2040, 5040, 1400, 495);
    fraChecking->Move(3600, 5000, 5100, 1300);
    fraChecking->SetVisible(false);
    Label4->SetContainer(fraChecking);
    Label4->SetCaption(QStringLiteral("Checking Word:"));
    Label4->Move(120, 300, 1400, 255);
    txtCheckWord->SetContainer(fraChecking);
    txtCheckWord->Move(1560, 260, 2200, 315);
    lblFound->SetContainer(fraChecking);
    lblFound->SetCaption(QStringLiteral("()"));
    lblFound->Move(3850, 300, 1100, 255);
    chkStop->SetContainer(fraChecking);
    chkStop->SetCaption(QStringLiteral("Stop"));
    chkStop->Move(120, 800, 1200, 255);
    fraDone->Move(3600, 6350, 5100, 450);
    fraDone->SetVisible(false);
    lblDone->SetContainer(fraDone);
    lblDone->SetCaption(QStringLiteral("Spell Check done."));
    lblDone->Move(120, 120, 3000, 255);
    tmrStartSpell->SetInterval(200);
    tmrStartSpell->SetEnabled(false);
    tmrStartSpell->OnTimer = [this] {
        tmrStartSpell->SetEnabled(false);
        CheckSpelling();
    };
    cmdSpellCheck->Click = [this] { CheckSpelling(); };
    cmdOptions->Click = [] { frmSpellCheckOptions::Default().Show(platform::vbModeless); };
}

void frmSpellCheck::CheckSpelling()
{
    // The pump hook runs DoEvents, so clicks and timers can arrive while a walk is still on the
    // stack; this test turns a second start away before any control is touched.
    if (resultprint::SpellWalkRunning()) return;
    fraChecking->SetVisible(true);
    cmdSpellCheck->SetEnabled(false);
    SetMousePointer(platform::vbHourglass);
    // A tick left from an earlier run would otherwise be read by stopTicked as a request to stop.
    chkStop->SetValue(0);
    resultprint::SpellWalkHooks hooks;
    hooks.stopTicked = [this] { return chkStop->Value() == 1; };
    hooks.showWord = [this](const QString &w) { txtCheckWord->SetText(w); };
    hooks.found = [this](const QString &f) { lblFound->SetCaption(f); };
    hooks.pump = [] { platform::DoEvents(); };
    // The namespace is needed: inside this class the bare name finds the method itself, not the
    // walk.
    resultprint::CheckSpelling(*txtText, hooks);
    fraChecking->SetVisible(false);
    fraDone->SetVisible(true);
    cmdSpellCheck->SetEnabled(true);
    SetMousePointer(platform::vbDefault);
    Unload();
}
