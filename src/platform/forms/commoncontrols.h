#pragma once
// The common controls: tab control, list view, toolbar, status bar and the
// common dialog (open and save file, colour), which asks through the Dialogs
// so tests can answer it.

#include "platform/dialogs/dialogs.h"
#include "platform/forms/control.h"

#include <QLabel>
#include <QPixmap>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>

namespace platform {

// Tabs whose pages hold controls: txtX->SetContainer(tabMain->Page(1)).
class TabControl : public Control<QTabWidget> {
public:
    explicit TabControl(QWidget *parent);
    int Tabs() const { return count(); }
    void SetTabs(int tabs); // adds or removes pages
    // The shown tab (0-based); setting it raises Click.
    int Tab() const { return currentIndex(); }
    void SetTab(int tab);
    // The tab shown before the last change, for the Click handler.
    int PreviousTab() const { return previousTab_; }
    QString TabCaption(int tab) const { return tabText(tab); }
    void SetTabCaption(int tab, const QString &caption) { setTabText(tab, caption); }
    bool TabEnabled(int tab) const { return isTabEnabled(tab); }
    void SetTabEnabled(int tab, bool on) { setTabEnabled(tab, on); }
    bool TabVisible(int tab) const { return isTabVisible(tab); }
    void SetTabVisible(int tab, bool on) { setTabVisible(tab, on); }
    QWidget *Page(int tab) const { return widget(tab); }

private:
    int previousTab_ = -1;
    int currentTab_ = -1;
};

// ListView sort orders.
constexpr int lvwAscending = 0;
constexpr int lvwDescending = 1;

// A report-style list: columns with headers, items with sub-item texts.
// Items count from 1 as the list's items do.
class ListView : public Control<QTreeWidget> {
public:
    explicit ListView(QWidget *parent);
    void AddColumn(const QString &text, double widthTwips = 1440, int alignment = 0);
    void ClearColumns();
    int ColumnCount() const { return columnCount(); }
    void SetCheckBoxes(bool on) { checkBoxes_ = on; }
    void SetFullRowSelect(bool on) { setSelectionBehavior(on ? SelectRows : SelectItems); }
    void SetGridLines(bool on)
    {
        setStyleSheet(on ? QStringLiteral("QTreeView::item { border: 1px solid #d0d0d0; }") : QString());
    }
    void SetHideColumnHeaders(bool on) { setHeaderHidden(on); }
    void SetMultiSelect(bool on) { setSelectionMode(on ? ExtendedSelection : SingleSelection); }

    // Returns the new item's index.
    int AddItem(const QString &text, const QString &key = QString());
    void RemoveItem(int index);
    void Clear();
    int Count() const { return topLevelItemCount(); }
    QString Text(int index) const { return SubItem(index, 0); }
    void SetText(int index, const QString &text) { SetSubItem(index, 0, text); }
    // Sub-item 0 is the item's own text; 1.. the further columns.
    QString SubItem(int index, int sub) const;
    void SetSubItem(int index, int sub, const QString &text);
    QString Key(int index) const;
    QString ItemTag(int index) const;
    void SetItemTag(int index, const QString &tag);
    bool Checked(int index) const;
    void SetChecked(int index, bool on);
    bool Selected(int index) const;
    void SetSelected(int index, bool on);
    // The selected item (0: none).
    int SelectedItem() const;
    void SetItemForeColor(int index, long color);
    void SetItemBold(int index, bool on);
    // The small picture before the item's text (from an image list).
    void SetItemSmallIcon(int index, const QPixmap &picture);

    // With Sorted the items stand in the order of column SortKey (0 the
    // items' own text), by text without regard to case; setting any of the
    // three sorts again, and an item added keeps its place in that order.
    bool Sorted() const { return sorted_; }
    void SetSorted(bool on);
    int SortKey() const { return sortKey_; }
    void SetSortKey(int column);
    int SortOrder() const { return sortOrder_; }
    void SetSortOrder(int order); // lvwAscending, lvwDescending

