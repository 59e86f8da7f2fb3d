#include "results/frmresulthistory.h"

#include "results/periphery_statements.h"

#include "common/color_scheme.h"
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
    } catch (const DbError &e) {
        MsgBox(e.Description(), vbOKOnly);
    } catch (const std::exception &e) {
        MsgBox(QString::fromUtf8(e.what()), vbOKOnly);
    }
}

} // namespace

void frmResultHistory::Design()
{
    SetCaption(QStringLiteral("Result History"));
    SetStartUpPosition(2);
    Move(0, 0, 12600, 8295);
    SetKeyPreview(true);
    common::DesignTitleBand(*this, *shapeHeader, *lblViewResult, QStringLiteral("Result History"), 900,
                            {0, true, 0xFFFFFF});
    lblViewResult->Move(120, 60, 6000, 375);
    for (int i = 1; i <= LastDepartment; ++i) {
        optDepartment(i)->Move(120 + (i - 1) * 1000, 500, 950, 315);
        optDepartment(i)->SetVisible(false);
    }
    optDepartment.Click = [this](int Index) {
        trapped([&] {
            StoredProcs::SelectSection(optDepartment(Index)->Tag);
            ShowPrevious();
        });
    };
    ShapeGrid->Move(60, 960, 5160, 7275);
    grdList->Move(120, 1020, 5040, 6875);
    grdList->SetFixedRows(1);
    grdList->SetFixedCols(1);
    grdList->SetSelectionMode(flexSelectionByRow);
    grdList->SetCols(2);
    grdList->SetRows(1);
    ShapeInterpretation->Move(5280, 960, 7260, 7275);
    txtInterpretation->Move(5400, 1080, 7020, 7075);
    grdList->DblClick = [this] { trapped([this] { grdList_DblClick(); }); };
}

void frmResultHistory::Form_Load()
{
    trapped([this] {
        if (Prog.SetupUnifiedSections) {
            if (const auto scheme = common::ApplyColorScheme({nullptr, shapeHeader, lblViewResult})) {
                ShapeGrid->SetBorderColor(scheme->band);
                ShapeInterpretation->SetBorderColor(scheme->band);
                for (int i = 1; i <= LastDepartment; ++i)
                    optDepartment(i)->SetBackColor(scheme->band);
            }
            common::ShowSectionButtons(optDepartment, 1, LastDepartment);
        }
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
    const double h = ScaleHeight(), w = ScaleWidth(), header = shapeHeader->Height();
    if (h - header - 1200 > 0) {
        ShapeGrid->SetHeight(h - header - 800);
        grdList->SetHeight(h - header - 1200);
        ShapeInterpretation->SetHeight(h - header - 800);
        txtInterpretation->SetHeight(h - header - 900);
    }
    shapeHeader->SetWidth(w);
    if (w - grdList->Width() - 900 > 0) {
        ShapeInterpretation->SetWidth(w - grdList->Width() - 700);
        txtInterpretation->SetWidth(w - grdList->Width() - 900);
    }
}

void frmResultHistory::ShowPrevious()
{
    Recordset rs =
        common::Open(results::sql::ResultHistory(Prog.CurrentRevenueID, HospNum, DraftVerified, RequestNum));
    if (rs.RecordCount() == 0) {
        grdList->Clear();
        grdList->SetRows(1);
    } else {
        grdList->SetDataSource(rs);
        grdList->SetRow(1);
    }
    rs.Close();
    txtInterpretation->SetText(QString());
    for (int c = 0; c < grdList->Cols(); ++c)
        grdList->SetColWidth(c, 0);
    const std::pair<int, int> shown[] = {{1, 800}, {2, 800}, {4, 800}, {5, 2000}, {10, 800}, {17, 800}};
    for (const auto &[col, width] : shown)
        if (col < grdList->Cols()) grdList->SetColWidth(col, width);
}

void frmResultHistory::grdList_DblClick()
{
    const int row = grdList->Row();
    if (row < 1 || row >= grdList->Rows() || grdList->Cols() <= 12) return;
    Recordset rs = common::Open(results::sql::ResultHistoryEntry(Prog.CurrentRevenueID, HospNum,
                                                                 grdList->TextMatrix(row, 12).trimmed(),
                                                                 grdList->TextMatrix(row, 2).trimmed()));
    if (!rs.Eof()) {
        QString text = rs.Text(QStringLiteral("Interpretation"));
        txtInterpretation->SetTextRTF(text.replace(QLatin1Char('`'), QLatin1Char('\'')));
    }
    rs.Close();
}
