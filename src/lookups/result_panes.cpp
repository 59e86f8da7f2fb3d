/*
 * Lays out, colours and resizes a window with a list on the left and a text on the right, keeping
 * no state of its own. The design step comes first: it hides the department buttons, which the
 * section step may show, and fixes the left and top edges that resizing leaves alone.
 */
#include "lookups/result_panes.h"

#include "common/color_scheme.h"
#include "common/sections.h"
#include "common/state.h"
#include "platform/richtext/richtextbox.h"

namespace lookups {

void DesignResultPanes(platform::Form &window, const ResultPanes &p, const QString &caption,
                       double titleWidth)
{
    window.SetCaption(caption);
    window.SetStartUpPosition(2);
    window.Move(0, 0, 12600, 8295);
    window.SetKeyPreview(true);
    common::DesignTitleBand(window, p.header, p.title, caption, 900, {0, true, 0xFFFFFF});
    p.title.Move(120, 60, titleWidth, 375);
    for (int i = 1; i <= LastResultPaneDepartment; ++i) {
        // Each step of 1000 leaves a gap of 50; button 11 runs from 10120 to 11070, inside the
        // width of 12600.
        p.departments(i)->Move(120 + (i - 1) * 1000, 500, 950, 315);
        p.departments(i)->SetVisible(false);
    }
    p.listFrame.Move(60, 960, 5160, 7275);
    p.list.Move(120, 1020, 5040, 6875);
    p.list.SetFixedRows(1);
    p.list.SetFixedCols(1);
    p.list.SetSelectionMode(platform::flexSelectionByRow);
    p.list.SetCols(2);
    p.textFrame.Move(5280, 960, 7260, 7275);
    p.text.Move(5400, 1080, 7020, 7075);
}

void ShowResultPaneSections(const ResultPanes &p)
{
    // Without unified sections the buttons stay hidden and the designed colours remain.
    if (!common::Prog.SetupUnifiedSections) return;
    if (const auto scheme = common::ApplyColorScheme({nullptr, &p.header, &p.title})) {
        p.listFrame.SetBorderColor(scheme->band);
        p.textFrame.SetBorderColor(scheme->band);
        for (int i = 1; i <= LastResultPaneDepartment; ++i)
            p.departments(i)->SetBackColor(scheme->band);
    }
    common::ShowSectionButtons(p.departments, 1, LastResultPaneDepartment);
}

void ResizeResultPanes(platform::Form &window, const ResultPanes &p, double textInset)
{
    const double h = window.ScaleHeight(), w = window.ScaleWidth(), header = p.header.Height();
    // A window too low for the list keeps its last heights, as the subtraction would give zero or
    // less: with a header of 900 that is any height up to 2100.
    if (h - header - 1200 > 0) {
        p.listFrame.SetHeight(h - header - 800);
        p.list.SetHeight(h - header - 1200);
        p.textFrame.SetHeight(h - header - 800);
        p.text.SetHeight(h - header - textInset);
    }
    p.header.SetWidth(w);
    // With a list of 5040 and an inset of 1000, a width of 12000 gives a text of 5960 in a frame
    // of 6260.
    if (w - p.list.Width() - textInset > 0) {
        p.textFrame.SetWidth(w - p.list.Width() - 700);
        p.text.SetWidth(w - p.list.Width() - textInset);
    }
}

void ShowOnlyColumns(platform::FlexGrid &list, std::initializer_list<std::pair<int, int>> widths)
{
    for (int c = 0; c < list.Cols(); ++c)
        list.SetColWidth(c, 0);
    for (const auto &[col, width] : widths)
        if (col < list.Cols()) list.SetColWidth(col, width);
}

} // namespace lookups
