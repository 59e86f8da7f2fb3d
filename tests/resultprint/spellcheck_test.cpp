// The spell checker as a writer meets it: the word dialog, and the walk over a
// text with its replacements, stops and colours.

#include "common/rights.h"
#include "common/state.h"
#include "resultprint/spell_walk.h"
#include "resultprint/spellcheck_options.h"
#include "resultprint/spellcheck_runner.h"
#include "resultprint/spellcheck_word.h"
#include "resultprint/word_codes.h"
#include "support/program_fixture.h"

#include <QTextCursor>

using resultprint::SpellCheckStopped;

namespace {

// Each test starts from this fixture, and dialog() goes through Default(), so calls within a test
// reach the same window and see what earlier steps left in it until Unload is called.
class SpellCheckTest : public ProgramTest {
protected:
    // Stores each word together with the code GetSoundex gives it, because suggestions are looked
    // up by that code. A word stored with another code would still count as known but would not be
    // offered.
    void addWords(const QStringList &words)
    {
        for (const QString &w : words)
            exec(QStringLiteral("INSERT INTO Build_File..Dictionary (word, Soundex) VALUES ('%1', '%2')")
                     .arg(w, resultprint::modSpellCheck::GetSoundex(w)));
    }
    frmSpellCheckWord &dialog() { return frmSpellCheckWord::Default(); }
};

TEST_F(SpellCheckTest, AKnownWordNeverShowsTheDialog)
{
    addWords({QStringLiteral("kidney")});
    EXPECT_TRUE(dialog().Spellcheck(QStringLiteral("Kidney"))); // the dictionary ignores case
    EXPECT_TRUE(dialog().ReplacementWord.isEmpty());
    EXPECT_FALSE(dialog().Visible());
    // For an unknown word Spellcheck only prepares the window: it fills both boxes with the word
    // and starts the suggestion timer. Showing the window is left to the caller, and the tests
    // call LoadSuggestions themselves instead of waiting for the timer.
    EXPECT_FALSE(dialog().Spellcheck(QStringLiteral("kidny")));
    EXPECT_EQ(dialog().txtBadWord->Text(), QStringLiteral("kidny"));
    EXPECT_EQ(dialog().txtReplace->Text(), QStringLiteral("kidny"));
    EXPECT_TRUE(dialog().tmrSuggest->Enabled());
}

TEST_F(SpellCheckTest, TheThresholdStartsAtAFifthOfTheLongestCandidate)
{
    // Three candidates of the code of "kidny" (K35), of lengths 4, 7 and 11.
    for (const char *w : {"kdny", "kidneyy", "kiddneyyyyy"})
        exec(QStringLiteral("INSERT INTO Build_File..Dictionary (word, Soundex) VALUES ('%1', 'K35 ')")
                 .arg(QLatin1String(w)));
    ASSERT_FALSE(dialog().Spellcheck(QStringLiteral("kidny")));
    dialog().LoadSuggestions();
    EXPECT_EQ(dialog().LdVal->Min(), 0);
    EXPECT_EQ(dialog().LdVal->Max(), 11);
    // The longest candidate has 11 letters, and a fifth of that, 2.2, is cut to 2. "kiddneyyyyy"
    // is six letters longer than "kidny", so its distance is at least 6 and it stays out of the
    // list.
    EXPECT_EQ(dialog().LdVal->Value(), 2);
    EXPECT_EQ(dialog().lblSugg->Caption(), QStringLiteral("Suggestions:"));
    EXPECT_EQ(dialog().lblSoundex->Caption(), QStringLiteral("K35 "));
    ASSERT_EQ(dialog().lstLdMatches->ListCount(), 2); // kdny at 1, kidneyy at 2
    EXPECT_EQ(dialog().lstLdMatches->List(0), QStringLiteral("kdny"));
    // Moving the threshold filters the list again at once. At 0 only an exact match could remain,
    // and a word with an exact match is known and never gets this far.
    dialog().LdVal->SetValue(0);
    EXPECT_EQ(dialog().lstLdMatches->ListCount(), 0);
    EXPECT_EQ(dialog().lblLDVal->Caption(), QStringLiteral("0"));
}

TEST(SpellSuggestions, PlacedByDistanceNotSorted)
{
    QStringList a;
    // The results fit a distance used as the insert position, capped at the end of the list. c3
    // goes into an empty list at 0, c1 at 1 and c2 at 2, so c3 stays in front. In the second list
    // x2 and y2 are appended, then z0 goes in at 0 and pushes them back.
    for (auto [w, d] : {std::pair{"c3", 3}, {"c1", 1}, {"c2", 2}})
        resultprint::PlaceByDistance(a, QString::fromLatin1(w), d);
    EXPECT_EQ(a, (QStringList{"c3", "c1", "c2"}));
    QStringList b;
    for (auto [w, d] : {std::pair{"x2", 2}, {"y2", 2}, {"z0", 0}})
        resultprint::PlaceByDistance(b, QString::fromLatin1(w), d);
    EXPECT_EQ(b, (QStringList{"z0", "x2", "y2"}));
}

TEST_F(SpellCheckTest, ChangeIgnoreAndAddAnswerTheWord)
{
    addWords({QStringLiteral("kidney")});
    // Change hands back what the box holds.
    ASSERT_FALSE(dialog().Spellcheck(QStringLiteral("kidny")));
    // The script has to be registered before Show, because a modal Show returns only once the
    // window has been closed, here by the script's click.
    dialogs.OnShow<frmSpellCheckWord>([](frmSpellCheckWord &w) {
        w.LoadSuggestions();
        // "kidney" has six letters, so the threshold starts at 6 / 5 = 1, and its distance from
        // "kidny" is exactly 1: it is just inside.
        ASSERT_EQ(w.lstLdMatches->ListCount(), 1);
        EXPECT_EQ(w.txtReplace->Text(), QStringLiteral("kidny"));
        w.lstLdMatches->SetListIndex(0); // a click on the suggestion
        EXPECT_EQ(w.txtReplace->Text(), QStringLiteral("kidney"));
        ui::Click(w.cmdChange);
    });
    dialog().Show(platform::vbModal);
    EXPECT_EQ(dialog().ReplacementWord, QStringLiteral("kidney"));

    // An emptied box does nothing: the window stays until Ignore.
    ASSERT_FALSE(dialog().Spellcheck(QStringLiteral("xyzzy")));
    dialogs.OnShow<frmSpellCheckWord>([](frmSpellCheckWord &w) {
        // Blanks count as empty here, so Change must neither close the window nor hand back a
        // blank replacement.
        w.txtReplace->SetText(QStringLiteral("  "));
        ui::Click(w.cmdChange);
        EXPECT_TRUE(w.Visible());
        ui::Click(w.cmdIgnore);
    });
    dialog().Show(platform::vbModal);
    EXPECT_TRUE(dialog().ReplacementWord.isEmpty());

    // Add stores the word in lower case, and changes nothing.
    common::Prog.RightEditDictionary = true;
    ASSERT_FALSE(dialog().Spellcheck(QStringLiteral("Renogram")));
    dialogs.OnShow<frmSpellCheckWord>([](frmSpellCheckWord &w) {
        w.LoadSuggestions();
        ASSERT_TRUE(w.cmdAdd->Enabled());
        ui::Click(w.cmdAdd);
    });
    dialog().Show(platform::vbModal);
    EXPECT_TRUE(dialog().ReplacementWord.isEmpty());
    // The same word was unknown a few lines above, so this shows that Add reached the dictionary
    // that Spellcheck reads.
    EXPECT_TRUE(dialog().Spellcheck(QStringLiteral("Renogram")));
    // A word already there in lower case is not stored again.
    dialogs.OnShow<frmSpellCheckWord>([](frmSpellCheckWord &w) {
        // Spellcheck would now answer true for this word, so the box is filled by hand. Add takes
        // its word from the box.
        w.txtBadWord->SetText(QStringLiteral("RENOGRAM"));
        ui::Click(w.cmdAdd);
    });
    dialog().Show(platform::vbModal);
    // One string checks three things: the count would show a second row, and the minimums show the
    // stored spelling and code of the single row.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) || ':' || MIN(word) || ':' || MIN(Soundex) FROM "
                                    "Build_File..Dictionary WHERE word = 'renogram'")),
              QStringLiteral("1:renogram:R528"));
}

