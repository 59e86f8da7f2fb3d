/*
 * Lets the user tick exams in a grid and hands back the ticked rows' request numbers. The PickList
 * base takes the controls, rules and statement from the overrides here, listed() then turns the
 * procedure's flags into pictures, and take() builds the result. The hidden flag column holds the
 * real state of each row; the picture only mirrors it, so ticks are changed through setTick.
 */
#include "lookups/frmselectexam.h"

#include "lookups/grid_support.h"
#include "lookups/statements.h"

#include "common/color_scheme.h"
#include "common/state.h"

using namespace platform;

namespace {
// The lambda is called at once, so the rules are filled in a single time and stay constant;
// rules() returns a reference to them.
const lookups::PickListRules SelectExamRules = [] {
    lookups::PickListRules r;
    // The tick, the hidden request number, the exam's three columns and the
    // hidden tick flag.
    r.columns = {{nullptr, 350},  {nullptr, 0},    {nullptr, 900},
                 {nullptr, 3500}, {nullptr, 1000}, {nullptr, 0}};
    r.nothingFound = lookups::WhenNothingFound::HeadingOnly;
    r.failing = lookups::WhenFailing::Rises;
    return r;
}();
} // namespace

void frmSelectExam::Design()
{
    PickList::Design();
    FixedDialog(*this, QStringLiteral("List"), 6500, 5800);
    SetKeyPreview(true);
    common::DesignTitleBand(*this, *Shape2, *Label6, QStringLiteral("List of Patient`s Exams"), 600, {0});
    Place({{Label1, nullptr, 120, 720, 1000, 255, "Transdate :"},
           {txtTransdate, nullptr, 1200, 680, 2000, 315},
           {Frame1, nullptr, 120, 1100, 6200, 3900},
           {grdExams, Frame1, 120, 240, 5960, 3200},
           {chkAll, Frame1, 120, 3520, 2000, 285, "&Select All"}});
    ButtonRow(6300, 5100, {{cmdSelect, "&Select"}});
    txtTransdate->SetLocked(true);

    // A click ticks the row; the keyboard's Space does the same, and Enter
    // hands the ticks back. A double click is two ticks, not a pick.
    grdExams->Click = [this] { grdExams_Click(); };
    grdExams->DblClick = {};
    grdExams->KeyPress = [this](int &KeyAscii) {
        if (KeyAscii == vbKeySpace) {
            // Zeroing KeyAscii uses up the key, so the grid does not act on it as well.
            KeyAscii = 0;
            grdExams_Click();
        } else if (KeyAscii == vbKeyReturn) {
            KeyAscii = 0;
            Pick();
        }
    };
    chkAll->Click = [this] { chkAll_Click(); };
}

void frmSelectExam::Form_KeyDown(int &KeyCode, int)
{
    // Esc closes without a pick: RequestNumbers stays empty.
    if (KeyCode == vbKeyEscape) {
        KeyCode = 0;
        Unload();
    }
}

void frmSelectExam::Form_Load()
{
    // Cleared before the list loads, so leaving without Select cannot hand back the numbers of an
    // earlier showing.
    RequestNumbers.clear();
    txtTransdate->SetText(TransDate);
    PickList::Form_Load();
}

lookups::PickList::Parts frmSelectExam::parts()
{
    return {Shape2, Label6, nullptr, nullptr, grdExams, nullptr, cmdSelect, nullptr};
}

const lookups::PickListRules &frmSelectExam::rules() const
{
    return SelectExamRules;
}

QString frmSelectExam::statement()
{
    return lookups::sql::PatientExamsByBatch(RequestNum.trimmed(), common::Prog.CurrentRevenueID);
}

// The procedure's tick column gives the initial ticks.
void frmSelectExam::listed(bool found)
{
    if (!found) return;
    for (int r = 1; r < grdExams->Rows(); ++r)
        setTick(r, grdExams->TextMatrix(r, ColFlag).trimmed() == QLatin1String("Y"));
}

void frmSelectExam::setTick(int row, bool on)
{
    // A grid of five columns or fewer has no column 5 to hold the flag, so nothing is written.
    if (grdExams->Cols() <= ColFlag) return;
    grdExams->SetCellPicture(row, 0, on ? lookups::TickedPicture() : QPixmap());
    grdExams->SetTextMatrix(row, ColFlag, on ? QStringLiteral("Y") : QString());
}

void frmSelectExam::grdExams_Click()
{
    const int row = grdExams->Row();
    if (row < 1 || grdExams->Cols() <= ColFlag) return;
    // An exact comparison is enough here because setTick writes either "Y" or an empty text, and
    // listed() has passed the loaded rows through it.
    setTick(row, grdExams->TextMatrix(row, ColFlag) != QLatin1String("Y"));
    // Restarts the highlight at column 1, which leaves the tick picture outside it.
    grdExams->SetCol(1);
    grdExams->SetColSel(grdExams->Cols() - 1);
}

void frmSelectExam::chkAll_Click()
{
    for (int r = 1; r < grdExams->Rows(); ++r)
        setTick(r, chkAll->Value() == 1);
}

// Every ticked row's request number, in the list's order.
bool frmSelectExam::take(int)
{
    // Rows 1 and 3 ticked with numbers 101 and 205 give "101|205". With no row ticked the result
    // is empty, yet true is still returned.
    QStringList picked;
    for (int r = 1; r < grdExams->Rows(); ++r)
        if (grdExams->Cols() > ColFlag && grdExams->TextMatrix(r, ColFlag).trimmed() == QLatin1String("Y"))
            picked << grdExams->TextMatrix(r, ColRequest).trimmed();
    RequestNumbers = picked.join(QLatin1Char('|'));
    return true;
}
