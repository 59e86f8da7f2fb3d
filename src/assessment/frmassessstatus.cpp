// The assessment status window: opening on the user's sections, the list
// and its colours, sorting, and the reprint, revoke, list and close
// commands.
#include "assessment/frmassessstatus.h"

#include "assessment/assess_status_rules.h"
#include "assessment/statements.h"

#include "common/clsfunction.h"
#include "common/color_scheme.h"
#include "common/grid_sort.h"
#include "common/messages.h"
#include "common/reports.h"
#include "common/rights.h"
#include "common/save_mark.h"
#include "common/section_setup.h"
#include "common/sections.h"
#include "common/server_time.h"
#include "common/session.h"
#include "common/state.h"
#include "components/program.h"
#include "lookups/lookup_pattern.h"
#include "platform/forms/keys.h"
#include "platform/services/services.h"

using namespace platform;
using common::Prog;

namespace {

// Twips of the list's columns 0 to 12 after each load; 0 hides a column.
const double StatusColumnWidths[] = {100, 0, 4000, 0, 3000, 1250, 1000, 1000, 0, 2000, 1000, 1500, 0};

// VB colours keep red in the lowest byte (0xBBGGRR), so 0x0000FF is red here, where an RGB value
// would be blue.
constexpr long RevokedTextColor = 0x0000FF; // red

// Adds the folder and both separators: "ChargeSlip.rpt" becomes the program folder followed by
// "\Reports\ChargeSlip.rpt".
QString statusReportPath(const char *file)
{
    return ProgramFolder() + QStringLiteral("\\Reports\\") + QLatin1String(file);
}

QString statusEmployeeName()
{
    // With no current user the name is empty, and the slip is printed with an empty name instead
    // of failing.
    const auto &user = components::Program.CurrentUser;
    return user ? user->employeename() : QString();
}

// The hourglass while the list loads, the default pointer however it ends.
class StatusHourglass {
public:
    explicit StatusHourglass(Form &window) : window_(window) { window_.SetMousePointer(vbHourglass); }
    ~StatusHourglass() { window_.SetMousePointer(vbDefault); }
    // A copy would set the default pointer back when it was destroyed, while the load was still
    // running.
    StatusHourglass(const StatusHourglass &) = delete;
    StatusHourglass &operator=(const StatusHourglass &) = delete;

private:
    // Held by reference, so the window must outlive the hourglass, as it does for a local in one
    // of its own methods.
    Form &window_;
};

} // namespace

// Ties the controls to their handlers. The option buttons share one handler and are told apart by
// Index; the mouse arguments are dropped because grdTable_MouseUp asks the grid where the click
// fell.
void frmAssessStatus::wireEvents()
{
    optDepartment.Click = [this](int Index) { optDepartment_Click(Index); };
    txtLastname->KeyPress = [this](int &KeyAscii) { txtLastname_KeyPress(KeyAscii); };
    chkShowPrevious->Click = [this] { chkShowPrevious_Click(); };
    grdTable->MouseUp = [this](int, int, double, double) { grdTable_MouseUp(); };
    cmdReprint->Click = [this] { cmdReprint_Click(); };
    cmdRevoke->Click = [this] { cmdRevoke_Click(); };
    cmdClose->Click = [this] { cmdClose_Click(); };
    MnuPrintList->Click = [this] { MnuPrintList_Click(); };
}

// Opens without searching: the list stays unloaded until the user enters a name or clicks the
// previous-dates box.
void frmAssessStatus::Form_Load()
{
    // When no scheme comes back, the option buttons keep the colours they have.
    if (const auto scheme = common::ApplyColorScheme({nullptr, Shape2, Label6}))
        for (int i = 1; i <= 11; ++i)
            optDepartment(i)->SetBackColor(scheme->band);
    Label6->SetCaption(Prog.CurrentSectionName + QStringLiteral(" Patient`s Assessment Status "));
    // While this is false currentCell returns an empty text, so Reprint and Revoke find no
    // assessment to work on.
    listed_ = false;
    // Choosing the current section's option makes it current again (its
    // click); a section beyond the eleven leaves every option clear.
    common::ShowSectionButtons(optDepartment, 1, 11);
    common::LogRemark(QStringLiteral("Open Assessment Status; "));
    ColorAssessmentRows();
}

void frmAssessStatus::optDepartment_Click(int Index)
{
    // The selection goes first, because the setup and the caption below read the current section
    // from Prog.
    StoredProcs::SelectSection(optDepartment(Index)->Tag);
    StoredProcs::LoadSectionSetup(Prog.CurrentRevenueID);
    // If the window is not yet showing the search box, as can happen when Form_Load picks the
    // option, the focus is left alone.
    Label6->SetCaption(Prog.CurrentSectionName + QStringLiteral(" Patient`s Assessment Status "));
    // The list keeps the previous section's lines until the next search.
    if (txtLastname->Visible()) txtLastname->SetFocus();
}

