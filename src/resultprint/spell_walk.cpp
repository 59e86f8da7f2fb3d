#include "resultprint/spell_walk.h"

#include "platform/richtext/richtextbox.h"
#include "resultprint/spellcheck_word.h"

#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>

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

// The word under check is shown blue as an extra selection over the text:
// the document itself is not recoloured, so every run of a word keeps its
// own colour and the walk leaves nothing in the undo history.
void highlight(platform::RichTextBox &box, int from, int length)
{
    QList<QTextEdit::ExtraSelection> marks;
    if (length > 0) {
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(box.document());
        mark.cursor.setPosition(from);
        mark.cursor.setPosition(from + length, QTextCursor::KeepAnchor);
        mark.format.setForeground(QColor(0x00, 0x00, 0xFF)); // &HFF0000: blue, green, red from high to low
        marks << mark;
    }
    box.setExtraSelections(marks);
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

int CheckSpelling(platform::RichTextBox &textBox, const SpellWalkHooks &hooks)
{
    if (running) return 0;
    Guard guard;
    // The window may close while events run between words, and its box go
    // with it: the walk then stops without touching it again.
    QPointer<platform::RichTextBox> alive(&textBox);
    auto stopped = [&] { return !alive || SpellCheckStopped || (hooks.stopTicked && hooks.stopTicked()); };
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

    int looked = 0;
    int p = 0;
    for (;;) {
        if (stopped()) break;
        platform::RichTextBox &box = *alive;
        // The text is read once per pass, not once per character.
        const QString text = box.Text();
        if (p >= text.size()) break;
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
            highlight(box, p, length);
            found(QString());
            pump();
            if (stopped()) break;
            ++looked;
            const bool known = asker->Known(word);
            pump();
            if (stopped()) break;
            if (known) {
                found(QStringLiteral("Found"));
            } else {
                found(QStringLiteral("Not Found"));
                const QString replacement = asker->AskReplacement();
                if (!alive) break;
                if (!replacement.isEmpty()) {
                    box.SetSelStart(p);
                    box.SetSelLength(length);
                    box.SetSelText(replacement);
                    // The replacement takes the formatting of the word's start.
                    e += static_cast<int>(replacement.size()) - length;
                }
            }
            highlight(box, p, 0);
            box.SetSelStart(p);
            box.SetSelLength(e - p);
        }
        // The character that ended the word is passed over.
        p = e + 1;
    }
    if (alive) {
        highlight(*alive, 0, 0);
        alive->SetSelStart(0);
        alive->SetSelLength(0);
        if (hooks.showWord) hooks.showWord(QString());
    }
    return looked;
}

} // namespace resultprint
