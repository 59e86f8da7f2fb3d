// The credit-memo window: its layout, the receipt look-up, the marks, the
// issue and the reprint.
#include "cashier/frmcreditmemo.h"

#include "cashier/creditmemo_issue.h"
#include "cashier/statements.h"

#include "charges/request_forms.h"
#include "charges/save_values.h"
#include "common/messages.h"
#include "common/reports.h"
#include "common/save_mark.h"
#include "common/session.h"
#include "common/state.h"
#include "lookups/clspatientinfo.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/keys.h"
#include "platform/forms/layout.h"

using namespace platform;
using common::Prog;

namespace {

// Back colour of the clicked cell in a marked row; unmarking puts the window background back.
constexpr long MarkedColor = 0x0080C0FF;
// Twips of columns 0 to 12; the section code keeps the grid's width.
const double ExamColumnWidths[] = {0, 1200, 0, 0, 0, 0, 0, 800, 800, 800, 3900, 0, 0};

} // namespace

// Builds the layout and wires the events. Row 0 and column 0 of the grid are fixed, so data starts
// at row 1, where the loops over the grid begin.
void frmCreditMemo::Design()
{
    FixedDialog(*this, QStringLiteral("Credit Memo"), 9600, 7200);
    Place({{lblBanner, nullptr, 120, 120, 9360, 400, "Credit Memo/ Refund Slip"},
           {fraHospital, nullptr, 120, 600, 4560, 1560, "Hospital Information"},
           {lblCSlip, fraHospital, 120, 300, 1500, 255, "OR Num."},
           {txtCSlip, fraHospital, 1680, 270, 2700, 315},
           {lblHospNo, fraHospital, 120, 720, 1500, 255, "Hospital No."},
           {txtHospNo, fraHospital, 1680, 690, 2700, 315},
           {lblAdmNo, fraHospital, 120, 1140, 1500, 255, "Admission No."},
           {txtAdmNo, fraHospital, 1680, 1110, 2700, 315},
           {fraName, nullptr, 4800, 600, 4680, 1560, "Patient's Name"},
           {lblSname, fraName, 120, 300, 1300, 255, "Last Name "},
           {txtSname, fraName, 1440, 270, 3100, 315},
           {lblFname, fraName, 120, 720, 1300, 255, "First Name  "},
           {txtFname, fraName, 1440, 690, 3100, 315},
           {lblMname, fraName, 120, 1140, 1300, 255, "Middle Name "},
           {txtMname, fraName, 1440, 1110, 3100, 315},
           {fraRequests, nullptr, 120, 2280, 9360, 4080, "Requests"},
           {grdExams, fraRequests, 120, 300, 9120, 3300},
           {lblHint, fraRequests, 120, 3700, 9000, 255, "Click on the examination you want to cancel."}});
    ButtonRow(9480, 6540, {{cmdSave, "Issue &Credit Memo"}, {cmdReprint, "Reprint"}, {cmdClose, "E&xit"}},
              2000);
    grdExams->SetFixedCols(1);
    grdExams->SetFixedRows(1);
    grdExams->SetSelectionMode(flexSelectionByRow);

    txtCSlip->KeyPress = [this](int &KeyAscii) { txtCSlip_KeyPress(KeyAscii); };
    grdExams->DblClick = [this] { grdExams_DblClick(); };
    cmdSave->Click = [this] { cmdSave_Click(); };
    cmdReprint->Click = [this] { cmdReprint_Click(); };
    cmdClose->Click = [this] { cmdClose_Click(); };
}

// Issuing and reprinting stay out of reach until a receipt has been looked up; txtCSlip_KeyPress
// turns each on by what it finds.
void frmCreditMemo::Form_Load()
{
    cmdSave->SetEnabled(false);
    cmdReprint->SetVisible(false);
    txtCSlip->SetEnabled(true);
    txtCSlip->SetVisible(true);
}

void frmCreditMemo::Form_Unload(int &)
{
    orNumber_.clear();
}

// Counts rows with an item rather than taking Rows() - 1, because an emptied grid still has one
// blank row under its header: Rows() is 2 there, yet the result must be 0.
int frmCreditMemo::dataRows()
{
    int rows = 0;
    for (int r = 1; r < grdExams->Rows(); ++r)
        if (!grdExams->TextMatrix(r, colItem).trimmed().isEmpty()) ++rows;
    return rows;
}

