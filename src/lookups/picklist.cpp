/*
 * Drives a search window from the load to the pick. Design wires the controls, after which the
 * load, the Go button, Enter and (where the rules say so) typing lead to RunList, which opens the
 * window's statement, fills the grid and tells listed() whether rows were found. A pick ends in
 * Pick, where the window's take() decides whether it closes. The state kept here between calls is
 * puttingText_, which tells the window's own text from the user's.
 */
#include "lookups/picklist.h"

#include "lookups/grid_support.h"
#include "lookups/lookup_pattern.h"

#include "common/color_scheme.h"
#include "common/session.h"

#include <optional>

using namespace platform;

namespace lookups {

namespace {

// The hourglass while a list runs, the pointer as it was afterwards.
class Hourglass {
public:
    explicit Hourglass(Form &window) : window_(window), pointer_(window.MousePointer())
    {
        window_.SetMousePointer(vbHourglass);
    }
    // Runs as well when RunList rethrows a database error, so a failure that rises does not leave
    // the hourglass showing.
    ~Hourglass() { window_.SetMousePointer(pointer_); }
    Hourglass(const Hourglass &) = delete;
    Hourglass &operator=(const Hourglass &) = delete;

private:
    Form &window_;
    int pointer_;
};

void moveIntoList(FlexGrid &grid, DownKey down)
{
    switch (down) {
    case DownKey::FocusList:
        grid.SetFocus();
        break;
    case DownKey::FirstRow:
        // Row 0 is the heading, so a grid of one row has nothing to make current; it still takes
        // the focus when visible.
        if (grid.Rows() > 1) grid.SetRow(1);
        if (grid.Visible()) grid.SetFocus();
        break;
    case DownKey::TopRow:
        // An empty list has no row to go to.
        if (grid.Rows() > 1) {
            grid.SetRow(grid.TopRow());
            grid.SetFocus();
        }
        break;
    case DownKey::RowSelected:
        grid.SetFocus();
        // Column 0 is fixed, so the selection starts at 1 and is stretched to the last column:
        // with 4 columns it covers 1 to 3.
        grid.SetCol(1);
        grid.SetColSel(grid.Cols() - 1);
        if (grid.Row() >= 1) grid.SetTopRow(grid.Row());
        break;
    }
}

} // namespace

void PickList::Design()
{
    const Parts p = parts();
    const PickListRules &r = rules();
    FlexGrid *grid = p.grid;

    grid->SetFixedRows(1);
    grid->SetFixedCols(1);
    grid->SetSelectionMode(flexSelectionByRow);

    if (TextBox *search = p.search) {
        search->KeyPress = [this](int &KeyAscii) {
            if (KeyAscii == vbKeyReturn) {
                // A zeroed key is swallowed, so the box does not handle Enter itself.
                KeyAscii = 0;
                if (!rules().enterPicksTopRow) {
                    RunList();
                    return;
                }
                FlexGrid &g = *parts().grid;
                if (g.Rows() > 1) {
                    // Pick hands over the grid's current row, so the top visible row must become
                    // current first.
                    g.SetRow(g.TopRow());
                    Pick();
                }
                return;
            }
            if (rules().upperCase) UpperCaseTyped(KeyAscii);
        };
        search->KeyDown = [this, grid](int &KeyCode, int) {
            if (KeyCode != vbKeyDown) return;
            KeyCode = 0;
            moveIntoList(*grid, rules().down);
        };
        // Every change but the window's own is the user's: keys, letters an
        // input method gives without a key, a paste.
        if (r.searchAsTyped)
            search->Change = [this] {
                if (!puttingText_) RunList();
            };
    }
    if (p.go) p.go->Click = [this] { RunList(); };

    PickFromGrid(*grid, *p.select, [this] { Pick(); });
    if (CommandButton *close = p.close) {
        close->SetCancel(r.closeIsCancel);
        close->Click = [this] {
            closing();
            Unload();
        };
    }
}

void PickList::Form_Load()
{
    const Parts p = parts();
    common::ApplyColorScheme({this, p.band, rules().schemeColorsTitle ? p.title : nullptr});
    RunList();
}

void PickList::Form_Activate()
{
    TextBox *search = parts().search;
    if (search && search->Visible()) search->SetFocus();
}

void PickList::PutSearchText(const QString &text)
{
    TextBox *search = parts().search; // may load the window, which puts its own text
    // Set after parts(), not before: a load started there may call PutSearchText itself, which
    // ends by clearing the flag, and the text put in below would then count as typed and start a
    // search.
    puttingText_ = true;
    search->SetText(text);
    puttingText_ = false;
}

void PickList::Pick()
{
    if (take(parts().grid->Row())) Unload();
}

void PickList::RunList()
{
    const Parts p = parts();
    const PickListRules &r = rules();
    FlexGrid &grid = *p.grid;
    // Held until the block below ends, so that the message box opens with the earlier pointer back
    // instead of the hourglass.
    std::optional<QString> failure;
    bool found = false;
    {
        const Hourglass busy(*this);
        Recordset rs;
        try {
            rs = common::Open(statement());
        } catch (const DbError &e) {
            if (r.failing == WhenFailing::Rises) throw;
            failure = DbErrorText(e);
        }
        if (!failure) {
            // A statement that gives no open recordset counts as finding no rows.
            const long rows = rs.IsOpen() ? rs.RecordCount() : 0;
            found = rows > 0;
            if (found || r.nothingFound == WhenNothingFound::ShowResult) {
                grid.SetRedraw(false);
                // Filling comes before the column count and the layout, because the new data
                // brings its own columns and headings; redrawing stays off until all three are
                // done.
                grid.SetDataSource(rs);
                if (r.columnCount > 0) grid.SetCols(r.columnCount);
                layColumns(r.columns);
                grid.SetRedraw(true);
                if (p.count) p.count->SetCaption(r.countText + QString::number(rows));
                if (r.selectNeedsRows) p.select->SetEnabled(found);
            } else {
                showNothingFound();
            }
            rs.Close();
        } else if (r.failing == WhenFailing::ShowsEmptied) {
            // ShowsKeeping reaches neither branch, so its rows, count and Select button stay as
            // they were.
            grid.Clear();
            grid.SetRows(1);
            layColumns(r.columns);
            if (p.count) p.count->SetCaption(r.countText + QLatin1Char('0'));
            if (r.selectNeedsRows) p.select->SetEnabled(false);
        }
    }
    if (failure) {
        // The list stays usable: the user searches again or closes it.
        MsgBox(*failure, r.failureIcon, AppTitle);
        // Leaves before listed(), which therefore hears only of statements that ran.
        return;
    }
    listed(found);
}

// Reached from RunList for the rules other than ShowResult. KeepList and EmptyRows return early,
// so the count and the Select button keep their state from the last search; OneEmptyRow and
// HeadingOnly go on to reset both.
void PickList::showNothingFound()
{
    const Parts p = parts();
    const PickListRules &r = rules();
    FlexGrid &grid = *p.grid;
    switch (r.nothingFound) {
    case WhenNothingFound::ShowResult:
    case WhenNothingFound::KeepList:
        return;
    case WhenNothingFound::EmptyRows:
        for (int row = 1; row < grid.Rows(); ++row)
            for (int c = 0; c < grid.Cols(); ++c)
                grid.SetTextMatrix(row, c, QString());
        layColumns(r.emptyColumns);
        return;
    case WhenNothingFound::OneEmptyRow:
        grid.Clear();
        grid.SetRows(2);
        if (r.columnCount > 0) grid.SetCols(r.columnCount);
        layColumns(r.columns);
        break;
    case WhenNothingFound::HeadingOnly:
        grid.Clear();
        grid.SetRows(1);
        break;
    }
    if (p.count) p.count->SetCaption(r.countText + QLatin1Char('0'));
    if (r.selectNeedsRows) p.select->SetEnabled(false);
}

void LayOutFramedList(Form &window, const FramedListControls &c, const QString &caption, const QString &title)
{
    FixedDialog(window, caption, 6600, 7200);
    common::DesignTitleBand(window, *c.band, *c.title, title, 700);
    // Controls with a frame are placed relative to it. In the list frame the grid ends at 300 +
    // 3700 = 4000 and the count starts at 4080, so a taller grid needs the count moved and the
    // frame's 4500 checked.
    Place({{c.searchFrame, nullptr, 120, 800, 6300, 750, "Search"},
           {c.search, c.searchFrame, 120, 300, 5200, 315},
           {c.go, c.searchFrame, 5400, 270, 780, 375, "Go"},
           {c.listFrame, nullptr, 120, 1650, 6300, 4500, "Records List"},
           {c.grid, c.listFrame, 120, 300, 6060, 3700},
           {c.count, c.listFrame, 120, 4080, 4000, 255, "Total Records Listed :  0"}});
    ButtonRow(6400, 6300, {{c.select, "&Select"}, {c.close, "&Close"}});
    c.grid->SetCols(3);
    c.grid->SetRows(2);
    c.search->SetTabIndex(0);
    c.grid->SetTabIndex(1);
}

void PickList::layColumns(const std::vector<GridColumn> &columns)
{
    SetGridColumns(*parts().grid, columns);
}

} // namespace lookups
