#include "lookups/frmprevious.h"

#include "lookups/codesearch_component.h"
#include "lookups/lookup_pattern.h"
#include "lookups/result_panes.h"
#include "lookups/statements.h"

#include "common/session.h"
#include "common/state.h"
#include "components/program.h"

#include <exception>

using namespace platform;
using common::Prog;

namespace {

// Every failing step ends there with the error's text in a plain box.
template <class F> void trapped(F &&step)
{
    try {
        step();
    } catch (const std::exception &e) {
        MsgBox(ErrorText(e), vbOKOnly, lookups::AppTitle);
    }
}
} // namespace

void frmPrevious::Design()
{
    lookups::DesignResultPanes(*this, panes(), QStringLiteral("Previous Results"), 4000);
    optDepartment.Click = [this](int Index) {
        section_ = optDepartment(Index)->Tag;
        ShowPrevious();
    };
    grdList->SetRows(2);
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
        lookups::ShowResultPaneSections(panes());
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
    lookups::ResizeResultPanes(*this, panes(), 1000);
}

lookups::ResultPanes frmPrevious::panes()
{
    return {*shapeHeader, *lblViewResult,       optDepartment,     *ShapeGrid,
            *grdList,     *ShapeInterpretation, *txtInterpretation};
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
    // The two date columns are as wide as the result date's, so that a date
    // and time ("12/12/2026 12:00:00 PM") reads whole in each of them.
    lookups::ShowOnlyColumns(*grdList,
                             {{1, 2000}, {2, 2500}, {3, 2500}, {4, 2000}, {5, 1500}, {10, 2000}, {17, 1500}});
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
