/*
 * Sorts grids by a column, keeps window placement in the user settings and turns wheel steps into
 * pages. Sorting remembers its last column and order in Prog, so one click's result depends on the
 * click before it. Placement is written and read back under the same application name and keys,
 * with 0 standing for nothing stored. For the wheel, InstallWheelPaging puts a WheelPager on the
 * grid's viewport, and that hands each vertical step to ScrollGridByWheel.
 */
#include "common/grid_sort.h"

#include "common/messages.h"
#include "common/state.h"
#include "platform/forms/forms.h"
#include "platform/settings/settings.h"

#include <QEvent>
#include <QWheelEvent>

#include <cmath>
#include <exception>

using common::Prog;

namespace ModFunc {

namespace {
// Both marks are two characters long, which is why the callers cut them with mid(2). A new mark
// must keep that length.
bool hasMark(const QString &header)
{
    return header.startsWith(QLatin1String("> ")) || header.startsWith(QLatin1String("< "));
}
} // namespace

void SortGridColumn(int column, platform::FlexGrid &grid)
{
    try {
        grid.SetRedraw(false);
        // Col and ColSel name the same column, so that column alone is the sort key.
        grid.SetCol(column);
        grid.SetColSel(column);
        grid.SetRow(0);
        grid.SetRowSel(0);
        // Only a repeat on the same column while the order is 1 gives 2. Three clicks on column 3
        // give 1, 2, 1, and a click on column 5 then starts at 1 again.
        Prog.SortOrder = column == Prog.SortColumn && Prog.SortOrder == 1 ? 2 : 1;
        grid.Sort(Prog.SortOrder == 1 ? platform::flexSortGenericAscending
                                      : platform::flexSortGenericDescending);
        // The pair is shared by every grid: the last sorted column may belong
        // to another grid, narrower than this one or whose header here carries
        // no mark to take away.
        if (Prog.SortColumn >= 0 && Prog.SortColumn < grid.Cols()) {
            const QString old = grid.TextMatrix(0, Prog.SortColumn);
            if (hasMark(old)) grid.SetTextMatrix(0, Prog.SortColumn, old.mid(2));
        }
        // Stored only now, because the block above still needs the previous column to find the old
        // mark.
        Prog.SortColumn = column;
        QString header = grid.TextMatrix(0, column);
        // This header can still hold a mark when another grid was sorted in between and moved
        // SortColumn away. Without the cut it would grow to "> > Name".
        if (hasMark(header)) header = header.mid(2);
        grid.SetTextMatrix(0, column,
                           (Prog.SortOrder == 1 ? QStringLiteral("> ") : QStringLiteral("< ")) + header);
        grid.SetRedraw(true);
    } catch (const std::exception &e) {
        // Redraw was switched off at the start, so the failure path must switch it on too, or the
        // grid would stay frozen behind the message.
        grid.SetRedraw(true);
        platform::MsgBox(QStringLiteral("There was a problem sorting the list. ") + platform::ErrorText(e),
                         platform::vbCritical, common::ProgramTitle);
    }
}

namespace {
const QString App = QStringLiteral("RIS");

double stored(const QString &section, const QString &key)
{
    return platform::GetSettingNumber(App, section, key, 0);
}
} // namespace

void RestoreFormPosition(platform::Form &form, const QString &section)
{
    if (form.BorderStyle() != 1) {
        if (const double w = stored(section, QStringLiteral("Width")); w > 0) form.SetWidth(w);
        if (const double h = stored(section, QStringLiteral("Height")); h > 0) form.SetHeight(h);
    }
    if (const double l = stored(section, QStringLiteral("Left")); l > 0) form.SetLeft(l);
    if (const double t = stored(section, QStringLiteral("Top")); t > 0) form.SetTop(t);
    // A saved state of 0 is not applied, so the window then keeps the state it already has.
    if (const double s = stored(section, QStringLiteral("WinState")); s > 0) form.SetWindowState(int(s));
}

void SaveFormPosition(platform::Form &form, const QString &section)
{
    // Whole numbers are stored, halves rounded away from zero: 4815.5 becomes "4816".
    auto value = [](double v) { return QString::number(std::lround(v)); };
    // Written together, and not at all for a window closed where it was put.
    platform::SaveSettings(App, section,
                           {{QStringLiteral("Width"), value(form.Width())},
                            {QStringLiteral("Height"), value(form.Height())},
                            {QStringLiteral("Left"), value(form.Left())},
                            {QStringLiteral("Top"), value(form.Top())},
                            {QStringLiteral("WinState"), value(form.WindowState())}});
}

} // namespace ModFunc

namespace modMouseWheelHook {

void ScrollGridByWheel(platform::FlexGrid &grid, int rotation)
{
    const double rowHeight = grid.RowHeight(0);
    // Guards the division below against a first row of no height.
    if (rowHeight <= 0) return;
    // A first estimate that takes row 0's height for every row: a height of 3000 with rows of 240
    // gives 12.
    int page = int(std::floor(grid.Height() / rowHeight));
    const int rows = grid.Rows();
    if (page > rows) return;
    const int top = grid.TopRow();
    // Shrinks the estimate until the row it leads to is on screen. With top row 1 and page 12, row
    // 13 is out of view and row 12 is visible, so page becomes 11 and the next top row is 12. Near
    // the end, where top + page passes the last row, there is nothing to test and the estimate
    // stands.
    while (page > 0 && top + page < rows && !grid.RowIsVisible(top + page))
        --page;
    if (page <= 0) return;
    const int newTop = rotation > 0 ? std::max(top - page, 1) : std::min(top + page, rows - 1);
    grid.SetTopRow(newTop);
}

bool IsPointInWindow(const QWidget &window, int x, int y)
{
    const QPoint topLeft = window.mapToGlobal(QPoint(0, 0));
    // The full width is added, not width less one: a window at 100 that is 50 wide accepts x from
    // 100 to 150.
    const int right = topLeft.x() + window.width();
    const int bottom = topLeft.y() + window.height();
    return x >= topLeft.x() && x <= right && y >= topLeft.y() && y <= bottom;
}

namespace {
class WheelPager : public QObject {
public:
    // The grid is the parent and deletes the pager with itself, so the reference held here stays
    // valid while events arrive.
    explicit WheelPager(platform::FlexGrid &grid) : QObject(&grid), grid_(grid) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::Wheel) return false;
        const int delta = static_cast<QWheelEvent *>(event)->angleDelta().y();
        // A purely sideways wheel movement has no vertical part and is left to the grid. Otherwise
        // only the sign of delta matters later: 120 and 15 both move one page.
        if (delta == 0) return false;
        ScrollGridByWheel(grid_, delta);
        // Marks the event as handled, so the grid's own line scrolling does not run as well.
        return true;
    }

private:
    platform::FlexGrid &grid_;
};
} // namespace

void InstallWheelPaging(platform::FlexGrid &grid)
{
    auto *pager = new WheelPager(grid);
    // Wheel events of a scroll area arrive at its viewport, so the filter is installed there and
    // not on the grid itself.
    grid.viewport()->installEventFilter(pager);
}

} // namespace modMouseWheelHook
