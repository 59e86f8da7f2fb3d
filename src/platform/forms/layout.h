#pragma once
// Layout helpers for what windows repeat: the fixed dialog, controls placed
// from a table, a row of command buttons at the bottom right, and a grid's
// columns from a table of headings and widths. Every size is in twips, as Move takes it.
//
//   platform::FixedDialog(*this, "Registered Outpatients", 9200, 7600);
//   platform::Place({{Label1, Frame3, 120, 240, 1300, 255, "Search Doctor"},
//                    {txtRadsCode, Frame3, 1450, 200, 1200, 315}});
//   platform::ButtonRow(10800, 6500, {{cmdSelect, "&Select"}, {cmdClose, "&Close"}});
//   platform::SetGridColumns(*grdTable, {{"", 200}, {"Adm #", 1000}, {nullptr, 2000}});

#include "platform/forms/control.h"
#include "platform/forms/controls.h"
#include "platform/forms/forms.h"
#include "platform/grid/flexgrid.h"

#include <QString>

#include <initializer_list>
#include <vector>

namespace platform {

// A fixed dialog: a single fixed border with a close box and neither
// minimise nor maximise box, `width` by `height`, with its caption, opening
// centred on the screen (StartUpPosition 2) or where `startUpPosition` says.
void FixedDialog(Form &window, const QString &caption, double width, double height, int startUpPosition = 2);

// Where one control stands: inside `container` (nullptr: where it is, the
// window itself for a new control), at its place, with its caption when one
// is given (labels, buttons, check and option boxes, frames).
struct Spot {
    ControlEvents *control = nullptr;
    QWidget *container = nullptr;
    double left = 0, top = 0, width = -1, height = -1;
    const char *caption = nullptr;
};
void Place(std::initializer_list<Spot> spots);

// The caption of a label, button, check or option box or frame; other
// controls have none and keep what they show.
void SetCaptionOf(ControlEvents &control, const QString &caption);

// The standard command button of a window's button row.
inline constexpr double ButtonWidth = 1600;
inline constexpr double ButtonHeight = 435;
inline constexpr double ButtonGap = 200;

struct RowButton {
    CommandButton *button;
    const char *caption;
};
// Puts the buttons side by side, `width` wide and ButtonGap apart, the last
// one ending at `right`, each with its caption.
void ButtonRow(double right, double top, std::initializer_list<RowButton> buttons,
               double width = ButtonWidth);

// One column of a grid: its heading (nullptr keeps what the grid shows there,
// such as a bound recordset's column name) and its width.
struct GridColumn {
    const char *heading = nullptr;
    double width = 0;
};
// Gives the grid's first columns their headings and widths, as far as the
// grid has columns; the others keep theirs.
void SetGridColumns(FlexGrid &grid, const std::vector<GridColumn> &columns);

} // namespace platform
