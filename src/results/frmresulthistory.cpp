/*
 * Lists the earlier texts of one request in a grid and shows the double-clicked one in a locked
 * text box. The caller's fields must be set before loading, since Form_Load builds the titles from
 * them and at once calls ShowPrevious for the first query. A section button selects its section
 * and lists again; the section is read from the shared Prog at each query, not kept in the window.
 * A double-click takes its keys from the chosen row and fetches that one entry.
 */
#include "results/frmresulthistory.h"

#include "results/periphery_statements.h"

#include "lookups/result_panes.h"

#include "common/sections.h"
#include "common/session.h"
#include "common/state.h"
#include "platform/forms/keys.h"
#include "platform/richtext/richtextbox.h"

#include <exception>

using namespace platform;
using common::Prog;

namespace {

// A failing step ends there with the error's text in a plain box; the window
// keeps what it had.
template <class F> void trapped(F &&step)
{
    try {
        step();
    } catch (const std::exception &e) {
        MsgBox(ErrorText(e), vbOKOnly);
    }
}

} // namespace

void frmResultHistory::Design()
{
    lookups::DesignResultPanes(*this, panes(), QStringLiteral("Result History"), 6000);
    optDepartment.Click = [this](int Index) {
        trapped([&] {
            StoredProcs::SelectSection(optDepartment(Index)->Tag);
            ShowPrevious();
        });
    };
    grdList->SetRows(1);
    grdList->DblClick = [this] { trapped([this] { grdList_DblClick(); }); };
}

void frmResultHistory::Form_Load()
{
    trapped([this] {
        lookups::ShowResultPaneSections(panes());
        SetCaption(DraftVerified + QStringLiteral(" Result History ( ") + PatientName + QStringLiteral(" )"));
        lblViewResult->SetCaption(DraftVerified + QStringLiteral(" Result History "));
        // Only for reading: nothing here saves the text.
        txtInterpretation->SetLocked(true);
        ShowPrevious();
    });
}

void frmResultHistory::Form_KeyDown(int &KeyCode, int)
{
    if (KeyCode == vbKeyEscape) {
        KeyCode = 0;
        Unload();
    }
}

void frmResultHistory::Form_Resize()
{
    lookups::ResizeResultPanes(*this, panes(), 900);
}

lookups::ResultPanes frmResultHistory::panes()
{
    return {*shapeHeader, *lblViewResult,       optDepartment,     *ShapeGrid,
            *grdList,     *ShapeInterpretation, *txtInterpretation};
}

void frmResultHistory::ShowPrevious()
{
    Recordset rs =
        common::Open(results::sql::ResultHistory(Prog.CurrentRevenueID, HospNum, DraftVerified, RequestNum));
    // An empty result leaves one row, the heading, which the double-click refuses; row 1 is
    // selected only when a record fills it.
    if (rs.RecordCount() == 0) {
        grdList->Clear();
        grdList->SetRows(1);
    } else {
        grdList->SetDataSource(rs);
        grdList->SetRow(1);
    }
    rs.Close();
    txtInterpretation->SetText(QString());
    // Column 12 is not among those shown, yet the double-click reads it, so the order of the
    // query's columns matters beyond this list.
    lookups::ShowOnlyColumns(*grdList, {{1, 800}, {2, 800}, {4, 800}, {5, 2000}, {10, 800}, {17, 800}});
}

void frmResultHistory::grdList_DblClick()
{
    const int row = grdList->Row();
    if (row < 1 || row >= grdList->Rows() || grdList->Cols() <= 12) return;
    Recordset rs = common::Open(results::sql::ResultHistoryEntry(Prog.CurrentRevenueID, HospNum,
                                                                 grdList->TextMatrix(row, 12).trimmed(),
                                                                 grdList->TextMatrix(row, 2).trimmed()));
    if (!rs.Eof()) {
        // Apostrophes are restored before the box parses the text: RTF writes character escapes as
        // a backslash, an apostrophe and two hex digits, which a backtick would break.
        QString text = rs.Text(QStringLiteral("Interpretation"));
        txtInterpretation->SetTextRTF(text.replace(QLatin1Char('`'), QLatin1Char('\'')));
    }
    rs.Close();
}