TEST_F(SpellCheckTest, RightFiftyReachesTheDictionaryButtons)
{
    // The right is dropped first, so that the buttons can only have been enabled by the grant that
    // follows.
    ModFunc::DisableRightsControls();
    EXPECT_FALSE(dialog().cmdAdd->Enabled());
    EXPECT_FALSE(dialog().cmdOptions->Enabled());
    ModFunc::GrantRight(QStringLiteral("50"));
    EXPECT_TRUE(dialog().cmdAdd->Enabled());
    EXPECT_TRUE(dialog().cmdOptions->Enabled());
    EXPECT_TRUE(common::Prog.RightEditDictionary);
    // Closed with its close box and opened again, the window keeps the right.
    dialog().Unload();
    EXPECT_TRUE(dialog().cmdAdd->Enabled());
    // The right is withdrawn before the window is unloaded, so the next dialog() call builds the
    // window from the cleared right.
    ModFunc::DisableRightsControls();
    dialog().Unload();
    EXPECT_FALSE(dialog().cmdAdd->Enabled());
    EXPECT_FALSE(dialog().cmdOptions->Enabled());
}

// A scripted dictionary and user for the walk.
class ScriptedAsker : public resultprint::WordAsker {
public:
    QStringList known;
    std::map<QString, QString> replace;
    QString stopAt;
    QStringList asked;
    QStringList shown;
    // Logs every word before answering, known or not, so asked holds the exact order of the walk.
    bool Known(const QString &word) override
    {
        asked << word;
        return known.contains(word, Qt::CaseInsensitive);
    }
    // The walk passes no word here, so the answer is for the last one given to Known, which must
    // have been called first. An empty string means that the word is kept.
    QString AskReplacement() override
    {
        shown << asked.last();
        // Raises the same flag that the dialog's stop button leaves set. With stopAt left empty
        // nothing matches, as a word has at least one letter.
        if (asked.last() == stopAt) SpellCheckStopped = true;
        auto it = replace.find(asked.last());
        return it == replace.end() ? QString() : it->second;
    }
};

