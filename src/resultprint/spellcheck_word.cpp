/*
 * Looks one word up in the dictionary and, when it is missing, offers replacements in a window.
 * Spellcheck fills the boxes and starts a timer; LoadSuggestions then reads the words sharing the
 * bad word's code into a hidden list, and BuildMatchList filters that list into the visible one by
 * edit distance. Moving the scroll bar only repeats the filtering, without a new query. The
 * buttons and double clicks leave their outcome in ReplacementWord and hide the window, while
 * StopLoading ends a load still in progress.
 */
#include "resultprint/spellcheck_word.h"

#include "common/rights.h"
#include "common/session.h"
#include "common/state.h"
#include "resultprint/spell_statements.h"
#include "resultprint/spellcheck_options.h"
#include "resultprint/word_codes.h"

namespace resultprint {

void PlaceByDistance(QStringList &matches, const QString &word, int distance)
{
    // The distance doubles as a list index. With two entries present, distance 1 inserts between
    // them, while distance 2 equals the size and appends, which keeps the insert position inside
    // the list.
    if (distance < matches.size())
        matches.insert(distance, word);
    else
        matches.append(word);
}

// Both sides are trimmed and upper-cased before measuring because GetEditDistance counts a
// difference in case as a substitution. The word returned keeps the letter case of its row. For
// "kidny" and the row "Kidney" the distance is 1, so a threshold of 1 lists it and 0 does not.
QStringList MatchSuggestions(const QStringList &candidates, const QString &misspelt, int threshold)
{
    const QString bad = misspelt.trimmed().toUpper();
    QStringList matches;
    for (const QString &row : candidates) {
        const QString word = row.trimmed();
        if (word.isEmpty()) continue;
        const int d = modSpellCheck::GetEditDistance(bad, word.toUpper());
        if (d > threshold) continue;
        PlaceByDistance(matches, word, d);
    }
    return matches;
}

} // namespace resultprint

using namespace resultprint;

