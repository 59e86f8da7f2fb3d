#pragma once
// The one pick list: a window that runs a list statement, shows its rows in
// a grid under a title band, searches again from a search box and hands back
// the row the user picks. Each list of the look-ups (frmSearch,
// frmRegisteredOPD, frmSearchRadTech, ...) is a thin window of its own name
// that gives its controls, its statement, what a pick hands back and its
// rules as data; running the statement, filling the grid, the count, the
// colours and the wiring of the search box, the grid and the Select and Close
// buttons are written here once.
//
//   class frmMyList : public lookups::PickList {
//       RAD_PICK_LIST(frmMyList)
//   public:
//       RAD_CONTROL(Shape, Shape2);  ... the controls under their own names
//       QString ResultCode;
//   protected:
//       void Design() override { PickList::Design(); ... lay the controls out }
//       void Form_Load() override { ResultCode.clear(); PickList::Form_Load(); }
//   };
//   // and in its source, the four members the macro declares:
//   lookups::PickList::Parts frmMyList::parts()
//   {
//       return {Shape2, Label6, txtSearch, nullptr, grdList, lblTotal, cmdSelect, cmdClose};
//   }
//   const lookups::PickListRules &frmMyList::rules() const { return Rules; } // a table of the file
//   QString frmMyList::statement() { return lookups::sql::MyList(txtSearch->Text()); }
//   bool frmMyList::take(int row) { ResultCode = grdList->TextMatrix(row, 1); return true; }

#include "platform/forms/forms.h"
#include "platform/forms/layout.h"

#include <QString>

#include <vector>

namespace lookups {

// What the list shows when its statement finds no row.
enum class WhenNothingFound {
    ShowResult,  // the empty result: the statement's headings, a count of 0
    KeepList,    // the last search's rows and count stay
    EmptyRows,   // the last search's rows stay, emptied, under `emptyColumns`
    OneEmptyRow, // a heading row and one empty row, laid out as `columns`
    HeadingOnly, // the heading row alone
};

// What a failing list statement does.
enum class WhenFailing {
    Rises,        // to the procedure that ran the list (the showing, at load)
    ShowsKeeping, // its description in a message; the list stays as it was
    ShowsEmptied, // its description in a message; the list is emptied
};

// What Down arrow in the search box does.
enum class DownKey {
    FocusList,   // the list takes the focus
    FirstRow,    // row 1 becomes current, then the list takes the focus
    TopRow,      // with rows: the top visible row becomes current and the list takes the focus
    RowSelected, // the list takes the focus with the current row selected and scrolled to the top
};

// One list's rules, as data.
struct PickListRules {
    // Headings (nullptr keeps the statement's column name) and widths, laid
    // out after each filling.
    std::vector<platform::GridColumn> columns;
    int columnCount = 0; // above 0: the grid keeps exactly this many columns
    WhenNothingFound nothingFound = WhenNothingFound::ShowResult;
    std::vector<platform::GridColumn> emptyColumns; // headings and widths of EmptyRows
    WhenFailing failing = WhenFailing::ShowsKeeping;
    int failureIcon = platform::vbExclamation;
    // The count label's text before the number of rows.
    QString countText = QStringLiteral("Total Records Listed :  ");
    bool selectNeedsRows = false;  // Select (and the grid's picks) only while the list has rows
    bool upperCase = false;        // typed letters go into the search box in upper case
    bool searchAsTyped = false;    // every change the user makes in the search box searches again
    bool enterPicksTopRow = false; // Enter in the search box picks the top row; else it searches again
    DownKey down = DownKey::FocusList;
    bool closeIsCancel = false;    // Esc presses Close
    bool schemeColorsTitle = true; // the colour scheme gives the title its text colour
};

class PickList : public platform::Form {
public:
    using platform::Form::Form;

    // Runs the list statement and shows its rows, as the rules say.
    void RunList();

protected:
    // The window's controls that the pick list works: the title band and its
    // title, the search box and its search button, the grid, the count and
    // the buttons. Any but the band, title, grid and Select may be nullptr.
    struct Parts {
        platform::Shape *band = nullptr;
        platform::Label *title = nullptr;
        platform::TextBox *search = nullptr;
        platform::CommandButton *go = nullptr;
        platform::FlexGrid *grid = nullptr;
        platform::Label *count = nullptr;
        platform::CommandButton *select = nullptr;
        platform::CommandButton *close = nullptr;
    };
    virtual Parts parts() = 0;
    virtual const PickListRules &rules() const = 0;
    // The list statement for what the window holds now.
    virtual QString statement() = 0;
    // Hands the grid's current row back (the row may be the heading row 0 of
    // an empty list); true closes the window.
    virtual bool take(int row) = 0;
    // Close was pressed; the window closes after.
    virtual void closing() {}
    // After each filling: whether the statement found rows.
    virtual void listed(bool found) { (void)found; }

    // The wiring of the search box, the grid and the buttons. A window calls
    // it first in its Design(), then lays its controls out and wires its own.
    void Design() override;
    // The colour scheme, then the list. A window sets up its showing first
    // (its results emptied, its search box filled) and then calls it.
    void Form_Load() override;
    // The search box takes the focus, when the window has a visible one.
    void Form_Activate() override;

    // Puts a text in the search box as the window's own: no search follows.
    void PutSearchText(const QString &text);
    bool PuttingSearchText() const { return puttingText_; }
    // Picks the grid's current row, as Select does.
    void Pick();

private:
    void layColumns(const std::vector<platform::GridColumn> &columns);
    void showNothingFound();
    bool puttingText_ = false;
};

// The layout of a list searched from a frame of its own (the radiographer
// and radiologist lists): the title band, the frame "Search" with the box and
// its Go button, the frame "Records List" with the grid and the count, and
// Select and Close at the bottom right.
struct FramedListControls {
    platform::Shape *band;
    platform::Label *title;
    platform::Frame *searchFrame;
    platform::TextBox *search;
    platform::CommandButton *go;
    platform::Frame *listFrame;
    platform::FlexGrid *grid;
    platform::Label *count;
    platform::CommandButton *select, *close;
};
void LayOutFramedList(platform::Form &window, const FramedListControls &c, const QString &caption,
                      const QString &title);

} // namespace lookups

// Declares a pick list window's name, constructor and program-wide
// instance, as RAD_FORM does for other windows, and the four members every
// list defines: parts(), rules(), statement() and take().
#define RAD_PICK_LIST(Class)                                                                                 \
public:                                                                                                      \
    Class() : ::lookups::PickList(QStringLiteral(#Class)) {}                                                 \
    static Class &Default()                                                                                  \
    {                                                                                                        \
        return ::platform::DefaultInstance<Class>();                                                         \
    }                                                                                                        \
                                                                                                             \
protected:                                                                                                   \
    Parts parts() override;                                                                                  \
    const ::lookups::PickListRules &rules() const override;                                                  \
    QString statement() override;                                                                            \
    bool take(int row) override;                                                                             \
                                                                                                             \
private:
