#include "lookups/frmprevious.h"

#include "lookups/codesearch_component.h"
#include "lookups/lookup_pattern.h"
#include "lookups/statements.h"

#include "common/color_scheme.h"
#include "common/sections.h"
#include "common/session.h"
#include "common/state.h"
#include "components/program.h"

#include <exception>

using namespace platform;
using common::Prog;

namespace {
constexpr int LastDepartment = 11;

// Every failing step ends there with the error's text in a plain box.
template <class F> void trapped(F &&step)
{
    try {
        step();
    } catch (const DbError &e) {
        MsgBox(e.Description(), vbOKOnly, lookups::AppTitle);
    } catch (const std::exception &e) {
        MsgBox(QString::fromUtf8(e.what()), vbOKOnly, lookups::AppTitle);
    }
}
} // namespace

void frmPrevious::Design()
{
    SetCaption(QStringLiteral("Previous Results"));
    SetStartUpPosition(2);
    Move(0, 0, 12600, 8295);
    SetKeyPreview(true);

    common::DesignTitleBand(*this, *shapeHeader, *lblViewResult, QStringLiteral("Previous Results"), 900,
                            {0, true, 0xFFFFFF});
    lblViewResult->Move(120, 60, 4000, 375);
    for (int i = 1; i <= LastDepartment; ++i) {
        optDepartment(i)->Move(120 + (i - 1) * 1000, 500, 950, 315);
        optDepartment(i)->SetVisible(false);
    }
    optDepartment.Click = [this](int Index) {
        section_ = optDepartment(Index)->Tag;
        ShowPrevious();
    };
    ShapeGrid->Move(60, 960, 5160, 7275);
    grdList->Move(120, 1020, 5040, 6875);
    grdList->SetFixedRows(1);
    grdList->SetFixedCols(1);
    grdList->SetSelectionMode(flexSelectionByRow);
    grdList->SetCols(2);
    grdList->SetRows(2);
    ShapeInterpretation->Move(5280, 960, 7260, 7275);
    txtInterpretation->Move(5400, 1080, 7020, 7075);
    txtInterpretation->SetLocked(true);

    grdList->DblClick = [this] { trapped([this] { grdList_DblClick(); }); };
    grdList->Click = [this] { trapped([this] { handDoctorOn(); }); };
    // Every key pressed and released in the list hands the row's doctor on
    // too.
    grdList->KeyDown = [this](int &, int) { trapped([this] { handDoctorOn(); }); };
    grdList->KeyUp = [this](int &, int) { trapped([this] { handDoctorOn(); }); };
}

void frmPrevious::Form_Load()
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
        SetCaption(QStringLiteral("Previous Results ( ") + patientName_ + QStringLiteral(" )"));
        ShowPrevious();
    });
}

void frmPrevious::Form_KeyDown(int &KeyCode, int)
{
    if (KeyCode == vbKeyEscape) {
        KeyCode = 0;
        Unload();
    }
}

void frmPrevious::Form_Resize()
{
    const double h = ScaleHeight(), w = ScaleWidth(), header = shapeHeader->Height();
    if (h - header - 1200 > 0) {
        ShapeGrid->SetHeight(h - header - 800);
        grdList->SetHeight(h - header - 1200);
        ShapeInterpretation->SetHeight(h - header - 800);
        txtInterpretation->SetHeight(h - header - 1000);
    }
    shapeHeader->SetWidth(w);
    if (w - grdList->Width() - 1000 > 0) {
        ShapeInterpretation->SetWidth(w - grdList->Width() - 700);
        txtInterpretation->SetWidth(w - grdList->Width() - 1000);
    }
}

void frmPrevious::ShowPrevious()
{
    Recordset rs = common::Open(lookups::sql::PreviousResults(section_, hospNum_));
    if (rs.RecordCount() == 0) {
        for (int r = 0; r < grdList->Rows(); ++r)
            for (int c = 0; c < grdList->Cols(); ++c)
                grdList->SetTextMatrix(r, c, QString());
        grdList->SetRows(2);
    } else {
        grdList->SetDataSource(rs);
        grdList->SetRow(1);
    }
    rs.Close();
    txtInterpretation->SetText(QString());
    for (int c = 0; c < grdList->Cols(); ++c)
        grdList->SetColWidth(c, 0);
    const std::pair<int, int> shown[] = {{1, 1000}, {2, 2500},  {3, 2500}, {4, 2000},
                                         {5, 1500}, {10, 1500}, {17, 1500}};
    for (const auto &[col, width] : shown)
        if (col < grdList->Cols()) grdList->SetColWidth(col, width);
}

// The doctor of the current row (column 20) goes to the code search's doctor
// list; its answer is not used. A row without a doctor hands nothing on, as
// the search would otherwise open its whole doctor list.
void frmPrevious::handDoctorOn()
{
    const int r = grdList->Row();
    if (r < 1 || grdList->Cols() <= ColDoctor) return;
    const QString doctor = grdList->TextMatrix(r, ColDoctor);
    if (doctor.isEmpty()) return;
    lookups::CodeSearchComponent().SearchListing(doctor, 1);
}

void frmPrevious::grdList_DblClick()
{
    handDoctorOn();
    const int r = grdList->Row();
    txtInterpretation->SetFontName(QStringLiteral("TAHOMA"));
    txtInterpretation->SetFontSize(12);
    const QString key =
        r >= 1 && grdList->Cols() > ColKey ? grdList->TextMatrix(r, ColKey).trimmed() : QString();
    Recordset rs = common::Open(lookups::sql::PreviousResult(section_, hospNum_, key));
    if (!rs.Eof()) {
        const QString text = rs.Text("Interpretation").replace(QLatin1Char('`'), QLatin1Char('\''));
        if (text.startsWith(QLatin1String("{\\rtf")))
            txtInterpretation->SetTextRTF(text);
        else
            txtInterpretation->SetText(text); // a result stored as plain text
    }
    rs.Close();
}
