/*
 * Shows assistant characters as small always-on-top windows and speaks their texts aloud. An Agent
 * owns its characters by id, and each character builds its window only when it is first shown or
 * made to speak. A spoken text goes to the balloon and then to either the replaceable output
 * function or a queue that runs one speech process at a time. A double-click travels the other
 * way, from the figure to the character to the Agent's handler. The missing-file names and the
 * speech output are shared by the whole program and have no lock, so they belong to one thread.
 */
#include "components/agent.h"

#include "components/registry.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <deque>

namespace components {

namespace {
// Names are kept in lower case; whoever looks one up must lower it too.
QSet<QString> &missingFiles()
{
    static QSet<QString> files;
    return files;
}
constexpr long ErrFileNotFound = 53;

// An empty function stands for the default speech.
std::function<void(const QString &)> &speechOutput()
{
    static std::function<void(const QString &)> output;
    return output;
}

// The speaking program runs one text at a time, as the character queues
// its requests; the queue lives as long as the program.
class SpeechQueue : public QObject {
public:
    void add(const QString &text)
    {
        pending_.push_back(text);
        next();
    }

private:
    // Starts the next text unless one is still being spoken; both add and the end of a process
    // call it, so the queue drains itself. The "--" argument ends the options, so a text that
    // begins with a dash is spoken and not taken as a switch.
    void next()
    {
        if (busy_ || pending_.empty()) return;
        const QString text = pending_.front();
        pending_.pop_front();
        auto *process = new QProcess(this);
        busy_ = true;
        // The process is released with deleteLater because this runs inside one of its own
        // signals, where deleting it at once would be unsafe.
        auto finished = [this, process] {
            process->deleteLater();
            busy_ = false;
            next();
        };
        QObject::connect(process, &QProcess::finished, this, finished);
        // A process that never started sends no finished signal, so the queue would stay busy for
        // good. Other errors are ignored here: a crash also sends finished, and handling both
        // would start two texts at once.
        QObject::connect(process, &QProcess::errorOccurred, this, [finished](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart) finished();
        });
        // The text is one argument: nothing in it reaches a shell.
        process->start(QStringLiteral("espeak-ng"), {QStringLiteral("--"), text});
    }

    std::deque<QString> pending_;
    bool busy_ = false;
};

// A replaced output comes before the availability check, so a recorder receives the text even on a
// silent or headless machine.
void speak(const QString &text)
{
    if (speechOutput()) {
        speechOutput()(text);
        return;
    }
    if (!SpeechAvailable()) return;
    static SpeechQueue *queue = new SpeechQueue;
    queue->add(text);
}
} // namespace

void SetSpeechOutput(std::function<void(const QString &text)> output)
{
    speechOutput() = std::move(output);
}

bool SpeechAvailable()
{
    // Any non-empty value silences the program, even "0".
    if (!qEnvironmentVariableIsEmpty("RADIOLOGY_SILENT")) return false;
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return false;
    // The search for the program runs once and its answer is kept, so an installation made while
    // the program runs is noticed only after a restart.
    static const bool installed = !QStandardPaths::findExecutable(QStringLiteral("espeak-ng")).isEmpty();
    return installed;
}

// The figure: a small round assistant that bobs and blinks while shown and
// waves its hand while an animation plays.
class CharacterFigure : public QWidget {
public:
    CharacterFigure(const QString &name, QWidget *parent)
        : QWidget(parent), wizard_(name == QLatin1String("merlin"))
    {
        setFixedSize(72, 84);
        timer_.setInterval(120);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] {
            ++frame_;
            if (waving_ > 0) --waving_;
            update();
        });
    }
    // Sixteen ticks of 120 ms make the wave last a little under two seconds.
    void wave() { waving_ = 16; }
    std::function<void()> doubleClicked;

protected:
    // The timer runs only while the figure is visible, so a hidden character costs no repaints.
    void showEvent(QShowEvent *) override { timer_.start(); }
    void hideEvent(QHideEvent *) override { timer_.stop(); }
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        event->accept();
        if (doubleClicked) doubleClicked();
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The body moves every third frame through the offsets 0, 1, 2, 1, so one full bob takes
        // twelve frames, about 1.4 seconds.
        const int bob = (frame_ / 3) % 4 == 0 ? 0 : ((frame_ / 3) % 2 == 0 ? 2 : 1);
        const QColor body = wizard_ ? QColor(0x3B, 0x4C, 0x9E) : QColor(0x8E, 0x44, 0xAD);
        p.setPen(Qt::NoPen);
        p.setBrush(body);
        p.drawEllipse(QRect(14, 30 + bob, 44, 48));
        p.setBrush(QColor(0xF5, 0xD0, 0xA9));
        p.drawEllipse(QRect(20, 14 + bob, 32, 30));
        if (wizard_) {
            p.setBrush(body);
            const QPolygon hat({QPoint(18, 22 + bob), QPoint(54, 22 + bob), QPoint(36, 0 + bob)});
            p.drawPolygon(hat);
        }
        // Eyes, closed for one frame in twenty.
        p.setPen(QPen(Qt::black, 2));
        if (frame_ % 20 == 0) {
            p.drawLine(28, 28 + bob, 32, 28 + bob);
            p.drawLine(40, 28 + bob, 44, 28 + bob);
        } else {
            p.setBrush(Qt::black);
            p.drawEllipse(QPoint(30, 28 + bob), 2, 2);
            p.drawEllipse(QPoint(42, 28 + bob), 2, 2);
        }
        // Qt counts arc angles in sixteenths of a degree: this starts at 200 degrees and sweeps
        // 140 through the bottom, which draws a smile.
        p.drawArc(QRect(29, 31 + bob, 14, 7), 200 * 16, 140 * 16);
        // Negative offsets raise the hand, as y grows downwards. While waving it alternates
        // between -14 and -6 every two ticks, and at rest it hangs 10 pixels below the shoulder.
        const int arm = waving_ > 0 ? ((waving_ / 2) % 2 == 0 ? -14 : -6) : 10;
        p.drawLine(56, 46 + bob, 68, 46 + bob + arm);
    }

