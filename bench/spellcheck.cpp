// The spell checker on the demo department's dictionary (the word list the
// build writes, about 150,000 words): a result of 3,000 words walked with the
// word dialog stubbed (goal under 300 ms), and the suggestions for one
// misspelt word (goal under 50 ms).
#include "common/session.h"
#include "platform/richtext/richtextbox.h"
#include "platform/services/services.h"
#include "resultprint/dictionary.h"
#include "resultprint/spell_walk.h"
#include "resultprint/spellcheck_word.h"

#include "support/bench_support.h"

#include <QCoreApplication>
#include <QDir>

namespace {

void seedDictionary()
{
    static bool done = false;
    if (done) return;
    done = true;
    common::SetUserSession(
        std::make_shared<common::FixedUserSession>(benchsupport::DemoConnection(), QStringLiteral("1001")));
    // The build writes the list beside the program, one folder up from here.
    platform::SetProgramFolder(
        QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).absolutePath());
    resultprint::RebuildDictionary(resultprint::WordListPath(), {});
}

// The dictionary answers; the user ignores every word it lacks.
class IgnoringUser : public resultprint::WordAsker {
public:
    bool Known(const QString &word) override { return frmSpellCheckWord::Default().Spellcheck(word); }
    QString AskReplacement() override { return QString(); }
};

QString threeThousandWords()
{
    const QString sentence = QStringLiteral(
        "The liver is normal in size with homogeneous echotexture and no focal lesion seen. "
        "The gallbladder is well distended without stones and the common bile duct measures four mm. "
        "Both kidneys are normal in size, the renal cortex is preserved, no hydronephrosis, "
        "the spleen and pancreas are unremarkable. Impresion: normal abdominl ultrasound study. ");
    QString text;
    int words = 0;
    while (words < 3000) {
        text += sentence;
        words += static_cast<int>(sentence.split(QLatin1Char(' '), Qt::SkipEmptyParts).size());
    }
    return text;
}

void BM_WalkThreeThousandWords(benchmark::State &state)
{
    seedDictionary();
    platform::RichTextBox box;
    IgnoringUser user;
    resultprint::SpellWalkHooks hooks;
    hooks.asker = &user;
    const QString text = threeThousandWords();
    int looked = 0;
    for (auto _ : state) {
        state.PauseTiming();
        box.SetText(text);
        state.ResumeTiming();
        looked = resultprint::CheckSpelling(box, hooks);
    }
    state.counters["words"] = looked;
}
BENCHMARK(BM_WalkThreeThousandWords)->Unit(benchmark::kMillisecond);

void BM_SuggestionsForOneWord(benchmark::State &state)
{
    seedDictionary();
    frmSpellCheckWord &dialog = frmSpellCheckWord::Default();
    for (auto _ : state) {
        if (dialog.Spellcheck(QStringLiteral("abdominl"))) state.SkipWithError("the word was found");
        dialog.LoadSuggestions();
    }
    state.counters["matches"] = dialog.lstLdMatches->ListCount();
    state.counters["candidates"] = dialog.lstSuggestions->ListCount();
}
BENCHMARK(BM_SuggestionsForOneWord)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return benchsupport::RunHeadless(argc, argv, [] { frmSpellCheckWord::Default().Unload(); });
}