void frmSpellCheckWord::Design()
{
    SetCaption(QStringLiteral("Check Word Spelling"));
    SetBorderStyle(3);
    SetStartUpPosition(1);
    Move(0, 0, 6300, 5000);
    Label1->SetCaption(QStringLiteral("Not in Dictionary:"));
    Label1->Move(120, 120, 3000, 255);
    txtBadWord->Move(120, 380, 3900, 315);
    txtBadWord->SetLocked(true);
    txtBadWord->setToolTip(QStringLiteral("Word not found in dictionary"));
    Label3->SetCaption(QStringLiteral("Replace With (edit below):"));
    Label3->Move(120, 780, 3000, 255);
    txtReplace->Move(120, 1040, 3900, 315);
    txtReplace->setToolTip(QStringLiteral("Enter the new word to use"));
    lblSugg->SetCaption(QStringLiteral("Loading Suggestions. please wait."));
    lblSugg->Move(120, 1440, 3900, 255);
    lstLdMatches->Move(120, 1700, 3900, 2000);
    Label4->SetCaption(QStringLiteral("Double click suggestion to replace word"));
    Label4->Move(120, 3720, 3900, 255);
    LdVal->Move(120, 4000, 3900, 255);
    Label2->SetCaption(QStringLiteral("scroll bar to load more suggestions"));
    Label2->Move(120, 4270, 3900, 255);
    lblStatus->Move(120, 4540, 3900, 255);

    cmdChange->SetCaption(QStringLiteral("&Change"));
    cmdIgnore->SetCaption(QStringLiteral("&Ignore"));
    cmdAdd->SetCaption(QStringLiteral("&Add to Dictionary"));
    cmdOptions->SetCaption(QStringLiteral("Dictionary"));
    cmdStopSpellCheck->SetCaption(QStringLiteral("&Stop Spell Check"));
    int top = 380;
    for (platform::CommandButton *b :
         {cmdChange.get(), cmdIgnore.get(), cmdAdd.get(), cmdOptions.get(), cmdStopSpellCheck.get()}) {
        b->Move(4200, top, 1900, 375);
        top += 480;
    }
    // Both buttons stay off until LoadSuggestions calls applyDictionaryRight.
    cmdAdd->SetEnabled(false);
    cmdOptions->SetEnabled(false);

    // The raw list and the code stay hidden; the window works from them.
    Frame1->SetVisible(false);
    lstSuggestions->SetContainer(Frame1);
    lblSoundex->SetContainer(Frame1);
    lblLDVal->SetContainer(Frame1);
    lstSuggestions->setToolTip(QStringLiteral("Double click to replace with this word"));

    // The timer serves as a single delay: Spellcheck enables it and LoadSuggestions disables it as
    // its first step.
    tmrSuggest->SetInterval(500);
    tmrSuggest->SetEnabled(false);
    tmrSuggest->OnTimer = [this] { LoadSuggestions(); };

    cmdChange->Click = [this] { cmdChange_Click(); };
    cmdIgnore->Click = [this] { cmdIgnore_Click(); };
    cmdAdd->Click = [this] { cmdAdd_Click(); };
    cmdStopSpellCheck->Click = [this] { cmdStopSpellCheck_Click(); };
    cmdOptions->Click = [this] { cmdOptions_Click(); };
    // A single click only copies the entry into the edit box, where it can still be changed before
    // Change is pressed; a double click takes it at once. The index test skips a click that
    // selects nothing.
    lstLdMatches->Click = [this] {
        if (lstLdMatches->ListIndex() >= 0) txtReplace->SetText(lstLdMatches->Text());
    };
    lstLdMatches->DblClick = [this] { useListChoice(lstLdMatches); };
    lstSuggestions->DblClick = [this] { useListChoice(lstSuggestions); };
    // The list follows the thumb while it is dragged, and is rebuilt when the
    // value has changed.
    LdVal->Scroll = [this] { lblLDVal->SetCaption(QString::number(LdVal->Value())); };
    // shownThreshold_ holds the value the visible list was built for, so a Change event that
    // brings the same value does not rebuild it.
    LdVal->Change = [this] {
        if (LdVal->Value() != shownThreshold_) BuildMatchList();
    };

    // Both names begin with the prefix that Form_Unload passes to remove them; a target added
    // under another prefix would stay registered.
    common::RegisterRightsTarget(QStringLiteral("frmSpellCheckWord.cmdAdd"),
                                 common::RightsTargetOf(cmdAdd.get()));
    common::RegisterRightsTarget(QStringLiteral("frmSpellCheckWord.cmdOptions"),
                                 common::RightsTargetOf(cmdOptions.get()));
}

bool frmSpellCheckWord::Spellcheck(const QString &word)
{
    // Cleared before the lookup so that the replacement chosen for an earlier word cannot be read
    // as the outcome of this one.
    ReplacementWord.clear();
    if (!common::Open(sql::DictionaryWord(word)).Eof()) return true;
    txtBadWord->SetText(word);
    txtReplace->SetText(word);
    tmrSuggest->SetEnabled(true);
    return false;
}

void frmSpellCheckWord::applyDictionaryRight()
{
    const bool on = common::Prog.RightEditDictionary;
    cmdAdd->SetEnabled(on);
    cmdOptions->SetEnabled(on);
}

