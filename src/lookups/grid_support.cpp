/*
 * Gives pick lists shared behaviour by assigning event handlers to their controls. The handlers
 * keep pointers or references to the grid, box, button and counter, so these must live as long as
 * the handlers can run. PickFromGrid and WireTopRowEscape set different grid events and can
 * therefore serve the same grid.
 */
#include "lookups/grid_support.h"

#include "platform/forms/keys.h"

#include <QPainter>

namespace lookups {

namespace {
QPixmap box(bool ticked)
{
    QPixmap pixmap(13, 13);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QPen(Qt::darkGray, 1));
    // A one-pixel outline of width 12 covers pixels 0 to 12, exactly filling the 13-pixel picture.
    p.drawRect(0, 0, 12, 12);
    if (ticked) {
        p.setPen(QPen(Qt::darkGreen, 2));
        p.drawLine(3, 6, 5, 9);
        p.drawLine(5, 9, 10, 3);
    }
    return pixmap;
}
} // namespace

QPixmap TickedPicture()
{
    // Drawn at the first call, since a QPixmap needs the running GUI application; later calls
    // share the same image.
    static const QPixmap p = box(true);
    return p;
}

QPixmap UntickedPicture()
{
    static const QPixmap p = box(false);
    return p;
}

void PickFromGrid(platform::FlexGrid &grid, platform::CommandButton &select, std::function<void()> pick)
{
    auto *button = &select;
    grid.DblClick = [button, pick] {
        if (button->Enabled()) pick();
    };
    grid.KeyPress = [button, pick](int &KeyAscii) {
        if (KeyAscii == platform::vbKeyReturn) {
            KeyAscii = 0;
            if (button->Enabled()) pick();
        }
    };
    select.Click = pick;
}

void WireTopRowEscape(platform::FlexGrid &grid, platform::TextBox &search, int &counter,
                      std::function<void(bool)> emphasize)
{
    auto *g = &grid;
    auto *box = &search;
    auto *n = &counter;
    // A click or focus arriving on row 1 sets the counter to 1, so the next Up goes to the search
    // box. After arrowing up from row 2 it is 0: one Up raises it to 1 and the following one
    // leaves.
    grid.KeyDown = [g, box, n](int &KeyCode, int) {
        if ((KeyCode == platform::vbKeyUp || KeyCode == platform::vbKeyPageUp) && g->Row() == 1) {
            if (*n == 1) {
                *n = 0;
                KeyCode = 0;
                box->SetFocus();
            } else {
                ++*n;
            }
        }
    };
    grid.Click = [g, n] {
        if (g->Row() == 1) *n = 1;
    };
    grid.EnterCell = [g, n, emphasize] {
        if (g->Row() != 1) *n = 0;
        emphasize(true);
    };
    grid.LeaveCell = [emphasize] { emphasize(false); };
    grid.GotFocus = [g, n, emphasize] {
        if (g->Row() == 1) *n = 1;
        emphasize(true);
    };
}

void EmphasizeCell(platform::FlexGrid &grid, const QWidget &window, bool high)
{
    // With heading rows only, there is no data cell to colour.
    if (grid.Rows() <= grid.FixedRows()) return;
    const QColor back = window.palette().color(high ? QPalette::ToolTipBase : QPalette::Window);
    // The grid's colour value has red in the lowest byte: red 255, green 255, blue 220 become
    // 0xDCFFFF.
    grid.SetCellBackColor(long(back.red()) | long(back.green()) << 8 | long(back.blue()) << 16);
}

void UpperCaseTyped(int &KeyAscii)
{
    const QChar c(KeyAscii);
    // Codes below 32 are control keys and pass unchanged; "a", 97, becomes 65.
    if (KeyAscii >= 32 && c.isLower()) KeyAscii = c.toUpper().unicode();
}

void WireSearchBox(platform::TextBox &search, platform::FlexGrid &grid, std::function<void()> run)
{
    search.KeyPress = [run](int &KeyAscii) {
        if (KeyAscii == platform::vbKeyReturn) {
            KeyAscii = 0;
            run();
            return;
        }
        UpperCaseTyped(KeyAscii);
    };
    search.KeyDown = [&grid](int &KeyCode, int) {
        if (KeyCode != platform::vbKeyDown) return;
        if (grid.Rows() > 1) grid.SetRow(1);
        grid.SetFocus();
    };
}

} // namespace lookups
