#pragma once
// The word dialog of the spell checker, "Check Word Spelling": one word at a
// time. A walk (resultprint/spell_walk.h) asks Spellcheck(word); for a word
// the dictionary lacks it shows the window modal and reads ReplacementWord
// when the window has hidden itself ("" leaves the word as it is).
//
//   if (!frmSpellCheckWord::Default().Spellcheck(word)) {
//       frmSpellCheckWord::Default().Show(platform::vbModal);
//       replacement = frmSpellCheckWord::Default().ReplacementWord;
//   }
//
// Suggestions are the dictionary words of the word's code, listed when their
// edit distance is within the scroll bar's threshold. Add to Dictionary and
// Dictionary follow user right 50 through the rights targets
// "frmSpellCheckWord.cmdAdd" and "frmSpellCheckWord.cmdOptions".

#include "platform/forms/forms.h"

#include <QString>
#include <QStringList>

namespace resultprint {

// Set by "&Stop Spell Check"; a walk clears it when it starts and ends
// before its next word when it finds it set.
inline bool SpellCheckStopped = false;

// Puts a suggestion at distance `distance` into the match list: at position
// `distance` when that is inside the list, otherwise at the end. Nothing is
// moved after it is placed, so the list is not sorted (rows arriving at 3, 1
// and 2 stay in that order; 2, 2, 0 becomes 0, 2, 2).
void PlaceByDistance(QStringList &matches, const QString &word, int distance);

// The suggestions within `threshold` of `misspelt`, in the placement order.
QStringList MatchSuggestions(const QStringList &candidates, const QString &misspelt, int threshold);

} // namespace resultprint

class frmSpellCheckWord : public platform::Form {
    RAD_FORM(frmSpellCheckWord)
public:
    RAD_CONTROL(Label, Label1);
    RAD_CONTROL(TextBox, txtBadWord);
    RAD_CONTROL(Label, Label3);
    RAD_CONTROL(TextBox, txtReplace);
    RAD_CONTROL(Label, lblSugg);
    RAD_CONTROL(ListBox, lstLdMatches);
    RAD_CONTROL(Label, Label4);
    RAD_CONTROL(HScrollBar, LdVal);
    RAD_CONTROL(Label, Label2);
    RAD_CONTROL(Label, lblStatus);
    RAD_CONTROL(CommandButton, cmdChange);
    RAD_CONTROL(CommandButton, cmdIgnore);
    RAD_CONTROL(CommandButton, cmdAdd);
    RAD_CONTROL(CommandButton, cmdOptions);
    RAD_CONTROL(CommandButton, cmdStopSpellCheck);
    RAD_CONTROL(Frame, Frame1);
    RAD_CONTROL(ListBox, lstSuggestions);
    RAD_CONTROL(Label, lblSoundex);
    RAD_CONTROL(Label, lblLDVal);
    RAD_CONTROL(Timer, tmrSuggest);

    // True when the dictionary holds the word; otherwise the window is
    // readied for it (its suggestions load 500 ms later) and False comes back.
    bool Spellcheck(const QString &word);
    // The outcome of the last word: "" leaves it unchanged.
    QString ReplacementWord;

    // The suggestion load the timer runs.
    void LoadSuggestions();

protected:
    void Design() override;
    void Form_Unload(int &Cancel) override;

private:
    void BuildMatchList();
    void applyDictionaryRight();
    void cmdChange_Click();
    void cmdIgnore_Click();
    void cmdAdd_Click();
    void cmdStopSpellCheck_Click();
    void cmdOptions_Click();
    void useListChoice(platform::ListBox *list);

    bool StopLoading = false;
    int shownThreshold_ = -1;
};
