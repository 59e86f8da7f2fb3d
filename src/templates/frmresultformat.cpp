/*
 * Lists the result formats and makes the double-clicked row's group type the current one. The
 * pick-list base does the work and asks this class for its controls, rules and statement; listed()
 * notes that real rows have arrived, and take() relies on that note before it reads a row.
 */
#include "templates/frmresultformat.h"

#include "templates/statements.h"

#include "common/color_scheme.h"
#include "common/state.h"
#include "platform/forms/layout.h"

using namespace platform;

namespace {
const lookups::PickListRules &formatRules()
{
    // Built at the first call and shared by every window of this kind, so the rules must not
    // depend on one window.
    static const lookups::PickListRules rules = [] {
        lookups::PickListRules r;
        r.columns = {{nullptr, 1}, {nullptr, 1}, {nullptr, 4500}};
        // An empty table leaves the design grid, its header row showing.
        r.nothingFound = lookups::WhenNothingFound::KeepList;
        r.failing = lookups::WhenFailing::Rises;
        return r;
    }();
    return rules;
}
} // namespace

void frmResultFormat::Design()
{
    PickList::Design();
    FixedDialog(*this, QString(), 5400, 5400);
    Place({{fraResultFormat, nullptr, 120, 60, 5160, 4920}});
    Shape2->SetContainer(fraResultFormat.get());
    Label6->SetContainer(fraResultFormat.get());
    Place({{Shape2, nullptr, 60, 180, 5040, 420},
           {Label6, nullptr, 60, 240, 5040, 300, "Result Format"},
           {grdResultFormat, fraResultFormat, 60, 660, 5040, 4140}});
    Shape2->SetFillStyle(0);
    Label6->SetAlignment(2);
    Label6->SetBackStyle(0);
    // Has to follow PickList::Design(), so that a key handler set there is removed.
    grdResultFormat->KeyPress = nullptr; // only a double-click picks
    grdResultFormat->SetRows(2);
    grdResultFormat->SetCols(2);
    cmdSelect->SetVisible(false);
}

// Only a filled list sets bound_ and shrinks the heading row to a height of 1, which hides it.
void frmResultFormat::listed(bool found)
{
    if (!found) return;
    bound_ = true;
    grdResultFormat->SetRowHeight(0, 1);
}

lookups::PickList::Parts frmResultFormat::parts()
{
    return {Shape2, Label6, nullptr, nullptr, grdResultFormat, nullptr, cmdSelect, nullptr};
}

const lookups::PickListRules &frmResultFormat::rules() const
{
    return formatRules();
}

QString frmResultFormat::statement()
{
    return templates::sql::ResultFormats();
}

bool frmResultFormat::take(int row)
{
    const FlexGrid &grid = *grdResultFormat;
    // The design grid of an empty table holds no group type.
    if (bound_ && row >= 1 && row < grid.Rows() && grid.Cols() > 1)
        common::Prog.CurrentGtype = grid.TextMatrix(row, 1);
    return false; // the list stays open
}