void frmSpellCheckWord::LoadSuggestions()
{
    // Stopped before DoEvents below, since a running timer could fire there and start a second
    // load inside this one.
    tmrSuggest->SetEnabled(false);
    lstSuggestions->Clear();
    lstLdMatches->Clear();
    // Reset before DoEvents, not after it: a button click handled there sets the flag again, and
    // the row loop then ends before its first row.
    StopLoading = false;
    SetMousePointer(platform::vbHourglass);
    platform::DoEvents();
    lblSoundex->SetCaption(modSpellCheck::GetSoundex(txtBadWord->Text()));
    applyDictionaryRight();
    platform::Recordset rs = common::Open(sql::WordsOfCode(lblSoundex->Caption()));
    if (!rs.Eof()) {
        int longest = 0;
        for (; !rs.Eof() && !StopLoading; rs.MoveNext()) {
            const QString word = rs.Text(0);
            lstSuggestions->AddItem(word);
            longest = std::max(longest, static_cast<int>(word.size()));
        }
        LdVal->SetMax(longest);
        LdVal->SetMin(0);
        shownThreshold_ = -1; // the list is new: build it whatever the value
        // The starting threshold is a fifth of the longest word, rounded down: a longest word of
        // 11 letters gives 2, one of 4 letters gives 0. The maximum is set first so that the value
        // lies within the range.
        LdVal->SetValue(longest / 5);
        // Setting the value may already have built the list through the Change handler, which
        // replaces the -1. If the value was the same as before and no Change came, the marker is
        // still -1 and the list is built here. No scroll position can equal -1 because the minimum
        // is 0.
        if (shownThreshold_ == -1) BuildMatchList();
        lblLDVal->SetCaption(QString::number(LdVal->Value()));
    }
    lblSugg->SetCaption(QStringLiteral("Suggestions:"));
    SetMousePointer(platform::vbDefault);
}

// Works from the rows held in lstSuggestions and the locked txtBadWord, so each call filters the
// full set again and a higher threshold can bring back words a lower one dropped.
void frmSpellCheckWord::BuildMatchList()
{
    const int threshold = LdVal->Value();
    QStringList candidates;
    for (int i = 0; i < lstSuggestions->ListCount(); ++i)
        candidates << lstSuggestions->List(i);
    lstLdMatches->Clear();
    for (const QString &match : MatchSuggestions(candidates, txtBadWord->Text(), threshold))
        lstLdMatches->AddItem(match);
    shownThreshold_ = threshold;
    lblLDVal->SetCaption(QString::number(threshold));
}

void frmSpellCheckWord::cmdChange_Click()
{
    StopLoading = true;
    const QString text = txtReplace->Text().trimmed();
    // An empty edit box leaves the window open unless an entry of lstSuggestions is selected.
    if (text.isEmpty() && lstSuggestions->ListIndex() < 0) return;
    ReplacementWord = text;
    txtReplace->SetText(QString());
    Hide();
}

// Also the common ending of Add and Stop: the empty ReplacementWord tells the caller to keep the
// word as it stands.
void frmSpellCheckWord::cmdIgnore_Click()
{
    StopLoading = true;
    ReplacementWord.clear();
    txtReplace->SetText(QString());
    Hide();
}

void frmSpellCheckWord::cmdAdd_Click()
{
    StopLoading = true;
    // The word is stored in lower case. GetSoundex upper-cases its input itself, so "Robert" and
    // "robert" both get the code R183 and a later lookup by code finds the row.
    const QString word = txtBadWord->Text().toLower();
    common::Run(sql::AddWordOnce(word, modSpellCheck::GetSoundex(word)));
    cmdIgnore_Click();
}

void frmSpellCheckWord::cmdStopSpellCheck_Click()
{
    // Set before the window hides, so the walk finds the flag as soon as the modal Show returns.
    SpellCheckStopped = true;
    cmdIgnore_Click();
}

void frmSpellCheckWord::cmdOptions_Click()
{
    frmSpellCheckOptions::Default().Show(platform::vbModal);
}

void frmSpellCheckWord::useListChoice(platform::ListBox *list)
{
    // Takes the entry directly, bypassing any edit in txtReplace; with no selection the word is
    // left unchanged.
    ReplacementWord = list->ListIndex() >= 0 ? list->Text() : QString();
    Hide();
}

void frmSpellCheckWord::Form_Unload(int &)
{
    StopLoading = true;
    applyDictionaryRight();
    // The targets were made from pointers to this window's buttons, so their registrations are
    // withdrawn when it unloads.
    common::UnregisterRightsTargets(QStringLiteral("frmSpellCheckWord."));
}
