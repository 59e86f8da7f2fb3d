/*
 * Lists the section's outpatient requests, prints the form of the selected one and marks it
 * printed. The grid holds the working data, including hidden columns for the printed flag and the
 * request number that cmdPrint_Click reads back. Form_Load doubles as the reload after printing
 * and after a change of the check box, and ShowPrinted carries the user's choice across it. Typing
 * in the search box replaces the list with the matches. InitRequestPrintingGrid has to run before
 * either listing is filled.
 */
#include "worklist/frmrequestprinting.h"

#include "worklist/schedule_statements.h"

#include "common/clsfunction.h"
#include "common/messages.h"
#include "common/reports.h"
#include "common/server_time.h"
#include "common/session.h"
#include "common/state.h"
#include "platform/forms/layout.h"
#include "platform/services/services.h"

using common::Prog;
using namespace platform;

namespace {

// Result columns of the listing, grid columns 1 to 10 in order.
const char *const ListFields[] = {"Hosp. No.",   "Adm. No.", "Patient Name", "RevenueID", "Item Code",
                                  "Description", "Quantity", "Amount",       "Printed",   "Request Num"};
// A grid column is the position in ListFields plus one, since column 0 is the fixed one: "Printed"
// is entry 8 and so column 9. Reordering the fields means changing these numbers and the widths as
// well.
constexpr int ColAdmNo = 2, ColPatient = 3, ColPrinted = 9, ColRequestNum = 10;

// An exam of the request is still there that the clinic has not revoked.
bool opdRequestStanding(const QString &idNum, const QString &requestNum)
{
    Recordset rs = common::Open(worklist::sql::OPDRequestStanding(idNum, requestNum));
    // No row, or a count that is not a number, is taken as not standing, so a request is never
    // printed on a doubtful answer.
    return !rs.Eof() && rs.Text(QStringLiteral("Standing")).toInt() > 0;
}

} // namespace

void frmRequestPrinting::Design()
{
    FixedDialog(*this, QStringLiteral("Printing of Request"), 11000, 7600);
    Place({{lblCategory, nullptr, 120, 180, 1000, 285, "Search by"},
           {cboSearch, nullptr, 1150, 150, 2000, 315},
           {txtSearch, nullptr, 3250, 150, 4000, 315},
           {cmdSearch, nullptr, 7300, 150, 450, 315, "..."},
           {chkShow, nullptr, 8100, 150, 2700, 315, "Show Printed Request"},
           {grdRequest, nullptr, 120, 600, 10740, 5700},
           {lblLegend, nullptr, 120, 6420, 800, 285, "Legend:"},
           {Shape4, nullptr, 950, 6420, 400, 240},
           {lblPrinted, nullptr, 1400, 6420, 1200, 285, "- Printed"},
           {lblOpenAddInfo, nullptr, 3000, 6420, 2000, 285, "Additional Diagnosis"},
           {cmdPrint, nullptr, 7300, 6900, 1600, 435, "&Print"},
           {cmdClose, nullptr, 9200, 6900, 1600, 435, "&Close"}});
    cboSearch->SetStyle(2);
    Shape4->SetBackStyle(1);
    // The legend uses the same constant as the rows, so the two colours cannot drift apart.
    Shape4->SetShapeBackColor(PrintedColor);
    grdRequest->SetFixedRows(1);
    grdRequest->SetFixedCols(1);
    grdRequest->SetSelectionMode(flexSelectionByRow);
    cmdClose->SetCancel(true);

    txtSearch->Change = [this] { txtSearch_Change(); };
    // A typed apostrophe (39) becomes a space (32) before it reaches the box.
    txtSearch->KeyPress = [](int &KeyAscii) {
        if (KeyAscii == 39) KeyAscii = 32;
    };
    cmdSearch->Click = [] {};
    chkShow->Click = [this] { chkShow_Click(); };
    cmdPrint->Click = [this] { cmdPrint_Click(); };
    cmdClose->Click = [this] { cmdClose_Click(); };
}