private:
    QTimer timer_;
    int frame_ = 0;
    int waving_ = 0;
    bool wizard_;
};

void SetAgentFileMissing(const QString &fileName, bool missing)
{
    if (missing)
        missingFiles().insert(fileName.toLower());
    else
        missingFiles().remove(fileName.toLower());
}

void ClearAgentFilesMissing()
{
    missingFiles().clear();
}

AgentCharacter::AgentCharacter(QString name) : name_(std::move(name)) {}

AgentCharacter::~AgentCharacter()
{
    // The pointer turns null if the window was already destroyed, so this never deletes twice. The
    // balloon and the figure are children and go with the window.
    delete widget_.data();
}

// Builds the window once, and again if it was destroyed meanwhile. The figure's handler captures
// this character, which holds because the destructor deletes the window first.
void AgentCharacter::ensureWidget()
{
    if (widget_) return;
    auto *w = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    w->setObjectName(QStringLiteral("agent_") + name_);
    // Keeps the keyboard focus in the window the user is working in when the character appears.
    w->setAttribute(Qt::WA_ShowWithoutActivating);
    w->setAttribute(Qt::WA_TranslucentBackground);
    auto *layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    balloon_ = new QLabel(w);
    balloon_->setWordWrap(true);
    balloon_->setMaximumWidth(240);
    balloon_->setStyleSheet(QStringLiteral(
        "QLabel { background: #ffffe1; border: 1px solid #808080; border-radius: 8px; padding: 6px; }"));
    balloon_->hide();
    layout->addWidget(balloon_);
    figure_ = new CharacterFigure(name_, w);
    figure_->setToolTip(name_);
    figure_->doubleClicked = [this] {
        if (DblClick) DblClick(name_);
    };
    layout->addWidget(figure_, 0, Qt::AlignLeft);
    widget_ = w;
    // A position asked for before the window existed was only stored, and is applied here; -1
    // means none was asked for.
    if (x_ >= 0) widget_->move(x_, y_);
}

void AgentCharacter::Show()
{
    calls_ << QStringLiteral("Show");
    ensureWidget();
    widget_->adjustSize();
    widget_->show();
}

void AgentCharacter::Hide()
{
    calls_ << QStringLiteral("Hide");
    if (widget_) widget_->hide();
}

// Makes the balloon visible but not a hidden window: that still needs Show. The size is adjusted
// after the text is set, because the balloon's height depends on it.
void AgentCharacter::Speak(const QString &text)
{
    calls_ << QStringLiteral("Speak ") + text;
    spoken_ = text;
    ensureWidget();
    balloon_->setText(text);
    balloon_->show();
    widget_->adjustSize();
    speak(text);
}

// Every animation name plays the same wave; before the window exists the request is only recorded.
void AgentCharacter::Play(const QString &animation)
{
    calls_ << QStringLiteral("Play ") + animation;
    played_ = animation;
    if (figure_) figure_->wave();
}

void AgentCharacter::MoveTo(int x, int y)
{
    calls_ << QStringLiteral("MoveTo %1,%2").arg(x).arg(y);
    x_ = x;
    y_ = y;
    if (widget_) widget_->move(x, y);
}

void AgentCharacter::Stop()
{
    calls_ << QStringLiteral("Stop");
    played_.clear();
}

bool AgentCharacter::Visible() const
{
    return widget_ && widget_->isVisible();
}

QWidget *AgentCharacter::widget() const
{
    return widget_.data();
}

void Agent::Characters_Load(const QString &id, const QString &path)
{
    // The system names the files with backslashes, which are no separators here.
    const QString fileName = path.mid(std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')) + 1);
    // Checked before anything is replaced, so a failed load leaves a character already under this
    // id in place.
    if (missingFiles().contains(fileName.toLower()))
        throw ComponentError(ErrFileNotFound, QStringLiteral("File not found: ") + path);
    auto character = std::make_unique<AgentCharacter>(id);
    // The Agent's handler is looked up at the click, so it may be set after loading. The capture
    // ties the character to this object's address, so an Agent must not be moved while it has
    // characters.
    character->DblClick = [this](const QString &characterId) {
        if (DblClick) DblClick(characterId);
    };
    // Loading an id again destroys its former character together with its window.
    characters_[id] = std::move(character);
}

// The reference is good only until that id is unloaded or loaded again.
AgentCharacter &Agent::Characters(const QString &id)
{
    const auto it = characters_.find(id);
    if (it == characters_.end())
        throw ComponentError(ErrFileNotFound, QStringLiteral("No character loaded as ") + id);
    return *it->second;
}

bool Agent::Loaded(const QString &id) const
{
    return characters_.count(id) != 0;
}

void Agent::Characters_Unload(const QString &id)
{
    characters_.erase(id);
}

} // namespace components
