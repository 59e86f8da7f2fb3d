/*
 * Fills two modal pick lists for one patient, results and requests, through shared templates for
 * layout, reset and filling. Design places the controls and wires Select and Close; Form_Load then
 * resets the answer and calls LoadList, so the patient's properties must be set before the window
 * shows. LoadList builds its statement from HospNum and the current revenue id in Prog, and
 * fillList runs it into the grid. Select hands the chosen row back through ResultCode and Valid,
 * and Close leaves Valid False.
 */
#include "lookups/frmpatientfiles.h"

#include "lookups/grid_support.h"
#include "lookups/lookup_pattern.h"
#include "lookups/statements.h"

#include "common/color_scheme.h"
#include "common/session.h"
#include "common/state.h"
#include "platform/vb/vb.h"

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
    w.grdTable->SetContainer(w.Frame1);
    w.grdTable->Move(120, 240, 9720, 4500);
    w.grdTable->SetFixedRows(1);
    w.grdTable->SetFixedCols(1);
    w.grdTable->SetSelectionMode(flexSelectionByRow);
    w.grdTable->SetCols(2);
    w.grdTable->SetRows(2);
    w.grdTable->SetFormatString(header);
    w.lblTotal->SetContainer(w.Frame1);
    w.lblTotal->Move(120, 4820, 4000, 255);
    w.lblTotal->SetCaption(QStringLiteral("Total Records Listed :  0"));
    w.cmdSelect->Move(6600, 6000, 1600, 435);
    w.cmdSelect->SetCaption(QStringLiteral("&Select"));
    w.cmdClose->Move(8400, 6000, 1600, 435);
    w.cmdClose->SetCaption(QStringLiteral("&Close"));
    w.cmdClose->SetCancel(true);

    // The current row is checked against the grid before its text is read, because it can be the
    // heading (row 0). The blank row of an empty list yields an empty code, and then the window
    // stays open.
    lookups::PickFromGrid(*w.grdTable, *w.cmdSelect, [&w] {
        const int row = w.grdTable->Row();
        const QString code = row >= 1 && row < w.grdTable->Rows() && w.grdTable->Cols() > 1
                                 ? w.grdTable->TextMatrix(row, 1).trimmed()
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

// Runs the statement and replaces the grid's content. After a database error it returns before
// Clear, so the rows, the total and the state of Select stay as they were.
template <class W> void fillList(W &w, const QString &sql, const QString &header)
{
    Recordset rs;
    try {
        rs = common::Open(sql);
    } catch (const DbError &e) {
        MsgBox(DbErrorText(e), vbExclamation, lookups::AppTitle);
        return;
    }
    w.grdTable->Clear();
    // With no records the grid still gets one blank row under the heading. Clear took the heading
    // texts away, so the format string puts them back.
    if (rs.RecordCount() == 0) {
        w.grdTable->SetCols(2);
        w.grdTable->SetRows(2);
        w.grdTable->SetFormatString(header);
        w.cmdSelect->SetEnabled(false);
    } else {
        w.grdTable->SetDataSource(rs);
        w.grdTable->SetRow(1);
        w.cmdSelect->SetEnabled(true);
    }
    // The count comes from the recordset, which must still be open here; counting grid rows would
    // give 1 for an empty list.
    w.lblTotal->SetCaption(QStringLiteral("Total Records Listed :  ") + QString::number(rs.RecordCount()));
    rs.Close();
    // Request number, date, exam code, procedure; the rest narrower.
    static const int widths[] = {200, 1400, 2200, 1000, 3000};
    for (int c = 0; c < w.grdTable->Cols(); ++c)
        w.grdTable->SetColWidth(c, c < 5 ? widths[c] : 1100);
}

const QString ResultsHeader = QStringLiteral(" |Request Number |Result Date |Code |Procedure ");
const QString RequestsHeader = QStringLiteral(" |Request Number |Date |Code |Procedure ");

} // namespace

// Compares the value, not the text: " 2 " gives orange, 7 gives white on black, and 2.5 matches no
// case and gives nothing. The colours hold red in the lowest byte, so 33023 is 0x0080FF: red 255,
// green 128, blue 0.
std::optional<lookups::RowColours> lookups::ResultRowColours(const QString &column11)
{
    const double number = platform::vb::Val(column11.trimmed());
    if (number == 1) return RowColours{12640511L, std::nullopt}; // light orange
    if (number == 2) return RowColours{33023L, std::nullopt};    // orange
    if (number >= 3) return RowColours{0x000000L, 0xFFFFFFL};    // white on black
    return std::nullopt;
}

void frmResultsFile::Design()
{
    // The shared layout must run first, since the moves below replace its positions with ones 600
    // lower, such as 180 to 780 for the labels. The name is also narrowed to end at 7250, short of
    // the check box at 7400.
    designList(*this, QStringLiteral("Results File"), ResultsHeader);
    // The title band above the list; everything else one band lower.
    Move(0, 0, 10200, 7600);
    common::DesignTitleBand(*this, *Shape2, *Label6, QStringLiteral("Results File"), 600);
    lblPatient->Move(120, 780, 1300, 285);
    lblName->Move(1450, 780, 5800, 285);
    Frame1->Move(120, 1200, 9960, 5200);
    cmdSelect->Move(6600, 6600, 1600, 435);
    cmdClose->Move(8400, 6600, 1600, 435);
    Check1->Move(7400, 780, 2600, 285);
    Check1->SetCaption(QStringLiteral("Current Registrations"));
}

void frmResultsFile::Form_Load()
{
    startShowing(*this);
    // startShowing colours the window alone; the band's shape and label exist just in this form
    // and are added here.
    common::ApplyColorScheme({this, Shape2.get(), Label6.get()});
    if (!FormTitle.isEmpty()) SetCaption(FormTitle);
    LoadList();
}

void frmResultsFile::LoadList()
{
    // Drawing stays off until widths and row colours are set, so the half-built list is not seen.
    grdTable->SetRedraw(false);
    fillList(*this, lookups::sql::ResultFile(HospNum, Prog.CurrentRevenueID, RadCode), ResultsHeader);
    // Request number, dates, the examination, the rest; column 11 holds the
    // row's colour number and is not shown.
    static const int widths[] = {300, 1000, 1500, 1500, 4000, 950, 950, 3000, 950, 3000, 3000, 0, 3000, 3000};
    const bool ultra = Prog.CurrentSectionForm == QLatin1String("ULTRA");
    // These widths replace the ones fillList gave. The limit of 14 keeps the index inside the
    // table, and a later column keeps its 1100. In the ULTRA section columns 6 and 7 get width 0,
    // which hides them.
    for (int c = 0; c < grdTable->Cols() && c < 14; ++c)
        grdTable->SetColWidth(c, ultra && (c == 6 || c == 7) ? 0 : widths[c]);
    ColourRows();
    grdTable->SetRedraw(true);
}

void frmResultsFile::ColourRows()
{
    // An empty list has two columns, so there is no column 11 to read.
    if (grdTable->Cols() <= 11) return;
    for (int r = 1; r < grdTable->Rows(); ++r) {
        const auto colours = lookups::ResultRowColours(grdTable->TextMatrix(r, 11));
        if (!colours) continue;
        for (int c = 1; c < grdTable->Cols(); ++c) {
            grdTable->SetCellBackColor(r, c, colours->back);
            if (colours->fore) grdTable->SetCellForeColor(r, c, *colours->fore);
        }
    }
}

void frmRequestFile::Design()
{
    designList(*this, QStringLiteral("Requests File"), RequestsHeader);
    Frame1->SetCaption(QStringLiteral("Exams"));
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