class SpellWalkTest : public SpellCheckTest {
protected:
    platform::RichTextBox &text() { return *frmSpellCheck::Default().txtText; }
    // Without a stop function the hook stays empty, and the walk has to cope with that. The hooks
    // only point to the asker, which must outlive the call.
    int walk(ScriptedAsker &asker, std::function<bool()> stop = {})
    {
        resultprint::SpellWalkHooks hooks;
        hooks.asker = &asker;
        hooks.stopTicked = std::move(stop);
        return resultprint::CheckSpelling(text(), hooks);
    }
};

TEST_F(SpellWalkTest, WordsAreRunsOfLettersAToZ)
{
    // The escape takes exactly four hex digits, so the "ve" after it is plain text. The hyphen,
    // the digit and the accented letter each end a word.
    text().SetText(QStringLiteral("Teh  cat. x-ray T2 na\u00efve"));
    ScriptedAsker asker;
    asker.known = {QStringLiteral("cat"), QStringLiteral("ray")};
    // The result counts known words as well as unknown ones: "cat" and "ray" are among the seven.
    EXPECT_EQ(walk(asker), 7); // the blank after "Teh " is no word and asks nothing
    EXPECT_EQ(asker.asked, (QStringList{"Teh", "cat", "x", "ray", "T", "na", "ve"}));
}

