#pragma once
// Menus: each menu item is a control of its window (mnuFile, mnuExit ...).
// Design() builds the tree:
//   mnuFile->SetCaption("&File");   AddMenu(mnuFile);
//   mnuExit->SetCaption("E&xit");   mnuExit->SetShortcut(QKeySequence("Ctrl+Q"));
//   mnuFile->Add(mnuExit);          mnuExit->Click = [this] { Unload(); };
// A caption of "-" makes a separator. Items nest to any depth. A hidden
// top-level menu still serves as a popup menu (Form::PopupMenu).

#include "platform/forms/control.h"

#include <QAction>
#include <QKeySequence>
#include <QObject>

class QMenu;

namespace platform {

class Menu : public QObject, public ControlEvents {
public:
    explicit Menu(QWidget *parent);
    ~Menu() override;
    QWidget *controlWidget() override { return nullptr; }

    QString Caption() const { return caption_; }
    void SetCaption(const QString &caption);
    bool Checked() const { return checked_; }
    void SetChecked(bool on);
    bool Enabled() const { return action_->isEnabled(); }
    void SetEnabled(bool on) { action_->setEnabled(on); }
    bool Visible() const { return action_->isVisible(); }
    void SetVisible(bool on) { action_->setVisible(on); }
    void SetShortcut(const QKeySequence &keys);
    QKeySequence Shortcut() const { return action_->shortcut(); }

    void Add(Menu *item);
    void AddSeparator();
    const std::vector<Menu *> &Items() const { return items_; }
    // Chooses the item as the user would (runs Click when it is enabled).
    void Choose();

    QAction *action() const { return action_; }
    QMenu *menu(); // the drop-down of its items (created on first use)

private:
    QAction *action_;
    QMenu *menu_ = nullptr;
    QString caption_;
    bool checked_ = false;
    std::vector<Menu *> items_;
};

} // namespace platform
