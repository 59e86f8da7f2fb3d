#include "platform/forms/menus.h"

#include <QMenu>
#include <QWidget>

namespace platform {

Menu::Menu(QWidget *parent) : QObject(parent), action_(new QAction(parent))
{
    action_->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(action_, &QAction::triggered, this, [this] {
        // The check mark is the program's to set, not the click's.
        if (action_->isCheckable()) action_->setChecked(checked_);
        if (!menu_) fireClick();
    });
    if (parent) parent->addAction(action_); // shortcuts work while the window is active
}

Menu::~Menu()
{
    delete menu_;
}

void Menu::SetCaption(const QString &caption)
{
    caption_ = caption;
    // A separator with a text is drawn as a titled section: the "-" it is
    // named by would show.
    const bool separator = caption == QLatin1String("-");
    action_->setSeparator(separator);
    action_->setText(separator ? QString() : caption);
}

void Menu::SetChecked(bool on)
{
    checked_ = on;
    action_->setCheckable(true);
    action_->setChecked(on);
}

void Menu::SetShortcut(const QKeySequence &keys)
{
    action_->setShortcut(keys);
}

QMenu *Menu::menu()
{
    if (!menu_) {
        menu_ = new QMenu();
        // Opening a drop-down raises the menu's own Click, as VB does.
        QObject::connect(menu_, &QMenu::aboutToShow, this, [this] { fireClick(); });
        action_->setMenu(menu_);
    }
    return menu_;
}

void Menu::Add(Menu *item)
{
    menu()->addAction(item->action());
    items_.push_back(item);
}

void Menu::AddSeparator()
{
    menu()->addSeparator();
}

void Menu::Choose()
{
    if (action_->isEnabled()) fireClick();
}

} // namespace platform
