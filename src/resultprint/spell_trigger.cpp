/*
 * Wires a window's spell-check button to the walk through a timer. A click just enables the timer;
 * its tick prepares the controls, runs CheckSpelling and restores them. The walk lets events run,
 * so the tick handler works on guarded pointers that turn null when a control is destroyed.
 */
#include "platform/forms/forms.h"
#include "platform/richtext/richtextbox.h"
#include "resultprint/spell_walk.h"

#include <QPointer>

namespace resultprint {

void AttachSpellCheck(const SpellCheckControls &c)
{
    c.chkStop->SetCaption(QStringLiteral("Stop"));
    c.chkStop->SetVisible(false);
    c.Spellcheck->SetCaption(QStringLiteral("Spell Check"));
    c.tmrStartSpell->SetInterval(200);
    c.tmrStartSpell->SetEnabled(false);
    c.Spellcheck->Click = [c] {
        if (!SpellWalkRunning()) c.tmrStartSpell->SetEnabled(true);
    };
    c.tmrStartSpell->OnTimer = [c] {
        // Makes the timer fire once per click. Left enabled, it could tick again during the walk,
        // and that second pass would hide the Stop box and enable the button too early.
        c.tmrStartSpell->SetEnabled(false);
        // The window may close while the walk lets events run: everything
        // below is reached through guards, never through `c` once it ran.
        QPointer<platform::Form> window(c.window);
        QPointer<platform::RichTextBox> text(c.text);
        QPointer<platform::CommandButton> button(c.Spellcheck);
        QPointer<platform::CheckBox> stop(c.chkStop);
        QPointer<platform::TextBox> word(c.txtCheckWord);
        window->SetMousePointer(platform::vbHourglass);
        button->SetEnabled(false);
        // A tick left from an earlier walk would end this one at its first stop test.
        stop->SetValue(0);
        stop->SetVisible(true);
        SpellWalkHooks hooks;
        // A closed window stops the walk, as its Stop box does.
        hooks.stopTicked = [window, stop] {
            return !window || !window->IsLoaded() || !stop || stop->Value() == 1;
        };
        hooks.showWord = [word](const QString &w) {
            if (word) word->SetText(w);
        };
        hooks.pump = [] { platform::DoEvents(); };
        // The destructor restores the controls however the walk ends, an exception included, and
        // skips those already gone.
        struct Restore {
            QPointer<platform::Form> window;
            QPointer<platform::CommandButton> button;
            QPointer<platform::CheckBox> stop;
            ~Restore()
            {
                if (button) button->SetEnabled(true);
                if (stop) stop->SetVisible(false);
                if (window) window->SetMousePointer(platform::vbDefault);
            }
        } restore{window, button, stop};
        CheckSpelling(*text, hooks);
    };
}

} // namespace resultprint
