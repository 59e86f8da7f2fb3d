/*
 * Runs the Dictate/Stop button and puts recognised phrases into the result text. The button's
 * caption holds the state: a click starts or stops by it, and Listening reads it too. The
 * recogniser is made at the first start and kept for later ones.
 */
#include "editor/dictation.h"

#include "platform/dialogs/dialogs.h"
#include "platform/forms/controls.h"
#include "platform/richtext/richtextbox.h"

#include <QTextCursor>

namespace editor {

namespace {

RecognizerFactory &installedRecognizer()
{
    static RecognizerFactory factory;
    return factory;
}

} // namespace

void SetRecognizerFactory(RecognizerFactory factory)
{
    installedRecognizer() = std::move(factory);
}

void InsertPhrase(platform::RichTextBox &box, const QString &phrase)
{
    // With the caret at 5, "no fracture" (11 characters) ends at 5 + 1 + 11 = 17. A separate
    // cursor without a selection does the insert, so selected text is not overwritten.
    const int at = box.SelStart();
    const int selected = box.SelLength();
    QTextCursor cursor(box.document());
    cursor.setPosition(at);
    // The blank and the phrase take the formatting of the text they join.
    cursor.insertText(QStringLiteral(" ") + phrase);
    const int end = at + 1 + static_cast<int>(phrase.size());
    box.SetSelStart(end);
    (void)selected; // the selected text stays in the document, after the phrase
}

Dictation::Dictation(platform::CommandButton *button, platform::RichTextBox *text)
    : button_(button), text_(text)
{
    button->SetCaption(QStringLiteral("Dictate"));
    button->Click = [this] { cmdDictate_Click(); };
}

Dictation::~Dictation()
{
    if (recognizer_) recognizer_->Stop();
}

bool Dictation::Listening() const
{
    return button_ && button_->Caption() == QLatin1String("Stop");
}

void Dictation::cmdDictate_Click()
{
    if (!button_) return;
    const QString caption = button_->Caption();
    if (caption == QLatin1String("Dictate")) {
        if (!recognizer_) {
            // A recogniser already made is kept, so a factory installed later does not affect this
            // Dictation.
            recognizer_ = installedRecognizer() ? installedRecognizer()() : MicrophoneRecognizer();
            if (!recognizer_) {
                platform::MsgBox(QStringLiteral("Dictation is not available on this workstation: no speech "
                                                "recognition is installed."),
                                 platform::vbOKOnly);
                return;
            }
            recognizer_->onPhrase = [this](const QString &phrase) {
                // Drops phrases that arrive after Stop or once the box is gone.
                if (text_ && Listening()) InsertPhrase(*text_, phrase);
            };
        }
        QString error;
        // The caption changes only after a successful start, so after a failure the next click
        // tries again.
        if (!recognizer_->Start(&error)) {
            platform::MsgBox(error, platform::vbOKOnly);
            return;
        }
        button_->SetCaption(QStringLiteral("Stop"));
    } else if (caption == QLatin1String("Stop")) {
        recognizer_->Stop();
        button_->SetCaption(QStringLiteral("Dictate"));
    }
}

} // namespace editor