// Looks the receipt up when Enter is pressed; other keys pass through untouched. The receipt's
// patient numbers, its memo rows, the patient's name and the exam list are read in that order,
// since the name search needs the HospNum found first.
void frmCreditMemo::txtCSlip_KeyPress(int &KeyAscii)
{
    if (KeyAscii != vbKeyReturn) return;
    const QString typed = txtCSlip->Text();
    // A rejected number leaves orNumber_ and the list as the previous receipt left them, so Save
    // is turned off to keep that receipt from being issued under a different number in the box.
    if (!cashier::AcceptableORNumber(typed)) {
        cmdSave->SetEnabled(false);
        return;
    }
    // The number is kept apart from the box: later typing without Enter does not change which
    // receipt is issued or reprinted.
    orNumber_ = typed;
    {
        Recordset rs = common::Open(cashier::sql::CancelledRequestsOfOR(orNumber_));
        if (!rs.Eof()) {
            IdNum = rs.Text(QStringLiteral("Adm #"));
            HospNum = rs.Text(QStringLiteral("HospNum"));
        } else {
            // A receipt without cancelled exams has no patient: the one of
            // an earlier receipt is not shown again.
            IdNum.clear();
            HospNum.clear();
        }
    }
    {
        // Reprint shows only for a receipt with memo rows. adviseNumber_ is not cleared otherwise,
        // but the hidden button keeps an earlier receipt's number from being printed.
        Recordset memo = common::Open(cashier::sql::CreditMemoRowsOfOR(orNumber_));
        cmdReprint->SetVisible(!memo.Eof());
        if (!memo.Eof()) adviseNumber_ = memo.Text(QStringLiteral("AdviseNo"));
    }
    txtAdmNo->SetText(IdNum);
    lookups::clsPatientInfo patient;
    // Without a hospital number the search is skipped, as it would run with four empty criteria.
    // Not found blanks the name boxes instead of leaving the previous patient's.
    const bool found = !HospNum.isEmpty() && patient.Search(HospNum, QString(), QString(), QString());
    txtHospNo->SetText(found ? patient.HospNum() : QString());
    txtSname->SetText(found ? patient.LastName() : QString());
    txtFname->SetText(found ? patient.FirstName() : QString());
    txtMname->SetText(found ? patient.MiddleName() : QString());
    LoadCancelledRequests();
    // Issue only for a list with exams in it.
    cmdSave->SetEnabled(dataRows() > 0);
}

// Refills the grid for orNumber_, which must be set first. The caller decides afterwards whether
// Save may be used.
void frmCreditMemo::LoadCancelledRequests()
{
    FlexGrid &grid = *grdExams;
    Recordset rs = common::Open(cashier::sql::CancelledRequestsOfOR(orNumber_.trimmed()));
    // An empty result is not bound to the grid: it is cleared and cut to the header and one blank
    // row, which dataRows counts as 0.
    if (rs.Eof()) {
        grid.Clear();
        grid.SetRows(2);
    } else {
        grid.SetDataSource(rs);
    }
    rs.Close();
    // Stops at the shorter of the two, so a grid with fewer columns than the table is not indexed
    // past its end. Column 0 gets width 0, which hides the mark's star and leaves the cell colour
    // as its visible sign.
    const int columns = int(std::size(ExamColumnWidths));
    for (int c = 0; c < columns && c < grid.Cols(); ++c)
        grid.SetColWidth(c, ExamColumnWidths[c]);
}

// Toggles the mark of the current row; an empty list and the header row are ignored.
void frmCreditMemo::grdExams_DblClick()
{
    if (dataRows() == 0) return;
    FlexGrid &grid = *grdExams;
    const int row = grid.Row();
    if (row < 1 || row >= grid.Rows()) return;
    // Holds the new state, not the old one: a row without a star gives true and gets the star and
    // the colour, a second double-click gives false and removes both.
    const bool marked = grid.TextMatrix(row, colMark) != QLatin1String("*");
    grid.SetTextMatrix(row, colMark, marked ? QStringLiteral("*") : QString());
    grid.SetCellBackColor(row, grid.Col(), marked ? MarkedColor : vbWindowBackground);
}