void frmAssessStatus::txtLastname_KeyPress(int &KeyAscii)
{
    // Other keys pass through unchanged; Enter alone starts a search.
    if (KeyAscii != vbKeyReturn) return;
    // Whether the text will do is decided together with the previous-dates box. Any answer but
    // Load ends in the message, and the old list stays.
    switch (assessment::OnEnter(txtLastname->Text(), chkShowPrevious->Value() == vbChecked)) {
    case assessment::StatusSearch::Load:
        LoadAssessmentStatus();
        break;
    default:
        MsgBox(QStringLiteral("Please enter a search text."), vbCritical, QStringLiteral("MESSAGE"));
        break;
    }
}

// Runs on ticking and on clearing alike; LoadAssessmentStatus then reads the box's new state
// itself.
void frmAssessStatus::chkShowPrevious_Click()
{
    if (assessment::OnTick(txtLastname->Text()) == assessment::StatusSearch::Load)
        LoadAssessmentStatus();
    else
        MsgBox(QStringLiteral("Please enter a search text."), vbInformation, lookups::AppTitle);
}

// Searches the current section by name, for today or for every date, and refills the grid. The
// commands, widths and colours are then brought into line with the result.
void frmAssessStatus::LoadAssessmentStatus()
{
    StatusHourglass hourglass(*this);
    const bool everyDate = chkShowPrevious->Value() == vbChecked;
    // Today comes from the server, so a wrong clock on this PC does not shift the list. It is
    // written month first, so 5 March starts "03/05/"; with the box ticked an empty day is passed.
    const QString day =
        everyDate ? QString() : StoredProcs::GetServerToday().toString(QStringLiteral("MM/dd/yyyy"));
    Recordset rs = common::Open(assessment::sql::AssessmentStatusList(
        Prog.CurrentRevenueID, assessment::StatusSearchName(txtLastname->Text()), day));
    FlexGrid &grid = *grdTable;
    // Drawing stays off until the rows and widths are in place, so the user does not see the list
    // half built.
    grid.SetRedraw(false);
    // Read before the recordset is closed; the commands and currentCell depend on it afterwards.
    listed_ = !rs.Eof();
    if (listed_)
        grid.SetDataSource(rs);
    else
        grid.Clear();
    rs.Close();
    cmdReprint->SetEnabled(listed_);
    // A new list with rows also turns Revoke on again after cmdRevoke_Click had switched it off
    // for an unknown commit end.
    cmdRevoke->SetEnabled(listed_);
    setColumnWidths();
    grid.SetRedraw(true);
    ColorAssessmentRows();
}

void frmAssessStatus::setColumnWidths()
{
    FlexGrid &grid = *grdTable;
    const int columns = int(std::size(StatusColumnWidths));
    // Both limits count: a grid with fewer than 13 columns ends the loop early, and columns beyond
    // the 13 widths keep their own.
    for (int c = 0; c < columns && c < grid.Cols(); ++c)
        grid.SetColWidth(c, StatusColumnWidths[c]);
}

// Goes through the lines below the heading row and turns the text of revoked ones red.
void frmAssessStatus::ColorAssessmentRows()
{
    FlexGrid &grid = *grdTable;
    for (int r = 1; r < grid.Rows(); ++r) {
        // Lets waiting events run between rows, so a long list does not freeze the window.
        // Handlers may reload the grid meanwhile, which is why Rows() is asked again on every
        // turn.
        DoEvents();
        // The match is exact apart from outer spaces: "REVOKED " counts, "Revoked" does not.
        if (grid.TextMatrix(r, colStatus).trimmed() != QLatin1String("REVOKED")) continue;
        for (int c = 1; c < grid.Cols(); ++c)
            grid.SetCellForeColor(r, c, RevokedTextColor);
    }
}

// Row 0 is the heading: a click there sorts by the column under the mouse, and a click on a line
// does nothing here.
void frmAssessStatus::grdTable_MouseUp()
{
    if (grdTable->MouseRow() == 0) ModFunc::SortGridColumn(grdTable->MouseCol(), *grdTable);
}

// Returns an empty text when no list is loaded or the row is the heading or past the end. The
// listed_ test is needed because a cleared grid can still have rows.
QString frmAssessStatus::currentCell(int col)
{
    const int row = grdTable->Row();
    if (!listed_ || row < 1 || row >= grdTable->Rows()) return {};
    return grdTable->TextMatrix(row, col);
}

bool frmAssessStatus::CanRevokeAssessment(const QString &assessmentNumber)
{
    // An assessment that already has a receipt may not be revoked. This is asked before the
    // confirmation, and the server can still refuse later.
    return assessment::AssessmentHasNoReceipt(assessmentNumber);
}