TEST_F(SpellWalkTest, ReplacementsKeepTheWalkAligned)
{
    text().SetText(QStringLiteral("Teh kidny is nrmal."));
    ScriptedAsker asker;
    asker.known = {QStringLiteral("is")};
    asker.replace = {{QStringLiteral("Teh"), QStringLiteral("The")},
                     {QStringLiteral("kidny"), QStringLiteral("kidney")},
                     {QStringLiteral("nrmal"), QStringLiteral("normal")}};
    // "kidney" is one letter longer than "kidny", so "is" moves from position 10 to 11. A walk
    // that kept its old positions would cut the following words wrongly.
    walk(asker);
    EXPECT_EQ(text().Text(), QStringLiteral("The kidney is normal."));
    EXPECT_EQ(asker.asked, (QStringList{"Teh", "kidny", "is", "nrmal"}));
    EXPECT_EQ(text().SelStart(), 0);
    EXPECT_EQ(text().SelLength(), 0);

    // Shorter ones too.
    text().SetText(QStringLiteral("kidneyy stone"));
    ScriptedAsker shorter;
    shorter.known = {QStringLiteral("stone")};
    shorter.replace = {{QStringLiteral("kidneyy"), QStringLiteral("kid")}};
    // Here the text shrinks by four, and "stone" moves from position 8 to 4.
    walk(shorter);
    EXPECT_EQ(text().Text(), QStringLiteral("kid stone"));
    EXPECT_EQ(shorter.asked, (QStringList{"kidneyy", "stone"}));
}

TEST_F(SpellWalkTest, StopEndsTheWalkBeforeTheNextWord)
{
    text().SetText(QStringLiteral("aaa bbb ccc ddd"));
    ScriptedAsker fromDialog;
    fromDialog.stopAt = QStringLiteral("bbb");
    walk(fromDialog);
    // "bbb" is still asked, since the stop is raised while it is being answered; "ccc" is not.
    EXPECT_EQ(fromDialog.asked, (QStringList{"aaa", "bbb"}));

    ScriptedAsker fromBox;
    fromBox.known = {QStringLiteral("aaa"), QStringLiteral("bbb"), QStringLiteral("ccc"),
                     QStringLiteral("ddd")};
    // All four words are known, so AskReplacement is never needed and only this function can end
    // the walk. It turns true once "ccc" has been asked, which must keep "ddd" from being reached.
    walk(fromBox, [&] { return fromBox.asked.size() == 3; });
    EXPECT_EQ(fromBox.asked, (QStringList{"aaa", "bbb", "ccc"}));
    EXPECT_FALSE(SpellCheckStopped); // cleared by the walk's start
}

TEST_F(SpellWalkTest, EveryRunGetsItsOwnColourBack)
{
    text().SetTextRTF(
        QStringLiteral("{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}"
                       "plain \\cf1 re\\cf2 d\\cf0  end}"));
    ScriptedAsker asker;
    // Nothing is known and nothing is replaced, so each word is asked about and kept, and its
    // colours must come out as they went in. "red" is one word made of two runs, so restoring a
    // single colour per word would fail.
    walk(asker);
    auto colourAt = [&](int pos) {
        QTextCursor c(text().document());
        // A cursor reports the format of the character before it, hence the one added to the
        // position.
        c.setPosition(pos + 1);
        return c.charFormat().foreground().color();
    };
    EXPECT_EQ(colourAt(6), QColor(255, 0, 0)); // "re" of the word "red"
    EXPECT_EQ(colourAt(8), QColor(0, 128, 0)); // its "d"
    // Checks for the property and not the colour, because an unset foreground also reads as black.
    EXPECT_FALSE([&] {
        QTextCursor c(text().document());
        c.setPosition(1);
        return c.charFormat().hasProperty(QTextFormat::ForegroundBrush);
    }()); // plain text stays without a colour of its own, not black
}

TEST_F(SpellWalkTest, StopSpellCheckInTheDialogEndsTheRunnersWalk)
{
    auto &runner = ui::Open<frmSpellCheck>();
    runner.txtText->SetText(QStringLiteral("aaa bbb ccc"));
    dialogs.OnShow<frmSpellCheckWord>([](frmSpellCheckWord &w) {
        EXPECT_EQ(w.txtBadWord->Text(), QStringLiteral("aaa"));
        ui::Click(w.cmdStopSpellCheck);
    });
    ui::Click(runner.cmdSpellCheck);
    // The dictionary holds none of the three words, so a walk that went on would have shown the
    // dialog again for "bbb".
    EXPECT_EQ(dialogs.ShownModal().size(), 1);
    EXPECT_TRUE(frmSpellCheckWord::Default().ReplacementWord.isEmpty());
    EXPECT_TRUE(SpellCheckStopped);
}