void frmRequestPrinting::Form_Load()
{
    // ShowPrinted is deliberately left alone here: chkShow_Click sets it just before calling this,
    // and a reload after printing must keep it. The search category does go back to the last name.
    SetMousePointer(vbHourglass);
    cboSearch->Clear();
    cboSearch->AddItem(QStringLiteral("1 - Last Name"));
    cboSearch->AddItem(QStringLiteral("2 - Adm. No."));
    cboSearch->AddItem(QStringLiteral("3 - Hosp. No."));
    cboSearch->SetListIndex(0);
    InitRequestPrintingGrid();
    LoadRequestsToPrint();
    lblOpenAddInfo->SetVisible(false);
    SetMousePointer(vbDefault);
}

void frmRequestPrinting::Form_Unload(int &)
{
    ShowPrinted = false;
}

void frmRequestPrinting::InitRequestPrintingGrid()
{
    grdRequest->Clear();
    // Rows hidden by the last list start shown again.
    grdRequest->SetRows(1);
    // The heading and one blank row are what an empty result leaves on the screen. Print refuses
    // that blank row because it has no request number.
    grdRequest->SetRows(2);
    grdRequest->SetRowHeight(1, -1);
    grdRequest->SetCols(11);
    grdRequest->SetFormatString(QStringLiteral(
        "|^Hosp. No. |^Adm. No. |^Patient Name |^Revenue ID |^Item Code |^Exam Name |^Qty |^Amount"));
    // Width 0 hides a column but keeps its text readable: the revenue ID, item code, printed flag
    // and request number are there for the code only. There must be one width for each of the 11
    // columns.
    const double widths[] = {0, 1000, 1000, 3500, 0, 0, 3500, 500, 1100, 0, 0};
    for (int c = 0; c < 11; ++c)
        grdRequest->SetColWidth(c, widths[c]);
    // This comes after the format string, whose ^ marks centre the columns, so that patient, exam
    // name and amount keep their own alignment.
    for (int c : {3, 6, 8})
        grdRequest->SetColAlignment(c, 1);
}

void frmRequestPrinting::FillRows(Recordset &rs)
{
    // The result must hold at least one record, which both callers check first, as there is no
    // first record to move to in an empty one. The extra row is the heading: 12 records give 13
    // rows, filled from 1 to 12.
    grdRequest->SetRows(rs.RecordCount() + 1);
    for (int r = 1; r < grdRequest->Rows(); ++r)
        grdRequest->SetRowHeight(r, -1);
    rs.MoveFirst();
    // The loop ends at whichever runs out first, the grid rows or the records.
    for (int r = 1; r < grdRequest->Rows() && !rs.Eof(); ++r) {
        for (int c = 1; c <= 10; ++c) {
            const QString field = QString::fromLatin1(ListFields[c - 1]);
            // A column the statement does not return leaves its cell empty instead of failing.
            grdRequest->SetTextMatrix(r, c, rs.FieldIndex(field) < 0 ? QString() : rs.Text(field));
        }
        rs.MoveNext();
    }
}

void frmRequestPrinting::LoadRequestsToPrint()
{
    grdRequest->SetRedraw(false);
    Recordset rs =
        common::Open(worklist::sql::OPDRequestPrinting(QStringLiteral("0"), Prog.CurrentRevenueID, {}));
    if (rs.RecordCount() > 0) {
        FillRows(rs);
        for (int r = 1; r < grdRequest->Rows(); ++r) {
            const bool printed = grdRequest->TextMatrix(r, ColPrinted) == QLatin1String("Y");
            // Printed requests are loaded and then hidden by a height of 0, not left out. Code
            // that walks the grid or uses its current row must therefore check the height, as
            // cmdPrint_Click does.
            if (!ShowPrinted && printed) grdRequest->SetRowHeight(r, 0);
            if (printed)
                for (int c = 1; c < grdRequest->Cols(); ++c)
                    grdRequest->SetCellBackColor(r, c, PrintedColor);
        }
        // The last row becomes the current one even when it has just been hidden.
        grdRequest->SetRow(grdRequest->Rows() - 1);
    }
    rs.Close();
    grdRequest->SetRedraw(true);
}