    std::function<void(int Item)> ItemClick, ItemCheck;
    std::function<void(int Column)> ColumnClick;

private:
    QTreeWidgetItem *at(int index) const;
    void sort();
    bool checkBoxes_ = false;
    bool sorted_ = false;
    int sortKey_ = 0;
    int sortOrder_ = 0;
};

// Toolbar button styles.
constexpr int tbrDefault = 0;
constexpr int tbrCheck = 1;       // stays pressed until pressed again
constexpr int tbrButtonGroup = 2; // pressing one releases its neighbours of this style
constexpr int tbrSeparator = 3;

// A row of buttons, each named by its key ("Bold") or its index (from 1,
// separators counted).
class Toolbar : public Control<QToolBar> {
public:
    explicit Toolbar(QWidget *parent);
    // Returns the button's index (1-based). A caption "-" adds a separator.
    int AddButton(const QString &key, const QString &caption, const QPixmap &picture = QPixmap(),
                  const QString &toolTip = QString());
    int ButtonCount() const { return static_cast<int>(buttons_.size()); }
    QString ButtonKey(int index) const;
    int ButtonIndex(const QString &key) const; // 0 when none has it
    bool ButtonEnabled(const KeyOrIndex &button) const;
    void SetButtonEnabled(const KeyOrIndex &button, bool on);
    bool ButtonVisible(const KeyOrIndex &button) const;
    void SetButtonVisible(const KeyOrIndex &button, bool on);
    QString ButtonCaption(const KeyOrIndex &button) const;
    void SetButtonCaption(const KeyOrIndex &button, const QString &caption);
    void SetButtonToolTip(const KeyOrIndex &button, const QString &text);
    void SetButtonPicture(const KeyOrIndex &button, const QPixmap &picture);
    int ButtonStyle(const KeyOrIndex &button) const;
    void SetButtonStyle(const KeyOrIndex &button, int style);
    // Pressed (check and group buttons).
    bool ButtonValue(const KeyOrIndex &button) const;
    void SetButtonValue(const KeyOrIndex &button, bool pressed);
    // Presses a button as the user does.
    void PressButton(const KeyOrIndex &button);

    std::function<void(const QString &Key, int Index)> ButtonClick;

private:
    struct Button {
        QString key;
        QAction *action;
        int style;
    };
    Button *find(const KeyOrIndex &button);
    const Button *find(const KeyOrIndex &button) const;
    void pressed(int index);
    std::vector<Button> buttons_;
};

// A status bar that keeps to the bottom of its container; panels count from 1.
class StatusBar : public Control<QStatusBar> {
public:
    explicit StatusBar(QWidget *parent);
    int AddPanel(const QString &text = QString(), double widthTwips = 1440);
    int PanelCount() const { return static_cast<int>(panels_.size()); }
    QString PanelText(int panel) const;
    void SetPanelText(int panel, const QString &text);
    // Style 1 shows SimpleText across the bar instead of the panels.
    void SetStyle(int style);
    QString SimpleText() const { return simpleText_; }
    void SetSimpleText(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void dock();
    std::vector<QLabel *> panels_;
    QString simpleText_;
    int style_ = 0;
};

// The common dialog: set the properties, call ShowOpen/ShowSave/ShowColor,
// read FileName or Color. With CancelError a cancel raises CancelError.
class CommonDialog : public QObject, public ControlEvents {
public:
    explicit CommonDialog(QWidget *parent);
    QWidget *controlWidget() override { return nullptr; }

    QString DialogTitle;
    QString Filter;
    int FilterIndex = 1;
    QString FileName;
    QString InitDir;
    QString DefaultExt;
    long Flags = 0;
    bool CancelError = false;
    long Color = 0;

    // The file name without its folder.
    QString FileTitle() const;
    // False when cancelled (and CancelError is off).
    bool ShowOpen();
    bool ShowSave();
    bool ShowColor();

private:
    FileDialogRequest request() const;
};

} // namespace platform
