/*
 * Arranges a window from fixed figures: a dialog's border and size, its controls' places and
 * captions, its button row and its grid headings. The helpers work straight on the objects handed
 * to them and keep nothing between calls. Place moves a control into its container first, then
 * positions it, and hands its caption to SetCaptionOf, which picks the setter by the control's
 * real type.
 */
#include "platform/forms/layout.h"

#include <algorithm>

namespace platform {

void FixedDialog(Form &window, const QString &caption, double width, double height, int startUpPosition)
{
    window.SetCaption(caption);
    window.SetBorderStyle(1);
    window.SetMinButton(false);
    window.SetMaxButton(false);
    window.SetStartUpPosition(startUpPosition);
    window.Move(0, 0, width, height);
}

void SetCaptionOf(ControlEvents &control, const QString &caption)
{
    if (auto *label = dynamic_cast<Label *>(&control))
        label->SetCaption(caption);
    else if (auto *button = dynamic_cast<CommandButton *>(&control))
        button->SetCaption(caption);
    else if (auto *check = dynamic_cast<CheckBox *>(&control))
        check->SetCaption(caption);
    else if (auto *option = dynamic_cast<OptionButton *>(&control))
        option->SetCaption(caption);
    else if (auto *frame = dynamic_cast<Frame *>(&control))
        frame->SetCaption(caption);
}

void Place(std::initializer_list<Spot> spots)
{
    for (const Spot &s : spots) {
        if (!s.control) continue;
        QWidget *widget = s.control->controlWidget();
        if (s.container && widget && widget->parentWidget() != s.container) {
            // As SetContainer: the control keeps whether it was hidden.
            const bool hidden = widget->isHidden();
            // setParent hides the widget, so its earlier state is read before and put back after.
            widget->setParent(s.container);
            widget->setVisible(!hidden);
        }
        s.control->Move(s.left, s.top, s.width, s.height);
        if (s.caption) SetCaptionOf(*s.control, QString::fromUtf8(s.caption));
    }
}

void ButtonRow(double right, double top, std::initializer_list<RowButton> buttons, double width)
{
    // The first left edge is worked back from `right`: two buttons 1600 wide ending at 10800 start
    // at 10800 - 2 * 1800 + 200 = 7400, and the second stands at 9200.
    double left = right - static_cast<double>(buttons.size()) * (width + ButtonGap) + ButtonGap;
    for (const RowButton &b : buttons) {
        b.button->Move(left, top, width, ButtonHeight);
        b.button->SetCaption(QString::fromUtf8(b.caption));
        left += width + ButtonGap;
    }
}

void SetGridColumns(FlexGrid &grid, const std::vector<GridColumn> &columns)
{
    const int n = std::min(static_cast<int>(columns.size()), grid.Cols());
    for (int c = 0; c < n; ++c) {
        grid.SetColWidth(c, columns[static_cast<size_t>(c)].width);
        // An empty heading clears the cell, while nullptr leaves it alone.
        if (const char *heading = columns[static_cast<size_t>(c)].heading; heading && grid.FixedRows() > 0)
            grid.SetTextMatrix(0, c, QString::fromUtf8(heading));
    }
}

} // namespace platform