// The trim drops the space left by an empty middle name: "Doe", "Jane" and "" give "Doe, Jane".
QString frmCreditMemo::patientName()
{
    return (txtSname->Text() + QStringLiteral(", ") + txtFname->Text() + QLatin1Char(' ') + txtMname->Text())
        .trimmed();
}

// Collects the listed exams and leaves the decision to IssueCreditMemo, whose status picks the
// message. Only an issued memo is printed and closes the window; each other outcome keeps it open.
void frmCreditMemo::cmdSave_Click()
{
    cashier::CreditMemoIssue issue;
    issue.orNumber = orNumber_;
    issue.patientName = patientName();
    FlexGrid &grid = *grdExams;
    for (int r = 1; r < grid.Rows(); ++r) {
        // Skips the blank row of an emptied grid. Rows with an item go in whether marked or not,
        // and their figures go as text, so a bad one comes back as NotANumber.
        if (grid.TextMatrix(r, colItem).trimmed().isEmpty()) continue;
        issue.lines.push_back({grid.TextMatrix(r, colSlip), grid.TextMatrix(r, colQuantity),
                               grid.TextMatrix(r, colItem), grid.TextMatrix(r, colAmount),
                               grid.TextMatrix(r, colDescription), grid.TextMatrix(r, colRevenue)});
    }
    cashier::CreditMemoResult result;
    // Save stays enabled after this error, because nothing was stored and the clerk may try again.
    // An unknown end of the commit arrives as the EndNotKnown status instead.
    try {
        result = cashier::IssueCreditMemo(issue);
    } catch (const DbError &e) {
        // The issue is one transaction: nothing of it was kept.
        MsgBox(QStringLiteral("The credit memo was not issued. ") + DbErrorText(e), vbCritical,
               common::ProgramTitle);
        return;
    }
    // Save is turned off where a repeat cannot help or could credit twice: already credited,
    // nothing listed, end not known. It stays on for a bad figure or a missing counter.
    switch (result.status) {
    case cashier::CreditMemoResult::Issued:
        break;
    case cashier::CreditMemoResult::AlreadyCredited:
        cmdSave->SetEnabled(false);
        MsgBox(QStringLiteral("Credit Memo for Item ") + result.item + QStringLiteral(" already issued!"),
               vbInformation, QStringLiteral("Duplicate ORNum"));
        return;
    case cashier::CreditMemoResult::NotANumber:
        MsgBox(QStringLiteral("The quantity or amount of item ") + result.item +
                   QStringLiteral(" is not a number. No credit memo was issued."),
               vbExclamation, common::ProgramTitle);
        return;
    case cashier::CreditMemoResult::NoCounter:
        MsgBox(QStringLiteral("There is no credit memo number to draw. No credit memo was issued."),
               vbCritical, common::ProgramTitle);
        return;
    case cashier::CreditMemoResult::NothingListed:
        cmdSave->SetEnabled(false);
        return;
    case cashier::CreditMemoResult::EndNotKnown:
        // The memo may be on the server: it is not issued a second time.
        cmdSave->SetEnabled(false);
        MsgBox(result.endNote, vbCritical, common::ProgramTitle);
        return;
    }
    // Print before unloading: Form_Unload clears orNumber_, and printReport reads the name boxes.
    printReport(result.lastMemoNumber, orNumber_);
    Unload();
}

// Uses the advice number found by the look-up, so no new memo number is drawn.
void frmCreditMemo::cmdReprint_Click()
{
    printReport(adviseNumber_, orNumber_);
}

// Shared by issue and reprint, which differ in the memo number they pass: the one just drawn or
// the one on file.
void frmCreditMemo::printReport(const QString &memoNumber, const QString &orNumber)
{
    const QString name = patientName();
    const QString user = charges::LoggedInEmployeeName();
    // The values carry no names, so their order matters; the patient's name and the user each go
    // in twice.
    ModFunc::OpenAndShowReport(
        QStringLiteral("RADIOLOGY"), charges::ReportFile("RadFormRefund.rpt"), QStringLiteral("Credit Memo"),
        false,
        {name, user, Prog.HospitalAddress, common::UserEmployeeCode(), name, user, memoNumber, orNumber});
}

void frmCreditMemo::cmdClose_Click()
{
    Unload();
}