TEST_F(SpellWalkTest, TheRunnerWalksWithTheWordDialog)
{
    addWords({QStringLiteral("cat")});
    auto &runner = ui::Open<frmSpellCheck>();
    runner.txtText->SetText(QStringLiteral("Teh  cat."));
    dialogs.OnShow<frmSpellCheckWord>([](frmSpellCheckWord &w) {
        EXPECT_EQ(w.txtBadWord->Text(), QStringLiteral("Teh"));
        w.txtReplace->SetText(QStringLiteral("The"));
        ui::Click(w.cmdChange);
    });
    ui::Click(runner.cmdSpellCheck);
    // "cat" is in the dictionary, so the dialog comes up once, for "Teh" alone.
    EXPECT_EQ(dialogs.ShownModal(), QStringList{QStringLiteral("frmSpellCheckWord")});
    EXPECT_FALSE(runner.IsLoaded()); // it unloads itself at the end
}

} // namespace

// The result window's "Spell Check", on a window that carries what it does.
class frmSpellHost : public platform::Form {
    RAD_FORM(frmSpellHost)
public:
    RAD_CONTROL(RichTextBox, txtInterpretation);
    RAD_CONTROL(CommandButton, Spellcheck);
    RAD_CONTROL(Timer, tmrStartSpell);
    RAD_CONTROL(CheckBox, chkStop);
    RAD_CONTROL(TextBox, txtCheckWord);

protected:
    void Design() override
    {
        Move(0, 0, 9000, 6000);
        txtInterpretation->Move(120, 120, 8000, 4000);
        Spellcheck->Move(120, 4300, 1500, 375);
        chkStop->Move(1800, 4300, 1000, 255);
        txtCheckWord->Move(3000, 4300, 2000, 315);
        // The fields are filled by position: window, text, button, timer, stop box, and the box
        // that shows the current word.
        resultprint::AttachSpellCheck(
            {this, txtInterpretation, Spellcheck, tmrStartSpell, chkStop, txtCheckWord});
    }
};

namespace {

TEST_F(SpellCheckTest, TheResultWindowsButtonRunsOneWalkAtATime)
{
    addWords({QStringLiteral("The"), QStringLiteral("cat")});
    auto &w = ui::Open<frmSpellHost>();
    w.txtInterpretation->SetText(QStringLiteral("The cat sat."));
    EXPECT_FALSE(w.chkStop->Visible());
    // The click only starts the timer; the walk itself runs from the timer's tick.
    ui::Click(w.Spellcheck);
    EXPECT_TRUE(w.tmrStartSpell->Enabled());
    // The checks sit inside the script because the whole walk runs within fire(), and the window
    // can be seen in its busy state only while the dialog is up.
    dialogs.OnShow<frmSpellCheckWord>([&](frmSpellCheckWord &d) {
        EXPECT_EQ(d.txtBadWord->Text(), QStringLiteral("sat"));
        EXPECT_FALSE(w.Spellcheck->Enabled()); // no second walk while this one runs
        EXPECT_TRUE(w.chkStop->Visible());
        EXPECT_EQ(w.txtCheckWord->Text(), QStringLiteral("sat"));
        d.txtReplace->SetText(QStringLiteral("sits"));
        ui::Click(d.cmdChange);
    });
    // Fired by hand instead of waiting for the interval. When it returns the walk is over, and the
    // timer must be off so that it does not start another.
    w.tmrStartSpell->fire();
    EXPECT_FALSE(w.tmrStartSpell->Enabled());
    EXPECT_TRUE(w.Spellcheck->Enabled());
    EXPECT_FALSE(w.chkStop->Visible());
    EXPECT_EQ(w.MousePointer(), platform::vbDefault);
    // Only the beginning is compared, so whatever may follow the full stop is left open.
    EXPECT_TRUE(w.txtInterpretation->Text().startsWith(QStringLiteral("The cat sits.")));
    EXPECT_TRUE(w.txtCheckWord->Text().isEmpty());
}

} // namespace
