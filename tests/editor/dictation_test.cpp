// Dictation: phrases put in at the caret, the Dictate / Stop button, and one
// recorded utterance through the real recogniser.

#include "fixture.h"

#include <QFile>

namespace {

// Stands in for speech recognition: the test decides whether starting succeeds and what is heard.
class ScriptedRecognizer : public editor::Recognizer {
public:
    // Points at the fixture's counter, so the count is kept outside the recogniser, which the
    // editor owns.
    int *starts;
    bool fail = false;
    explicit ScriptedRecognizer(int *s) : starts(s) {}
    bool Start(QString *error) override
    {
        if (fail) {
            *error = QStringLiteral("No microphone could be opened for dictation.");
            return false;
        }
        ++*starts;
        return true;
    }
    void Stop() override {}
    // Delivers the phrase even after Stop, which lets a test check that the editor itself ignores
    // phrases while dictation is off.
    void say(const QString &phrase) { onPhrase(phrase); }
};

class DictationTest : public EditorTest {
protected:
    ScriptedRecognizer *recognizer = nullptr;
    int starts = 0;
    int created = 0;
    void script(bool fail = false)
    {
        // Installs the factory only; a recogniser is created when the editor asks for one, and the
        // fail flag is copied into the lambda for then.
        editor::SetRecognizerFactory([this, fail] {
            ++created;
            auto r = std::make_unique<ScriptedRecognizer>(&starts);
            r->fail = fail;
            // Ownership passes to the caller on return, so this plain pointer is valid only as
            // long as the editor keeps the recogniser.
            recognizer = r.get();
            return r;
        });
    }
};

TEST_F(DictationTest, PhrasesGoInAtTheCaretAfterOneBlank)
{
    script();
    text().SetTextRTF(QStringLiteral("{\\rtf1\\ansi {\\b Liver} normal\\par}"));
    ui::Click(host().cmdDictate);
    EXPECT_EQ(host().cmdDictate->Caption(), QStringLiteral("Stop"));
    text().SetSelStart(5);
    recognizer->say(QStringLiteral("is enlarged"));
    EXPECT_TRUE(text().Text().startsWith(QStringLiteral("Liver is enlarged normal")));
    // The caret ends behind the phrase: 5, plus one blank, plus the 11 letters and blank of "is
    // enlarged", gives 17.
    EXPECT_EQ(text().SelStart(), 17);
    text().SetSelStart(1);
    EXPECT_EQ(text().SelBold(), std::optional<bool>(true)); // the formatting stays

    // A selection is not replaced.
    text().SetSelStart(17);
    text().SetSelLength(7); // " normal"
    // The phrase goes in at the start of the selection, position 17, and " normal" is still there
    // after it.
    recognizer->say(QStringLiteral("and"));
    EXPECT_TRUE(text().Text().startsWith(QStringLiteral("Liver is enlarged and normal")));

    // At position 0 a blank leads the text.
    text().SetSelStart(0);
    recognizer->say(QStringLiteral("The"));
    EXPECT_TRUE(text().Text().startsWith(QStringLiteral(" TheLiver"))); // nothing after the phrase

    ui::Click(host().cmdDictate);
    EXPECT_EQ(host().cmdDictate->Caption(), QStringLiteral("Dictate"));
    const QString before = text().Text();
    recognizer->say(QStringLiteral("ignored")); // off: nothing goes in
    EXPECT_EQ(text().Text(), before);
    ui::Click(host().cmdDictate);
    // Switching on again starts the same recogniser a second time.
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(created, 1); // the recogniser is made once per window
}

TEST_F(DictationTest, NoMicrophoneGivesAMessage)
{
    script(true);
    dialogs.Answer(QStringLiteral("No microphone could be opened"));
    ui::Click(host().cmdDictate);
    // The failed start leaves the button at "Dictate", so the next click tries to start again.
    EXPECT_EQ(host().cmdDictate->Caption(), QStringLiteral("Dictate"));
}

TEST_F(DictationTest, ALongDocumentStillTakesAPhrase)
{
    script();
    text().SetText(QString(40000, QLatin1Char('a')));
    ui::Click(host().cmdDictate);
    text().SetSelStart(40000);
    recognizer->say(QStringLiteral("end"));
    // One blank and three letters on top of 40000 characters.
    EXPECT_EQ(text().TextLength(), 40004);
    EXPECT_EQ(text().SelStart(), 40004);
}

TEST_F(DictationTest, ARecordedUtteranceThroughTheRealRecogniser)
{
    const QString recording = QStringLiteral("/usr/share/pocketsphinx/test/data/goforward.raw");
    if (!QFile::exists(recording)) GTEST_SKIP() << "pocketsphinx-testdata is not installed";
    // A null result means that the build cannot recognise speech, so the test is skipped before
    // the factory is installed.
    std::unique_ptr<editor::Recognizer> probe = editor::RecordingRecognizer(recording);
    if (!probe) GTEST_SKIP() << "this build has no speech recognition";
    editor::SetRecognizerFactory([recording] { return editor::RecordingRecognizer(recording); });
    text().SetText(QStringLiteral("Heard:"));
    text().SetSelStart(6);
    ui::Click(host().cmdDictate);
    // Phrases arrive some time after the click. "Heard:" is 6 characters long, so more than 12
    // means that at least 7 have been added.
    ASSERT_TRUE(ui::WaitFor([&] { return text().Text().size() > 12; }));
    EXPECT_TRUE(text().Text().startsWith(QStringLiteral("Heard: go forward"))) << text().Text().toStdString();
}

} // namespace

namespace {

// Counts stops in the test's own variable, which can still be read after the window has dropped
// the recogniser.
class StopCounting : public editor::Recognizer {
public:
    int *stops;
    explicit StopCounting(int *s) : stops(s) {}
    bool Start(QString *) override { return true; }
    void Stop() override { ++*stops; }
};

TEST_F(EditorTest, DictationStopsWhenTheWindowCloses)
{
    int stops = 0;
    editor::SetRecognizerFactory([&] { return std::make_unique<StopCounting>(&stops); });
    ui::Click(host().cmdDictate);
    host().Unload();
    // Exactly one stop: unloading must end a running dictation, and must not end it twice.
    EXPECT_EQ(stops, 1);
}

} // namespace
