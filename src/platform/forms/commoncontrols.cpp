/*
 * Wraps Qt's tab, list, tool bar and status bar widgets, and the file and colour dialogs, behind
 * calls that name rows, buttons and panels by numbers from 1. Qt signals are turned into the
 * controls' own events, and the list and tool bar hold theirs back while the control is being
 * designed or no handler is set. Lookups go through one bounds-checked helper in the list and one
 * in the tool bar, so an unknown row or button makes a setter do nothing and a getter answer an
 * empty value. The dialogs take their input from public fields and write the choice back there.
 */
#include "platform/forms/commoncontrols.h"

#include <QAction>
#include <QEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>

#include <algorithm>

namespace platform {

// ---- TabControl -------------------------------------------------------------

TabControl::TabControl(QWidget *parent) : Control<QTabWidget>(parent)
{
    // The first tabs are made before the signal is connected, so building the control fires no
    // click.
    SetTabs(3);
    currentTab_ = currentIndex();
    QObject::connect(this, &QTabWidget::currentChanged, this, [this](int index) {
        // The old tab is recorded before the click is fired, so a handler can already tell which
        // tab was left.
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
        // removeTab takes the page out without deleting it, so the page is fetched first and
        // deleted afterwards.
        QWidget *w = widget(count() - 1);
        removeTab(count() - 1);
        delete w;
    }
}

void TabControl::SetTab(int tab)
{
    // A number outside the tabs is ignored. Choosing the tab already shown changes nothing, so it
    // fires no click either.
    if (tab >= 0 && tab < count()) setCurrentIndex(tab);
}

// ---- ListView -----------------------------------------------------------------

ListView::ListView(QWidget *parent) : Control<QTreeWidget>(parent)
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    // A QTreeWidget starts with one column; without this the first AddColumn would make the second
    // one.
    setColumnCount(0);
    setSelectionBehavior(SelectRows);
    header()->setSectionsClickable(true);
    header()->setStretchLastSection(false);
    QObject::connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        if (ItemClick && !designing())
            runEvent("ItemClick", [&] { ItemClick(indexOfTopLevelItem(item) + 1); });
    });
    QObject::connect(this, &QTreeWidget::itemDoubleClicked, this, [this] { fireDblClick(); });
    QObject::connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int column) {
        if (column == 0 && checkBoxes_ && ItemCheck && !designing())
            runEvent("ItemCheck", [&] { ItemCheck(indexOfTopLevelItem(item) + 1); });
    });
    // A click on a header only tells the handler, and the rows stay as they are. The number counts
    // from 1 while SetSortKey counts from 0: a click on the third header gives 3, and sorting by
    // it takes SetSortKey(2).
    QObject::connect(header(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (ColumnClick && !designing()) runEvent("ColumnClick", [&] { ColumnClick(column + 1); });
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
    // The rows go too, since clear() removes the items but leaves the header's columns.
    clear();
    setColumnCount(0);
}

// Returns the new row's number, counted from 1. The place is looked for only when the list is
// sorted on column 0, whose text is known here; sorted on another column, the row goes to the end,
// because its other texts are set later through SetSubItem, which does not sort again.
int ListView::AddItem(const QString &text, const QString &key)
{
    auto *item = new QTreeWidgetItem;
    int at = topLevelItemCount();
    if (sorted_ && sortKey_ == 0) {
        // After the items that sort before it or alike, as a sorted list adds.
        at = 0;
        while (at < topLevelItemCount()) {
            const int c = QString::compare(topLevelItem(at)->text(0), text, Qt::CaseInsensitive);
            // Equal texts are stepped over, so a new row lands after its equals. With "Alba" and
            // "Cruz" in ascending order, "bea" passes "Alba", stops at "Cruz" with at = 1, and the
            // method returns 2.
            if (sortOrder_ == lvwDescending ? c < 0 : c > 0) break;
            ++at;
        }
    }
    insertTopLevelItem(at, item);
    item->setText(0, text);
    // The key and the tag share column 0 under two roles: UserRole for the key, UserRole + 1 for
    // the tag.
    item->setData(0, Qt::UserRole, key);
    if (checkBoxes_) item->setCheckState(0, Qt::Unchecked);
    // Alignment is copied from the header as the row is made, so the columns should be added
    // before the rows: a later AddColumn does not align rows already there.
    for (int c = 1; c < columnCount(); ++c)
        item->setTextAlignment(c, Qt::Alignment(headerItem()->textAlignment(c)));
    return at + 1;
}

void ListView::SetItemSmallIcon(int index, const QPixmap &picture)
{
    if (QTreeWidgetItem *item = at(index)) item->setIcon(0, QIcon(picture));
}

void ListView::SetSorted(bool on)
{
    sorted_ = on;
    sort();
}

void ListView::SetSortKey(int column)
{
    sortKey_ = column;
    sort();
}

void ListView::SetSortOrder(int order)
{
    sortOrder_ = order;
    sort();
}

// Takes every row out, sorts the pointers and puts them back, so a row number held from before may
// name another row afterwards. The items themselves survive, with their keys, tags and check
// states.
void ListView::sort()
{
    if (!sorted_ || topLevelItemCount() < 2) return;
    QList<QTreeWidgetItem *> items;
    while (topLevelItemCount() > 0)
        items << takeTopLevelItem(0);
    const int key = sortKey_;
    const bool descending = sortOrder_ == lvwDescending;
    // The sort is stable and descending order swaps the comparison instead of reversing the
    // result, so rows with equal texts keep their order both ways. Values compare as text: "10"
    // comes before "9" when ascending.
    std::stable_sort(items.begin(), items.end(), [&](QTreeWidgetItem *a, QTreeWidgetItem *b) {
        const int c = QString::compare(a->text(key), b->text(key), Qt::CaseInsensitive);
        return descending ? c > 0 : c < 0;
    });
    addTopLevelItems(items);
}

// Turns a row number from 1 into the item, or null outside the list; the methods that take a row
// number rely on this for their bounds check.
QTreeWidgetItem *ListView::at(int index) const
{
    return index >= 1 && index <= topLevelItemCount() ? topLevelItem(index - 1) : nullptr;
}

void ListView::RemoveItem(int index)
{
    // Deleting an item also takes it out of its tree. The rows below move up: after removing row
    // 2, the old row 3 is row 2.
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

// Falls back on the current row when none is selected, and gives 0 when there is neither. After
// SetSelected(2, true) and SetSelected(2, false), row 2 is still current, so the answer is 2.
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

// Returns the button's number, counted from 1. Separators take a number as well: a button, a
// separator and a button are 1, 2 and 3.
int Toolbar::AddButton(const QString &key, const QString &caption, const QPixmap &picture,
                       const QString &toolTip)
{
    if (caption == QLatin1String("-")) {
        QAction *sep = addSeparator();
        buttons_.push_back({key, sep, tbrSeparator});
        return ButtonCount();
    }
    QAction *a = addAction(QIcon(picture), caption);
    // Without a tool tip the caption serves, less its shortcut mark: "&Save" gives "Save".
    a->setToolTip(toolTip.isEmpty() ? QString(caption).remove(QLatin1Char('&')) : toolTip);
    // The number is taken before the button is stored and captured by value, so it stays right
    // only as long as buttons are added at the end and none is removed or moved.
    const int index = ButtonCount() + 1;
    QObject::connect(a, &QAction::triggered, this, [this, index] { pressed(index); });
    buttons_.push_back({key, a, tbrDefault});
    return index;
}

void Toolbar::pressed(int index)
{
    const Button &b = buttons_[static_cast<size_t>(index - 1)];
    // Qt has already toggled the action when this runs, so a group button pressed twice would come
    // up; checking it again keeps it down. With group buttons at 2, 3, 4 and 6 and a separator at
    // 5, pressing 3 releases 2 and 4 and leaves 6 alone. setChecked does not emit triggered, so
    // this does not call itself.
    if (b.style == tbrButtonGroup) {
        // The group is the run of group buttons around this one.
        b.action->setChecked(true);
        for (int i = index - 2; i >= 0 && buttons_[size_t(i)].style == tbrButtonGroup; --i)
            buttons_[size_t(i)].action->setChecked(false);
        for (int i = index; i < ButtonCount() && buttons_[size_t(i)].style == tbrButtonGroup; ++i)
            buttons_[size_t(i)].action->setChecked(false);
    }
    // Adding a button can move the stored buttons elsewhere and leave b dangling, hence the copy.
    const QString key = b.key; // the handler may add buttons
    if (ButtonClick && !designing()) runEvent("ButtonClick", [&] { ButtonClick(key, index); });
}

Toolbar::Button *Toolbar::find(const KeyOrIndex &button)
{
    // The search is written once, in the const overload; the cast takes off the const that was
    // added to reach it.
    return const_cast<Button *>(static_cast<const Toolbar *>(this)->find(button));
}

const Toolbar::Button *Toolbar::find(const KeyOrIndex &button) const
{
    // A positive index decides alone, and one past the end gives null without trying the key.
    // Otherwise the first button whose key matches, whatever its case, is taken, so a later
    // duplicate key is reached only by number. The pointer holds until the next AddButton.
    if (button.index > 0)
        return button.index <= ButtonCount() ? &buttons_[size_t(button.index - 1)] : nullptr;
    for (const Button &b : buttons_)
        if (b.key.compare(button.key, Qt::CaseInsensitive) == 0) return &b;
    return nullptr;
}

QString Toolbar::ButtonKey(int index) const
{
    const Button *b = find(index);
    return b ? b->key : QString();
}

int Toolbar::ButtonIndex(const QString &key) const
{
    const Button *b = find(key);
    return b ? static_cast<int>(b - buttons_.data()) + 1 : 0;
}

bool Toolbar::ButtonEnabled(const KeyOrIndex &button) const
{
    const Button *b = find(button);
    return b && b->action->isEnabled();
}

void Toolbar::SetButtonEnabled(const KeyOrIndex &button, bool on)
{
    if (Button *b = find(button)) b->action->setEnabled(on);
}

bool Toolbar::ButtonVisible(const KeyOrIndex &button) const
{
    const Button *b = find(button);
    return b && b->action->isVisible();
}

void Toolbar::SetButtonVisible(const KeyOrIndex &button, bool on)
{
    if (Button *b = find(button)) b->action->setVisible(on);
}

QString Toolbar::ButtonCaption(const KeyOrIndex &button) const
{
    const Button *b = find(button);
    return b && b->style != tbrSeparator ? b->action->text() : QString();
}

void Toolbar::SetButtonCaption(const KeyOrIndex &button, const QString &caption)
{
    if (Button *b = find(button); b && b->style != tbrSeparator) b->action->setText(caption);
}

void Toolbar::SetButtonToolTip(const KeyOrIndex &button, const QString &text)
{
    if (Button *b = find(button)) b->action->setToolTip(text);
}

void Toolbar::SetButtonPicture(const KeyOrIndex &button, const QPixmap &picture)
{
    if (Button *b = find(button); b && b->style != tbrSeparator) b->action->setIcon(QIcon(picture));
}

int Toolbar::ButtonStyle(const KeyOrIndex &button) const
{
    const Button *b = find(button);
    // An unknown button answers as a plain one does, so this cannot tell whether a button exists.
    return b ? b->style : tbrDefault;
}

void Toolbar::SetButtonStyle(const KeyOrIndex &button, int style)
{
    Button *b = find(button);
    // A separator stays one and a button cannot become one, because the two are made as different
    // kinds of action in AddButton.
    if (!b || b->style == tbrSeparator || style == tbrSeparator) return;
    b->style = style;
    b->action->setCheckable(style == tbrCheck || style == tbrButtonGroup);
}

bool Toolbar::ButtonValue(const KeyOrIndex &button) const
{
    const Button *b = find(button);
    return b && b->action->isChecked();
}

void Toolbar::SetButtonValue(const KeyOrIndex &button, bool pressed)
{
    if (Button *b = find(button); b && b->style != tbrSeparator) {
        // An action shows itself pressed only when checkable, so it is made so whatever its style.
        // Setting the value does not run ButtonClick, which hangs on triggered.
        b->action->setCheckable(true);
        b->action->setChecked(pressed);
    }
}

// Goes through the action's trigger, so a press from code toggles the button and reaches pressed()
// as a mouse click does.
void Toolbar::PressButton(const KeyOrIndex &button)
{
    const Button *b = find(button);
    if (b && b->style != tbrSeparator && b->action->isEnabled() && b->action->isVisible())
        b->action->trigger();
}

// ---- StatusBar -----------------------------------------------------------------------

StatusBar::StatusBar(QWidget *parent) : Control<QStatusBar>(parent)
{
    setSizeGripEnabled(false);
    // The bar places itself along the parent's lower edge, so it has to hear of the parent's
    // resizes; the event is passed on and not consumed.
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
        // In a parent 600 wide and 400 high, with a size hint of 17, the height becomes 20 and the
        // bar sits at 0, 380.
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
    // A panel added while the bar shows its simple text stays hidden until SetStyle(0).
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

// Style 0 shows the panels and style 1 the simple text. The text is remembered under either style,
// so one set while the panels show appears on the change to style 1.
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
        // CancelError here is the field, which hides the exception type of the same name; hence
        // the qualified name in the throw. On a cancel FileName keeps its earlier value, whether
        // this throws or returns false.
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
    // Color is both the colour offered at the start and the place the choice is written to,
    // converted to Qt's form and back.
    auto chosen = CurrentDialogs().ChooseColor(ToQColor(Color));
    if (!chosen) {
        if (CancelError) throw platform::CancelError();
        return false;
    }
    Color = FromQColor(*chosen);
    return true;
}

} // namespace platform
