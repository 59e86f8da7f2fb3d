#include "lookups/frmpatientfiles.h"

#include "lookups/grid_support.h"
#include "lookups/lookup_pattern.h"
#include "lookups/statements.h"

#include "common/color_scheme.h"
#include "common/session.h"
#include "common/state.h"

using namespace platform;
using common::Prog;

namespace {

// The layout both lists share: the patient's name on top, the list, the
// count and the two buttons.
template <class W> void designList(W &w, const QString &caption, const QString &header)
{
    w.SetCaption(caption);
    w.SetBorderStyle(1);
    w.SetMinButton(false);
    w.SetMaxButton(false);
    w.SetStartUpPosition(2);
    w.Move(0, 0, 10200, 7000);

    w.lblPatient->Move(120, 180, 1300, 285);
    w.lblPatient->SetCaption(QStringLiteral("Patient :"));
    w.lblPatient->SetFontBold(true);
    w.lblName->Move(1450, 180, 8500, 285);
    w.lblName->SetFontBold(true);
    w.Frame1->Move(120, 600, 9960, 5200);
    w.grdList->SetContainer(w.Frame1);
    w.grdList->Move(120, 240, 9720, 4500);
    w.grdList->SetFixedRows(1);
    w.grdList->SetFixedCols(1);
    w.grdList->SetSelectionMode(flexSelectionByRow);
    w.grdList->SetCols(2);
    w.grdList->SetRows(2);
    w.grdList->SetFormatString(header);
    w.lblTotal->SetContainer(w.Frame1);
    w.lblTotal->Move(120, 4820, 4000, 255);
    w.lblTotal->SetCaption(QStringLiteral("Total Records Listed :  0"));
    w.cmdSelect->Move(6600, 6000, 1600, 435);
    w.cmdSelect->SetCaption(QStringLiteral("&Select"));
    w.cmdClose->Move(8400, 6000, 1600, 435);
    w.cmdClose->SetCaption(QStringLiteral("&Close"));
    w.cmdClose->SetCancel(true);

    lookups::PickFromGrid(*w.grdList, *w.cmdSelect, [&w] {
        const int row = w.grdList->Row();
        const QString code = row >= 1 && row < w.grdList->Rows() && w.grdList->Cols() > 1
                                 ? w.grdList->TextMatrix(row, 1).trimmed()
                                 : QString();
        // An empty list has nothing to choose.
        if (code.isEmpty()) return;
        w.ResultCode = code;
        w.Valid = true;
        w.Unload();
    });
    w.cmdClose->Click = [&w] {
        w.Valid = false;
        w.Unload();
    };
}

template <class W> void startShowing(W &w)
{
    w.Valid = false;
    w.ResultCode.clear();
    common::ApplyColorScheme({&w});
    w.lblName->SetCaption(w.PatientName);
}

template <class W> void fillList(W &w, const QString &sql, const QString &header)
{
    Recordset rs;
    try {
        rs = common::Open(sql);
    } catch (const DbError &e) {
        MsgBox(e.Description(), vbExclamation, lookups::AppTitle);
        return;
    }
    w.grdList->Clear();
    if (rs.RecordCount() == 0) {
        w.grdList->SetCols(2);
        w.grdList->SetRows(2);
        w.grdList->SetFormatString(header);
        w.cmdSelect->SetEnabled(false);
    } else {
        w.grdList->SetDataSource(rs);
        w.grdList->SetRow(1);
        w.cmdSelect->SetEnabled(true);
    }
    w.lblTotal->SetCaption(QStringLiteral("Total Records Listed :  ") + QString::number(rs.RecordCount()));
    rs.Close();
    // Request number, date, exam code, procedure; the rest narrower.
    static const int widths[] = {200, 1400, 2200, 1000, 3000};
    for (int c = 0; c < w.grdList->Cols(); ++c)
        w.grdList->SetColWidth(c, c < 5 ? widths[c] : 1100);
}

const QString ResultsHeader = QStringLiteral(" |Request Number |Result Date |Code |Procedure ");
const QString RequestsHeader = QStringLiteral(" |Request Number |Date |Code |Procedure ");

} // namespace

void frmResultsFile::Design()
{
    designList(*this, QStringLiteral("Results File"), ResultsHeader);
}

void frmResultsFile::Form_Load()
{
    startShowing(*this);
    if (!FormTitle.isEmpty()) SetCaption(FormTitle);
    LoadList();
}

void frmResultsFile::LoadList()
{
    fillList(*this, lookups::sql::ResultFile(HospNum, Prog.CurrentRevenueID, RadCode), ResultsHeader);
}

void frmRequestFile::Design()
{
    designList(*this, QStringLiteral("Requests File"), RequestsHeader);
}

void frmRequestFile::Form_Load()
{
    startShowing(*this);
    LoadList();
}

void frmRequestFile::LoadList()
{
    fillList(*this, lookups::sql::RequestFile(HospNum, Prog.CurrentRevenueID), RequestsHeader);
}
