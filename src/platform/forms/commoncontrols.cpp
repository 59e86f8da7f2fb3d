#include "platform/forms/commoncontrols.h"

#include <QAction>
#include <QEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>

namespace platform {

// ---- TabControl -------------------------------------------------------------

TabControl::TabControl(QWidget *parent) : Control<QTabWidget>(parent)
{
    SetTabs(3);
    currentTab_ = currentIndex();
    QObject::connect(this, &QTabWidget::currentChanged, this, [this](int index) {
        previousTab_ = currentTab_;
        currentTab_ = index;
        fireClick();
    });
}

void TabControl::SetTabs(int tabs)
{
    tabs = std::max(1, tabs);
    while (count() < tabs)
        addTab(new QWidget, QStringLiteral("Tab %1").arg(count()));
    while (count() > tabs) {
        QWidget *w = widget(count() - 1);
        removeTab(count() - 1);
        delete w;
    }
}

void TabControl::SetTab(int tab)
{
    if (tab >= 0 && tab < count()) setCurrentIndex(tab);
}

// ---- ListView -----------------------------------------------------------------

ListView::ListView(QWidget *parent) : Control<QTreeWidget>(parent)
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setColumnCount(0);
    setSelectionBehavior(SelectRows);
    header()->setSectionsClickable(true);
    header()->setStretchLastSection(false);
    QObject::connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        if (ItemClick && !designing()) ItemClick(indexOfTopLevelItem(item) + 1);
    });
    QObject::connect(this, &QTreeWidget::itemDoubleClicked, this, [this] { fireDblClick(); });
    QObject::connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int column) {
        if (column == 0 && checkBoxes_ && ItemCheck && !designing()) ItemCheck(indexOfTopLevelItem(item) + 1);
    });
    QObject::connect(header(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (ColumnClick && !designing()) ColumnClick(column + 1);
    });
}

void ListView::AddColumn(const QString &text, double widthTwips, int alignment)
{
    const int c = columnCount();
    setColumnCount(c + 1);
    QTreeWidgetItem *h = headerItem();
    h->setText(c, text);
    const Qt::Alignment a = alignment == 1   ? Qt::AlignRight
                            : alignment == 2 ? Qt::AlignHCenter
                                             : Qt::AlignLeft;
    h->setTextAlignment(c, a | Qt::AlignVCenter);
    setColumnWidth(c, TwipsToPixels(widthTwips));
}

void ListView::ClearColumns()
{
    clear();
    setColumnCount(0);
}

int ListView::AddItem(const QString &text, const QString &key)
{
    auto *item = new QTreeWidgetItem(this);
    item->setText(0, text);
    item->setData(0, Qt::UserRole, key);
    if (checkBoxes_) item->setCheckState(0, Qt::Unchecked);
    for (int c = 1; c < columnCount(); ++c)
        item->setTextAlignment(c, Qt::Alignment(headerItem()->textAlignment(c)));
    return topLevelItemCount();
}

QTreeWidgetItem *ListView::at(int index) const
{
    return index >= 1 && index <= topLevelItemCount() ? topLevelItem(index - 1) : nullptr;
}

void ListView::RemoveItem(int index)
{
    if (QTreeWidgetItem *item = at(index)) delete item;
}

void ListView::Clear()
{
    clear();
}

QString ListView::SubItem(int index, int sub) const
{
    QTreeWidgetItem *item = at(index);
    return item ? item->text(sub) : QString();
}

void ListView::SetSubItem(int index, int sub, const QString &text)
{
    if (QTreeWidgetItem *item = at(index)) item->setText(sub, text);
}

QString ListView::Key(int index) const
{
    QTreeWidgetItem *item = at(index);
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}

QString ListView::ItemTag(int index) const
{
    QTreeWidgetItem *item = at(index);
    return item ? item->data(0, Qt::UserRole + 1).toString() : QString();
}

void ListView::SetItemTag(int index, const QString &tag)
{
    if (QTreeWidgetItem *item = at(index)) item->setData(0, Qt::UserRole + 1, tag);
}

bool ListView::Checked(int index) const
{
    QTreeWidgetItem *item = at(index);
    return item && item->checkState(0) == Qt::Checked;
}

void ListView::SetChecked(int index, bool on)
{
    if (QTreeWidgetItem *item = at(index)) item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}

bool ListView::Selected(int index) const
{
    QTreeWidgetItem *item = at(index);
    return item && item->isSelected();
}

void ListView::SetSelected(int index, bool on)
{
    QTreeWidgetItem *item = at(index);
    if (!item) return;
    item->setSelected(on);
    if (on) setCurrentItem(item);
}

int ListView::SelectedItem() const
{
    const auto items = selectedItems();
    if (!items.isEmpty()) return indexOfTopLevelItem(items.first()) + 1;
    return currentItem() ? indexOfTopLevelItem(currentItem()) + 1 : 0;
}

void ListView::SetItemForeColor(int index, long color)
{
    if (QTreeWidgetItem *item = at(index))
        for (int c = 0; c < std::max(1, columnCount()); ++c)
            item->setForeground(c, ToQColor(color));
}

