#pragma once
// The assistant characters: a character file is loaded under an id, fetched
// by id (exactly, case-sensitive), and appears as a small animated figure
// with a speech balloon. What a character says is also spoken aloud through
// the `espeak-ng` program where the machine has it; without it, on a
// headless display or with RADIOLOGY_SILENT set, the character is silent.
// The character files themselves are not read; a test can declare one
// missing to reach the start-up's failure path.

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>

class QLabel;
class QWidget;

namespace components {

class CharacterFigure;

class AgentCharacter {
public:
    explicit AgentCharacter(QString name);
    ~AgentCharacter();
    AgentCharacter(const AgentCharacter &) = delete;
    AgentCharacter &operator=(const AgentCharacter &) = delete;

    const QString &Name() const { return name_; }
    void Show();
    void Hide();
    void Speak(const QString &text);
    void Play(const QString &animation);
    // Screen pixels of the character's frame.
    void MoveTo(int x, int y);
    void Stop();
    bool IdleOn = true;

    bool Visible() const;
    const QString &LastSpoken() const { return spoken_; }
    const QString &LastPlayed() const { return played_; }
    // Every request in the order it was made ("Play Wave", "Hide",
    // "MoveTo 640,125", "Speak You have...").
    const QStringList &Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }
    QWidget *widget() const;

    // Run on a double-click of the figure with the character's id.
    std::function<void(const QString &CharacterID)> DblClick;

private:
    void ensureWidget();
    QString name_, spoken_, played_;
    QStringList calls_;
    QPointer<QWidget> widget_;
    QPointer<CharacterFigure> figure_;
    QPointer<QLabel> balloon_;
    int x_ = -1, y_ = -1;
};

// The character control of a window.
class Agent {
public:
    // Loads the character file `path` under `id`; raises ComponentError
    // (number 53, "File not found") when the file is declared missing.
    void Characters_Load(const QString &id, const QString &path);
    // Raises ComponentError when no character is loaded under `id`.
    AgentCharacter &Characters(const QString &id);
    bool Loaded(const QString &id) const;
    void Characters_Unload(const QString &id);

    // The control's double-click: the id of the character double-clicked.
    std::function<void(const QString &CharacterID)> DblClick;

private:
    std::map<QString, std::unique_ptr<AgentCharacter>> characters_;
};

// Test hook: character files whose base name (e.g. "merlin.acs") is
// declared missing, case-insensitively.
void SetAgentFileMissing(const QString &fileName, bool missing = true);
void ClearAgentFilesMissing();

// Where spoken text goes. The default speaks it with `espeak-ng`, one text
// after the other, when SpeechAvailable(); a test puts a recorder in place
// (empty restores the default).
void SetSpeechOutput(std::function<void(const QString &text)> output);
// Whether the default output will be heard: the program is installed, the
// display is a real one and RADIOLOGY_SILENT is not set.
bool SpeechAvailable();

} // namespace components
