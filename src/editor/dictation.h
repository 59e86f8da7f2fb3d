#pragma once
// Dictation into the result text. "Dictate" starts the recogniser, "Stop"
// stops it; each recognised phrase goes in at the caret after one blank,
// leaving the selection and the text's formatting as they were.
//
//   dictation_ = std::make_unique<editor::Dictation>(cmdDictate, txtInterpretation);
//   cmdDictate->SetEnabled(common::Prog.SetupDictation);
//
// Speech comes from a Recognizer: the workstation's microphone through
// PocketSphinx (editor/speech_pocketsphinx.cpp) unless a test installs a
// scripted one (SetRecognizerFactory). Recognition runs off the window's
// thread; every phrase is delivered on it.

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

namespace platform {
class CommandButton;
class RichTextBox;
} // namespace platform

namespace editor {

class Recognizer {
public:
    virtual ~Recognizer() = default;
    // Starts listening; false with the reason when it cannot (no microphone,
    // no model). Phrases then arrive through onPhrase on the window's thread.
    virtual bool Start(QString *error) = 0;
    virtual void Stop() = 0;
    std::function<void(const QString &phrase)> onPhrase;
};

using RecognizerFactory = std::function<std::unique_ptr<Recognizer>()>;
// Installs the factory of every later Dictation; an empty one restores the
// microphone's.
void SetRecognizerFactory(RecognizerFactory factory);
// The microphone's recogniser (nullptr when this build has no speech).
std::unique_ptr<Recognizer> MicrophoneRecognizer();
// A recogniser over a recording of 16 kHz 16-bit mono samples instead of
// the microphone (nullptr without speech), for checking the real decoder.
std::unique_ptr<Recognizer> RecordingRecognizer(const QString &rawFile);

// Puts a phrase into the box at the caret: one blank, then the phrase. The
// selection (if any) stays and is not replaced; the caret ends after the
// phrase.
void InsertPhrase(platform::RichTextBox &box, const QString &phrase);

class Dictation {
public:
    Dictation(platform::CommandButton *button, platform::RichTextBox *text);
    // Dictation stops with the window.
    ~Dictation();

    void cmdDictate_Click();
    bool Listening() const;

private:
    QPointer<platform::CommandButton> button_;
    QPointer<platform::RichTextBox> text_;
    std::unique_ptr<Recognizer> recognizer_;
};

} // namespace editor
