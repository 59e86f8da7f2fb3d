#include "resultprint/spell_walk.h"

#include "platform/richtext/richtextbox.h"
#include "resultprint/spellcheck_word.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <vector>

namespace resultprint {

namespace {

bool running = false;

class DialogAsker : public WordAsker {
public:
    bool Known(const QString &word) override { return frmSpellCheckWord::Default().Spellcheck(word); }
    QString AskReplacement() override
    {
        frmSpellCheckWord::Default().Show(platform::vbModal);
        return frmSpellCheckWord::Default().ReplacementWord;
    }
};

bool isAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

// The character formats of [from, from + length), run by run, so each run
// gets its own colour back after the word was painted blue.
struct Run {
    int from;
    int length;
    QTextCharFormat format;
};

std::vector<Run> runsOf(QTextDocument *doc, int from, int length)
{
    std::vector<Run> runs;
    const int end = from + length;
    QTextCursor c(doc);
    int pos = from;
    while (pos < end) {
        c.setPosition(pos + 1);
        const QTextCharFormat f = c.charFormat(); // the character before the cursor
        int next = pos + 1;
        // Extend while the next character has the same format.
        while (next < end) {
            c.setPosition(next + 1);
            if (c.charFormat() != f) break;
            ++next;
        }
        runs.push_back({pos, next - pos, f});
        pos = next;
    }
    return runs;
}

void restore(QTextDocument *doc, const std::vector<Run> &runs)
{
    QTextCursor c(doc);
    for (const Run &r : runs) {
        c.setPosition(r.from);
        c.setPosition(r.from + r.length, QTextCursor::KeepAnchor);
        c.setCharFormat(r.format);
    }
}

struct Guard {
    Guard() { running = true; }
    ~Guard() { running = false; }
};

} // namespace

std::unique_ptr<WordAsker> DialogWordAsker()
{
    return std::make_unique<DialogAsker>();
}

bool SpellWalkRunning()
{
    return running;
}

int CheckSpelling(platform::RichTextBox &box, const SpellWalkHooks &hooks)
{
    if (running) return 0;
    Guard guard;
    std::unique_ptr<WordAsker> own;
    WordAsker *asker = hooks.asker;
    if (!asker) {
        own = DialogWordAsker();
        asker = own.get();
    }
    auto pump = [&] {
        if (hooks.pump) hooks.pump();
    };
    auto found = [&](const QString &text) {
        if (hooks.found) hooks.found(text);
    };
    SpellCheckStopped = false;
    pump();

    QTextDocument *doc = box.document();
    const QColor blue(0x00, 0x00, 0xFF); // &HFF0000: blue, green, red from high to low
    int looked = 0;
    int p = 0;
    for (;;) {
        // The text is read once per pass, not once per character.
        const QString text = box.Text();
        if (p >= text.size() || SpellCheckStopped || (hooks.stopTicked && hooks.stopTicked())) break;
        int e = p;
        while (e < text.size() && isAsciiLetter(text.at(e)))
            ++e;
        // e is now the 0-based position of the character that ended the word.
        const int length = e - p;
        box.SetSelStart(p);
        box.SetSelLength(length);
        const QString word = text.mid(p, length);
        if (hooks.showWord) hooks.showWord(word);
        if (length > 0) {
            std::vector<Run> runs = runsOf(doc, p, length);
            box.SetSelColor(blue);
            found(QString());
            pump();
            ++looked;
            const bool known = asker->Known(word);
            pump();
            if (known) {
                found(QStringLiteral("Found"));
            } else {
                found(QStringLiteral("Not Found"));
                const QString replacement = asker->AskReplacement();
                if (!replacement.isEmpty()) {
                    box.SetSelStart(p);
                    box.SetSelLength(length);
                    box.SetSelText(replacement);
                    e += static_cast<int>(replacement.size()) - length;
                    // The replacement takes the colour of the word's first run.
                    runs.resize(1);
                    runs.front().length = static_cast<int>(replacement.size());
                }
            }
            restore(doc, runs);
            box.SetSelStart(p);
            box.SetSelLength(e - p);
        }
        // The character that ended the word is passed over.
        p = e + 1;
    }
    box.SetSelStart(0);
    box.SetSelLength(0);
    if (hooks.showWord) hooks.showWord(QString());
    return looked;
}

} // namespace resultprint
