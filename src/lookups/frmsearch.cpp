#include "lookups/frmsearch.h"

#include "lookups/lookup_pattern.h"
#include "lookups/registration.h"

#include "common/color_scheme.h"
#include "common/state.h"
#include "platform/forms/units.h"

using namespace platform;

namespace {
lookups::PickListRules searchRules(const QString &caption)
{
    lookups::PickListRules r;
    // The resident doctors' names are short; every other list's are long.
    r.columns = {{nullptr, 200},
                 {nullptr, caption == QLatin1String("Resident Doctors") ? 1000.0 : 4150.0},
                 {nullptr, 1500}};
    r.failing = lookups::WhenFailing::ShowsEmptied;
    r.failureIcon = vbCritical;
    r.countText = QString();
    r.selectNeedsRows = true;
    r.upperCase = true;
    r.searchAsTyped = true;
    r.enterPicksTopRow = true;
    r.down = lookups::DownKey::TopRow;
    r.closeIsCancel = true;
    r.schemeColorsTitle = false;
    return r;
}
} // namespace

void frmSearch::Design()
{
    // The rules follow the caption the caller gave for this showing.
    rules_ = searchRules(SearchCaption);
    PickList::Design();
    FixedDialog(*this, QStringLiteral("Search List"), 9330, 6900);

    common::DesignTitleBand(*this, *Shape2, *lblSTitle, QStringLiteral("Products"), 900,
                            {12, true, -1, QStringLiteral("Tahoma")});
    Place({{imgTitle, nullptr, 120, 120, 660, 660},
           {lblSTitle, nullptr, 900, 120, 6000, 375},
           {lblHospital, nullptr, 900, 500, 6000, 285, "#Hospital#"},
           {txtSearchStr, nullptr, 120, 1020, 7080, 315},
           {fraDispWinFrame, nullptr, 120, 1440, 7080, 4800, "Records List"},
           {grdDispWindow, fraDispWinFrame, 120, 240, 6840, 4140},
           {lblTotalCap, fraDispWinFrame, 120, 4440, 1300, 255, "Total Records:"},
           {lblTotal, fraDispWinFrame, 1440, 4440, 1200, 255, "0"},
           // Select, Cancel and the hidden Register stand in a column at the right.
           {cmdSelect, nullptr, 7320, 1440, 1815, 435, "&Select"},
           {cmdCancel, nullptr, 7320, 1950, 1815, 435, "&Cancel"},
           {cmdRegister, nullptr, 7320, 2460, 1815, 435, "Register New Patient"},
           {chkAutoSearch, nullptr, 7320, 5400, 1815, 255, "AutoSearch"},
           {imgHelpTip, nullptr, 120, 6300, 240, 240},
           {lblHelpTip, nullptr, 420, 6300, 6000, 255, "Help Tip"}});
    txtSearchStr->SetFontName(QStringLiteral("Arial"));
    txtSearchStr->SetTabIndex(0);
    grdDispWindow->SetTabIndex(1);
    cmdSelect->SetTabIndex(2);
    cmdCancel->SetTabIndex(3);
    cmdRegister->SetVisible(false);

    // The typed text is the search text.
    txtSearchStr->Change = [this] {
        if (PuttingSearchText()) return;
        Criteria = txtSearchStr->Text();
        RunList();
    };
    txtSearchStr->GotFocus = [this] { txtSearchStr->SelectAll(); };
    // Moving in the list puts the row's text in the box, without a search.
    grdDispWindow->RowColChange = [this] {
        const int row = grdDispWindow->Row();
        if (row < 1 || row >= grdDispWindow->Rows() || grdDispWindow->Cols() < 2) return;
        PutSearchText(grdDispWindow->TextMatrix(row, 1));
    };
    cmdRegister->Click = [this] {
        lookups::OpenOutpatientRegistration(txtSearchStr->Text(),
                                            lookups::RegistrationFailure::CriticalAfterSetUp);
    };
}

void frmSearch::Form_Load()
{
    // Each showing starts with no pick: a cancelled list never hands back
    // the code picked at an earlier showing.
    Valid = false;
    ResultCode.clear();
    lblHospital->SetCaption(common::Prog.HospitalName);
    lblSTitle->SetCaption(SearchCaption);
    if (lblSTitle->Caption() == QLatin1String("Coded Interpretation")) cmdRegister->SetVisible(false);

    PickList::Form_Load();

    for (int c = 1; c < grdDispWindow->Cols(); ++c)
        grdDispWindow->SetCellFontBold(0, c, true);
    widenToTexts();
    if (grdDispWindow->Rows() > 1) grdDispWindow->SetRow(1);
    if (grdDispWindow->Cols() > 1) grdDispWindow->SetCol(1);
    // The current row's text stands in the search box, as when the user
    // moves in the list.
    if (grdDispWindow->Rows() > 1 && grdDispWindow->Cols() > 1)
        PutSearchText(grdDispWindow->TextMatrix(1, 1));
}

// A shown column as wide as its widest text: a doctor's full name or an
// exam's description is read whole, not cut at a code's width.
void frmSearch::widenToTexts()
{
    platform::FlexGrid &grid = *grdDispWindow;
    for (int c = 1; c < grid.Cols(); ++c) {
        const double width = grid.ColWidth(c);
        if (platform::TwipsToPixels(width) <= 8) continue; // a column the list hides
        const double needed = platform::PixelsToTwips(grid.TextWidthNeeded(c) + 10);
        if (needed > width) grid.SetColWidth(c, needed);
    }
}

void frmSearch::Form_Activate()
{
    PickList::Form_Activate();
    txtSearchStr->SelectAll();
}

void frmSearch::Form_QueryUnload(int &, int UnloadMode)
{
    if (UnloadMode == vbFormControlMenu || UnloadMode == UnloadForNextUser) Valid = false;
}

lookups::PickList::Parts frmSearch::parts()
{
    return {Shape2, lblSTitle, txtSearchStr, nullptr, grdDispWindow, lblTotal, cmdSelect, cmdCancel};
}

const lookups::PickListRules &frmSearch::rules() const
{
    return rules_;
}

QString frmSearch::statement()
{
    return lookups::InsertSearchText(Query, QStringLiteral("##"), Criteria);
}

bool frmSearch::take(int row)
{
    // The heading row is no pick: the list stays open.
    if (row <= 0 || row >= grdDispWindow->Rows()) return false;
    ResultCode = grdDispWindow->Cols() > 2 ? grdDispWindow->TextMatrix(row, 2) : QString();
    Valid = true;
    return true;
}
