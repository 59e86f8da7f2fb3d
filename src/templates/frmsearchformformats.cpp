#include "templates/frmsearchformformats.h"

#include "templates/statements.h"

#include "common/color_scheme.h"
#include "common/state.h"

using namespace platform;

namespace {
const lookups::PickListRules &listRules()
{
    static const lookups::PickListRules rules = [] {
        lookups::PickListRules r;
        r.columns = {{nullptr, 100}, {nullptr, 0}, {nullptr, 1000}, {nullptr, 3000}, {nullptr, 100}};
        // A list that finds nothing keeps what it showed.
        r.nothingFound = lookups::WhenNothingFound::KeepList;
        r.failing = lookups::WhenFailing::Rises;
        r.closeIsCancel = true;
        r.schemeColorsTitle = false;
        return r;
    }();
    return rules;
}
} // namespace

void frmSearchFormFormats::Design()
{
    PickList::Design();
    FixedDialog(*this, QStringLiteral("Search List"), 6900, 6600);
    common::DesignTitleBand(*this, *Shape2, *lblTitle, QStringLiteral("Search List"), 600);
    Place({{txtSearchStr, nullptr, 120, 720, 6540, 315},
           {fraDispWinFrame, nullptr, 120, 1140, 6540, 4560, "Records List"},
           {grdDispWindow, fraDispWinFrame, 120, 240, 6300, 4200}});
    ButtonRow(6660, 5820, {{cmdSelect, "&Select"}, {cmdCancel, "&Cancel"}});
    grdDispWindow->SetRows(1);
    grdDispWindow->SetCols(1);
    txtSearchStr->SetTabIndex(0);
    grdDispWindow->SetTabIndex(1);
    // The list is read once, at opening: typing does not search again.
    txtSearchStr->KeyPress = [](int &KeyAscii) {
        if (KeyAscii == vbKeyReturn) KeyAscii = 0;
    };
}

void frmSearchFormFormats::Form_Load()
{
    PutSearchText(FormatID);
    PickList::Form_Load();
}

lookups::PickList::Parts frmSearchFormFormats::parts()
{
    return {Shape2, lblTitle, txtSearchStr, nullptr, grdDispWindow, nullptr, cmdSelect, cmdCancel};
}

const lookups::PickListRules &frmSearchFormFormats::rules() const
{
    return listRules();
}

QString frmSearchFormFormats::statement()
{
    // Formats are the section's (its RevenueID), films the section form's.
    if (Criteria == QLatin1String("FILMS"))
        return templates::sql::SearchFilms(common::Prog.CurrentSectionForm, txtSearchStr->Text());
    return templates::sql::SearchFormFormats(common::Prog.CurrentRevenueID, txtSearchStr->Text());
}

bool frmSearchFormFormats::take(int row)
{
    // An empty list (its heading row alone, never filled) has nothing to
    // hand back: the caller's values stay as they were.
    const FlexGrid &grid = *grdDispWindow;
    if (row >= 1 && row < grid.Rows() && grid.Cols() > 3) {
        FormatName = grid.TextMatrix(row, 3);
        FormatID = grid.TextMatrix(row, 2);
    }
    return true;
}