void ListView::SetItemBold(int index, bool on)
{
    if (QTreeWidgetItem *item = at(index))
        for (int c = 0; c < std::max(1, columnCount()); ++c) {
            QFont f = item->font(c);
            f.setBold(on);
            item->setFont(c, f);
        }
}

// ---- Toolbar ----------------------------------------------------------------------

Toolbar::Toolbar(QWidget *parent) : Control<QToolBar>(parent)
{
    setMovable(false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
}

int Toolbar::AddButton(const QString &key, const QString &caption, const QPixmap &picture,
                       const QString &toolTip)
{
    if (caption == QLatin1String("-")) {
        QAction *sep = addSeparator();
        buttons_.emplace_back(key, sep);
        return ButtonCount();
    }
    QAction *a = addAction(QIcon(picture), caption);
    a->setToolTip(toolTip.isEmpty() ? QString(caption).remove(QLatin1Char('&')) : toolTip);
    const int index = ButtonCount() + 1;
    QObject::connect(a, &QAction::triggered, this, [this, key, index] {
        if (ButtonClick && !designing()) ButtonClick(key, index);
    });
    buttons_.emplace_back(key, a);
    return index;
}

QAction *Toolbar::find(const QString &key) const
{
    for (const auto &b : buttons_)
        if (b.first.compare(key, Qt::CaseInsensitive) == 0) return b.second;
    return nullptr;
}

bool Toolbar::ButtonEnabled(const QString &key) const
{
    QAction *a = find(key);
    return a && a->isEnabled();
}

void Toolbar::SetButtonEnabled(const QString &key, bool on)
{
    if (QAction *a = find(key)) a->setEnabled(on);
}

void Toolbar::SetButtonVisible(const QString &key, bool on)
{
    if (QAction *a = find(key)) a->setVisible(on);
}

void Toolbar::SetButtonValue(const QString &key, bool pressed)
{
    if (QAction *a = find(key)) {
        a->setCheckable(true);
        a->setChecked(pressed);
    }
}

void Toolbar::PressButton(const QString &key)
{
    QAction *a = find(key);
    if (a && a->isEnabled() && a->isVisible()) a->trigger();
}

// ---- StatusBar -----------------------------------------------------------------------

StatusBar::StatusBar(QWidget *parent) : Control<QStatusBar>(parent)
{
    setSizeGripEnabled(false);
    if (parent) parent->installEventFilter(this);
    dock();
}

bool StatusBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) dock();
    return QStatusBar::eventFilter(watched, event);
}

void StatusBar::dock()
{
    if (QWidget *p = parentWidget()) {
        const int h = std::max(sizeHint().height(), 20);
        setGeometry(0, p->height() - h, p->width(), h);
    }
}

int StatusBar::AddPanel(const QString &text, double widthTwips)
{
    auto *label = new QLabel(text, this);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMinimumWidth(TwipsToPixels(widthTwips));
    addWidget(label, panels_.empty() ? 0 : 0);
    panels_.push_back(label);
    label->setVisible(style_ == 0);
    return PanelCount();
}

QString StatusBar::PanelText(int panel) const
{
    return panel >= 1 && panel <= PanelCount() ? panels_[static_cast<size_t>(panel - 1)]->text() : QString();
}

void StatusBar::SetPanelText(int panel, const QString &text)
{
    if (panel >= 1 && panel <= PanelCount()) panels_[static_cast<size_t>(panel - 1)]->setText(text);
}

void StatusBar::SetStyle(int style)
{
    style_ = style;
    for (QLabel *l : panels_)
        l->setVisible(style == 0);
    if (style == 1)
        showMessage(simpleText_);
    else
        clearMessage();
}

void StatusBar::SetSimpleText(const QString &text)
{
    simpleText_ = text;
    if (style_ == 1) showMessage(text);
}

// ---- CommonDialog ---------------------------------------------------------------------

CommonDialog::CommonDialog(QWidget *parent) : QObject(parent) {}

QString CommonDialog::FileTitle() const
{
    return QFileInfo(FileName).fileName();
}

FileDialogRequest CommonDialog::request() const
{
    FileDialogRequest r;
    r.title = DialogTitle;
    r.filter = Filter;
    r.filterIndex = FilterIndex;
    r.initialDir = InitDir;
    r.fileName = FileName;
    r.defaultExt = DefaultExt;
    return r;
}

bool CommonDialog::ShowOpen()
{
    auto chosen = CurrentDialogs().OpenFile(request());
    if (!chosen) {
        if (CancelError) throw platform::CancelError();
        return false;
    }
    FileName = *chosen;
    return true;
}

bool CommonDialog::ShowSave()
{
    auto chosen = CurrentDialogs().SaveFile(request());
    if (!chosen) {
        if (CancelError) throw platform::CancelError();
        return false;
    }
    FileName = *chosen;
    return true;
}

bool CommonDialog::ShowColor()
{
    auto chosen = CurrentDialogs().ChooseColor(ToQColor(Color));
    if (!chosen) {
        if (CancelError) throw platform::CancelError();
        return false;
    }
    Color = FromQColor(*chosen);
    return true;
}

} // namespace platform