void frmRequestPrinting::txtSearch_Change()
{
    // The leading digit of the category is the search mode, so "2 - Adm. No." searches with "2".
    // Mode "0" is the full listing used by LoadRequestsToPrint.
    const QString category = cboSearch->Text();
    const QString first = category.left(1);
    const QString mode =
        first == QLatin1String("1") || first == QLatin1String("2") || first == QLatin1String("3") ? first
                                                                                                  : QString();
    if (category.isEmpty()) {
        MsgBox(QStringLiteral("Choose a category before searching."), vbInformation, QStringLiteral("ERROR"));
        return;
    }
    // The grid is emptied before the search, so a text without matches shows a blank list and not
    // the previous one.
    InitRequestPrintingGrid();
    grdRequest->SetRedraw(false);
    Recordset rs = common::Open(
        worklist::sql::OPDRequestPrinting(mode, Prog.CurrentRevenueID, txtSearch->Text().trimmed()));
    if (rs.RecordCount() > 0) {
        FillRows(rs);
        // The first match becomes the current row, ready for Print.
        grdRequest->SetRow(1);
    }
    rs.Close();
    grdRequest->SetRedraw(true);
}

void frmRequestPrinting::chkShow_Click()
{
    // The flag must be set before the reload, which uses it to decide which rows to hide.
    ShowPrinted = chkShow->Value() == vbChecked;
    Form_Load();
}

void frmRequestPrinting::cmdPrint_Click()
{
    const int row = grdRequest->Row();
    // Row 0 is the heading and a row past the end has no text, so both give an empty number and
    // end in the message below.
    const QString requestNum = row >= 1 && row < grdRequest->Rows()
                                   ? grdRequest->TextMatrix(row, ColRequestNum).trimmed()
                                   : QString();
    // Only a request the user can see is printed and marked.
    if (requestNum.isEmpty() || grdRequest->RowHeight(row) <= 0) {
        MsgBox(QStringLiteral("Please select a request to print."), vbInformation, common::ProgramTitle);
        return;
    }
    const QString idNum = grdRequest->TextMatrix(row, ColAdmNo);
    common::FunctionLib().Update_LogFile(Prog.CurrentEmployeeCode,
                                         QStringLiteral("Click Print Request Form; "));
    // Number and name are filled in by a single arg call, so a name that itself contains something
    // like "%1" is not replaced. The text serves both messages about a revoked request.
    const QString which = QStringLiteral("The request %1 (%2)")
                              .arg(requestNum, grdRequest->TextMatrix(row, ColPatient).trimmed());
    // The list may be older than the clinic's revocation of the request.
    if (!opdRequestStanding(idNum, requestNum)) {
        MsgBox(which + QStringLiteral(" was revoked at another workstation after this list was loaded. "
                                      "Its form was not printed."),
               vbInformation, common::ProgramTitle);
        // The list is out of date at this point, so it is loaded again before the user can choose
        // another request.
        Form_Load();
        return;
    }
    // Where the section asks for a login, the form carries the authorized employee's code,
    // otherwise the signed-in user's.
    const QString user = Prog.SetupLoginID ? Prog.AuthorizedEmployeeCode : common::UserEmployeeCode();
    // The report receives its values as a plain list, so their order matters and has to match what
    // the report expects.
    ModFunc::LoadReport(ProgramFolder() + QStringLiteral("\\Reports\\OPDRequestPrinting.rpt"),
                        QStringLiteral("RADIOLOGY"),
                        {Prog.HospitalName, Prog.HospitalAddress, Prog.HospitalTitle, Prog.CurrentRevenueID,
                         requestNum, user, StoredProcs::GetServerDate(), Prog.ChargeSlipNumber});
    // A form that could not be opened was never printed.
    if (!Prog.ReportLoading) return;
    ModFunc::ShowReport(false, QStringLiteral("Radiology Request Form"), false, 1, {}, {}, {}, {}, {});
    // Revoked while its form was on the screen: not marked printed.
    if (common::Run(worklist::sql::MarkOPDRequestPrinted(idNum, requestNum)) == 0 &&
        !opdRequestStanding(idNum, requestNum))
        MsgBox(which + QStringLiteral(" was revoked at another workstation while its form was shown. It is "
                                      "not marked printed."),
               vbInformation, common::ProgramTitle);
    // After the reload the request just marked is hidden, or coloured when printed requests are
    // shown.
    Form_Load();
}

void frmRequestPrinting::cmdClose_Click()
{
    ShowPrinted = false;
    Unload();
}
