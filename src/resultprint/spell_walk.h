#pragma once
// The spell-check walk over a rich-text box: word by word (a word is a run of
// the letters A to Z and a to z), each word shown in blue while it is looked
// up, a word the dictionary lacks offered to the word dialog, its
// replacement written over it, and each run's own colour given back. One
// walk serves the result window's "Spell Check" and the stand-alone runner
// (frmSpellCheck); each supplies its differences as hooks.
//
//   resultprint::SpellWalkHooks hooks;
//   hooks.stopTicked = [&] { return chkStop->Value() == 1; };
//   hooks.showWord = [&](const QString &w) { txtCheckWord->SetText(w); };
//   resultprint::CheckSpelling(*txtInterpretation, hooks);
//
// The walk ends when the text is passed, when SpellCheckStopped is set (the
// dialog's "Stop Spell Check"), when stopTicked answers true (both are
// looked at before each word and after events ran) or when the box is gone
// with its window.

#include <QString>

#include <functional>
#include <memory>

namespace platform {
class RichTextBox;
}

namespace resultprint {

// Asks about one word. The default is the word dialog frmSpellCheckWord.
class WordAsker {
public:
    virtual ~WordAsker() = default;
    // True when the dictionary knows the word.
    virtual bool Known(const QString &word) = 0;
    // After Known answered false: the replacement the user chose, "" for none.
    virtual QString AskReplacement() = 0;
};
std::unique_ptr<WordAsker> DialogWordAsker();

struct SpellWalkHooks {
    std::function<bool()> stopTicked;
    std::function<void(const QString &)> showWord;
    // "Found", "Not Found", or "" while a word is looked up (the runner's).
    std::function<void(const QString &)> found;
    std::function<void()> pump; // lets window events run
    WordAsker *asker = nullptr; // nullptr: the word dialog
};

// Walks the box; returns the number of words looked up.
int CheckSpelling(platform::RichTextBox &box, const SpellWalkHooks &hooks);

// True while a walk runs (the commands that start one do nothing then).
bool SpellWalkRunning();

} // namespace resultprint

namespace platform {
class Form;
class CommandButton;
class Timer;
class CheckBox;
class TextBox;
} // namespace platform

namespace resultprint {

// The result window's "Spell Check": the button arms the 200 ms timer, the
// timer runs the walk over the text with the hourglass and the "Stop" box
// shown, the button disabled until the walk ends. Call in Design().
struct SpellCheckControls {
    platform::Form *window;
    platform::RichTextBox *text;
    platform::CommandButton *Spellcheck;
    platform::Timer *tmrStartSpell;
    platform::CheckBox *chkStop;
    platform::TextBox *txtCheckWord;
};
void AttachSpellCheck(const SpellCheckControls &controls);

} // namespace resultprint
