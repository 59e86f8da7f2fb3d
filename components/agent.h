#pragma once
// The assistant characters: a character file is loaded under an id, fetched
// by id, and shown as a small notice window with the character's name and
// what it says. The character files themselves are not read; a test can
// declare one missing to reach the start-up's failure path.

#include <QPointer>
#include <QString>

#include <map>
#include <memory>

class QLabel;
class QWidget;

namespace components {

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
    void MoveTo(int x, int y);
    void Stop();
    bool IdleOn = true;

    bool Visible() const;
    const QString &LastSpoken() const { return spoken_; }
    const QString &LastPlayed() const { return played_; }
    QWidget *widget() const;

private:
    void ensureWidget();
    QString name_, spoken_, played_;
    QPointer<QWidget> widget_;
    QPointer<QLabel> text_;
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

private:
    std::map<QString, std::unique_ptr<AgentCharacter>> characters_;
};

// Test hook: character files whose base name (e.g. "merlin.acs") is
// declared missing, case-insensitively.
void SetAgentFileMissing(const QString &fileName, bool missing = true);
void ClearAgentFilesMissing();

} // namespace components