// Prints the chosen assessment in one of two ways: the client form's single charge slip, or the
// new-format slip followed, where set up, by the cash request form.
void frmAssessStatus::cmdReprint_Click()
{
    const QString number = currentCell(colAssessNum);
    if (number.isEmpty()) return;
    const QString idNum = currentCell(colIdNum);
    if (Prog.SetupClientForm) {
        // The server's reprint; its rows are not shown.
        Recordset rows = common::Open(assessment::sql::AssessmentReprint(number));
        rows.Close();
        // The reprint is logged before the report opens, so the entry stands even if the report
        // then fails.
        common::Run(
            assessment::sql::LogUserUpdate(common::UserEmployeeCode(), Prog.CurrentSectionForm,
                                           QStringLiteral("REPRINT ASSESSMENT SLIP; REFNUM:") + number));
        common::LogRemark(QStringLiteral("Click Reprint; "));
        ModFunc::OpenAndShowReport(QStringLiteral("RADIOLOGY"), statusReportPath("ChargeSlip.rpt"),
                                   QStringLiteral("CHARGESLIP"), false,
                                   {number, QStringLiteral("CASH"), Prog.CurrentRevenueID});
        return;
    }
    // Report values are matched by position, and the two reports differ: this slip takes the
    // hospital's address before its name, the request form below the name before the address.
    ModFunc::LoadReport(statusReportPath("ChargeSlip_NewFormat.rpt"), QStringLiteral("RADIOLOGY"),
                        {number, idNum, Prog.CurrentRevenueID, Prog.HospitalAddress, Prog.HospitalName,
                         statusEmployeeName(), QStringLiteral("1")});
    ModFunc::ShowReport(false, QStringLiteral("Assessment Slip"), false, 1, QString(), QString(), QString(),
                        QString(), QString());
    // The request form is an extra, printed after the slip where the setup asks for it.
    if (!Prog.SetupCashRequestForm) return;
    ModFunc::LoadReport(
        statusReportPath("RadioConsultationChargedCash.rpt"), QStringLiteral("RADIOLOGY"),
        {number, Prog.CurrentRevenueID, Prog.HospitalName, Prog.HospitalAddress, Prog.HospitalTitle});
    ModFunc::ShowReport(false, QStringLiteral("Radiology Request Form"), false, 1, QString(), QString(),
                        QString(), QString(), QString());
}

// Asks in turn for authority, a chosen line, no receipt and the user's yes; any of them failing
// leaves the assessment untouched.
void frmAssessStatus::cmdRevoke_Click()
{
    // The administrator is asked for when SetupLoginID is on; otherwise the test stops at its
    // first half and no prompt appears.
    if (Prog.SetupLoginID && !ModFunc::AuthorizeAdministrator()) return;
    const QString number = currentCell(colAssessNum).trimmed();
    if (number.isEmpty()) return;
    if (!CanRevokeAssessment(number)) {
        MsgBox(QStringLiteral("You cannot revoke this Assessment."), vbInformation, common::ProgramTitle);
        return;
    }
    if (MsgBox(QStringLiteral("Are you sure to revoke assessment?"), vbYesNo + vbCritical,
               lookups::AppTitle) != vbYes)
        return;
    try {
        common::SaveMarked(QStringLiteral("revocation"), [&](common::SaveMark &mark) {
            // The mark is written after the transaction opens and before Commit, next to the
            // revocation it stands for. An exception on the way skips Commit.
            Transaction revoke(common::Db());
            mark.Write(currentCell(colAssessNum));
            common::Run(assessment::sql::RevokeAssessment(currentCell(colTransNum), currentCell(colAssessNum),
                                                          currentCell(colRevenueID)));
            revoke.Commit();
        });
    } catch (const DbError &e) {
        // The server refused (a line was paid meanwhile, nothing is left to
        // revoke): nothing was revoked, and the user is told why. Its end
        // not known, the revocation may stand: it is not made again.
        if (e.Number() == ErrCommitEndNotKnown) cmdRevoke->SetEnabled(false);
        MsgBox(DbErrorText(e), vbCritical, lookups::AppTitle);
        return;
    }
    MsgBox(QStringLiteral("Assessment has been revoked."), vbInformation, lookups::AppTitle);
    common::LogRemark(QStringLiteral("Click Revoke; "));
    // Searches again with the text now in the box, so the line comes back with its new status and
    // colour.
    LoadAssessmentStatus();
}

void frmAssessStatus::MnuPrintList_Click()
{
    // The same day is passed twice, so the report is asked for today alone, whatever the search
    // box and the previous-dates box say.
    const QString today = ClockNow().date().toString(QStringLiteral("MM/dd/yyyy"));
    ModFunc::LoadReport(
        statusReportPath("ReportAssessmentAll.RPT"), QStringLiteral("RADIOLOGY"),
        {QStringLiteral("A"), today, today, Prog.CurrentRevenueID, Prog.HospitalName, Prog.HospitalAddress});
    ModFunc::ShowReport(false, QStringLiteral("LIST OF ASSESSMENTS"), false, 1, QString(), QString(),
                        QString(), QString(), QString());
}

void frmAssessStatus::cmdClose_Click()
{
    // Logged before the window unloads, while it is still there to run the handler.
    common::LogRemark(QStringLiteral("Exit Assessment Status; "));
    Unload();
}
