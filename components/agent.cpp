#include "components/agent.h"

#include "components/registry.h"

#include <QLabel>
#include <QSet>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace components {

namespace {
QSet<QString> &missingFiles()
{
    static QSet<QString> files;
    return files;
}
constexpr long ErrFileNotFound = 53;
} // namespace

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
    delete widget_.data();
}

void AgentCharacter::ensureWidget()
{
    if (widget_) return;
    auto *w = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    w->setObjectName(QStringLiteral("agent_") + name_);
    w->setAttribute(Qt::WA_ShowWithoutActivating);
    w->setStyleSheet(QStringLiteral("QWidget { background: #ffffe1; border: 1px solid #808080; }"));
    auto *layout = new QVBoxLayout(w);
    auto *title = new QLabel(name_, w);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    text_ = new QLabel(w);
    text_->setWordWrap(true);
    text_->setMaximumWidth(260);
    layout->addWidget(text_);
    widget_ = w;
    if (x_ >= 0) widget_->move(x_, y_);
}

void AgentCharacter::Show()
{
    ensureWidget();
    widget_->adjustSize();
    widget_->show();
}

void AgentCharacter::Hide()
{
    if (widget_) widget_->hide();
}

void AgentCharacter::Speak(const QString &text)
{
    spoken_ = text;
    ensureWidget();
    text_->setText(text);
    widget_->adjustSize();
}

void AgentCharacter::Play(const QString &animation)
{
    played_ = animation;
}

void AgentCharacter::MoveTo(int x, int y)
{
    x_ = x;
    y_ = y;
    if (widget_) widget_->move(x, y);
}

void AgentCharacter::Stop()
{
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
    if (missingFiles().contains(fileName.toLower()))
        throw ComponentError(ErrFileNotFound, QStringLiteral("File not found: ") + path);
    characters_[id.toLower()] = std::make_unique<AgentCharacter>(id);
}

AgentCharacter &Agent::Characters(const QString &id)
{
    const auto it = characters_.find(id.toLower());
    if (it == characters_.end())
        throw ComponentError(ErrFileNotFound, QStringLiteral("No character loaded as ") + id);
    return *it->second;
}

bool Agent::Loaded(const QString &id) const
{
    return characters_.count(id.toLower()) != 0;
}

void Agent::Characters_Unload(const QString &id)
{
    characters_.erase(id.toLower());
}

} // namespace components
