// The ward-request list: opening, loading and colouring the list, finding,
// switching sections, sorting, cancelling a request, recognising a credit
// memo and closing.
#include "unitrequests/frmnursingrequest.h"

#include "unitrequests/statements.h"
#include "unitrequests/ward_commands.h"

#include "common/clsfunction.h"
#include "common/color_scheme.h"
#include "common/grid_sort.h"
#include "common/messages.h"
#include "common/section_setup.h"
#include "common/sections.h"
#include "common/session.h"
#include "common/state.h"
#include "platform/forms/errors.h"

using common::Prog;
using namespace platform;
using namespace unitrequests;

namespace {
WardRequestItem itemOf(const WardListRow &row)
{
    return {row.at(ward::RequestNum), row.at(ward::IdNum), row.at(ward::ItemId), row.at(ward::HospNum)};
}
} // namespace

namespace {

void wardRemark(const QString &remark)
{
    common::FunctionLib().Update_LogFile(Prog.CurrentEmployeeCode, remark);
}

} // namespace

void frmNursingRequest::Form_Load()
{
    wardRemark(QStringLiteral("Open Pending Request Form; "));
    if (const auto scheme = common::ApplyColorScheme({nullptr, Shape2, Label6})) {
        fraOptions->SetBackColor(scheme->band);
        Frame2->SetBackColor(scheme->band);
        for (int i = 1; i <= 11; ++i)
            optDepartment(i)->SetBackColor(scheme->band);
    }
    if (Prog.SetupUnifiedSections) {
        fraOptions->SetVisible(true);
        // Selecting the current section's option switches to it as a click
        // would; a section beyond the eleventh has no option and stays.
        common::ShowSectionButtons(optDepartment, 1, 11);
    }
    if (Prog.AutoLoadPendingRequest) LoadPendingRequests();
}

void frmNursingRequest::Form_Unload(int &)
{
    wardRemark(QStringLiteral("Close Pending Request Form; "));
    panelRow_ = {};
}

void frmNursingRequest::Form_KeyDown(int &KeyCode, int)
{
    if (KeyCode != vbKeyEscape) return;
    KeyCode = 0;
    Unload();
}

void frmNursingRequest::Form_Resize()
{
    // Each size on its own: one that cannot be set leaves the others.
    AttemptStep([&] { Shape2->SetWidth(Width()); });
    AttemptStep([&] { fraOptions->SetLeft(Shape2->Width() / 2 - fraOptions->Width() / 2); });
    AttemptStep([&] { grdRequest->SetWidth(Width() - 500); });
    AttemptStep([&] {
        const double h = Height() - Shape2->Height() - frmICD->Height() - fraCommands->Height() - 1500;
        if (h > 0) grdRequest->SetHeight(h);
    });
    AttemptStep(
        [&] { frmICD->SetTop(grdRequest->Height() + Shape2->Height() + fraCommands->Height() + 700); });
    AttemptStep([&] { frmICD->SetLeft(Shape2->Width() / 2 - frmICD->Width() / 2); });
    AttemptStep([&] { fraCommands->SetTop(frmICD->Top() - fraCommands->Height() - 50); });
    AttemptStep([&] { fraCommands->SetLeft(frmICD->Left() + frmICD->Width() - fraCommands->Width()); });
    // The hint stays beside the commands, under the list.
    AttemptStep([&] { Label3->SetTop(fraCommands->Top() + 170); });
}

void frmNursingRequest::LoadPendingRequests()
{
    SetMousePointer(vbHourglass);
    Prog.FromNurseRequest = QStringLiteral("1");
    grdRequest->Clear();
    grdRequest->SetVisible(false);
    cmdStop->SetVisible(true);
    cmdStop->SetLeft(Shape2->Width() / 2 - cmdStop->Width() / 2);
    // The name goes as typed ("LASTNAME, FIRSTNAME, MIDDLENAME").
    const QString statement = sql::NurseRequestList(Prog.CurrentRevenueID, txtName->Text());
    DoEvents();
    try {
        Recordset rs = common::Open(statement);
        if (rs.RecordCount() == 0) {
            grdRequest->SetRows(grdRequest->FixedRows() + 1);
            grdRequest->SetEnabled(false);
            grdRequest->SetVisible(true);
            cmdStop->SetVisible(false);
            SetMousePointer(vbDefault);
            return;
        }
        DoEvents();
        grdRequest->SetRedraw(false);
        grdRequest->SetDataSource(rs);
        for (int c = 0; c < grdRequest->Cols(); ++c)
            grdRequest->SetColWidth(c, ListColumnWidth(c, Prog.ClientCode));
        grdRequest->SetVisible(true);
        grdRequest->SetEnabled(true);
        cmdStop->SetVisible(false);
        ChangeColorPrintedStatus();
        grdRequest->SetRedraw(true);
        SetMousePointer(vbDefault);
    } catch (...) {
        const ErrorInfo e = CurrentError();
        grdRequest->SetRedraw(true);
        MsgBox(e.Description, vbOKOnly, WardMessageTitle);
        grdRequest->SetVisible(true);
        cmdStop->SetVisible(false);
        SetMousePointer(vbDefault);
    }
}

void frmNursingRequest::ChangeColorPrintedStatus()
{
    const int last = grdRequest->Rows() - 1;
    if (last < 1) return;
    ColorRows(*grdRequest, 1, last);
    // As the row-by-row colouring left it: the last row current.
    grdRequest->SetRow(last);
    grdRequest->SetRowSel(last);
}

void frmNursingRequest::cmdFind_Click()
{
    if (txtName->Text().isEmpty() && !Prog.AutoLoadPendingRequest &&
        MsgBox(QStringLiteral("You want to load all pending requests?"), vbYesNo + vbQuestion,
               common::ProgramTitle) == vbNo) {
        txtName->SetFocus();
        return;
    }
    LoadPendingRequests();
}

void frmNursingRequest::optDepartment_Click(int Index)
{
    StoredProcs::SelectSection(optDepartment(Index)->Tag);
    StoredProcs::LoadSectionSetup(Prog.CurrentRevenueID);
    if (Prog.AutoLoadPendingRequest)
        LoadPendingRequests();
    else
        grdRequest->Clear();
    SetCaption(Prog.CurrentSectionName + QStringLiteral(" PENDING REQUESTS "));
    // While the window is not shown yet (its load selects the option) the
    // box cannot take the focus.
    if (txtName->isVisible()) txtName->SetFocus();
}

void frmNursingRequest::grdRequest_KeyUp(int KeyCode)
{
    if (KeyCode != vbKeyUp && KeyCode != vbKeyDown) return;
    // The panel follows the row the key moved the selection to.
    try {
        const WardListRow row = RowOf(*grdRequest, grdRequest->RowSel());
        if (row.isEmpty()) return;
        showInPanel(row, false);
    } catch (...) {
        MsgBox(CurrentError().Description, vbOKOnly, WardMessageTitle);
        return;
    }
    grdRequest_Click();
}

void frmNursingRequest::SortRequestList(int column)
{
    if (grdRequest->Rows() <= 1) return;
    grdRequest->SetVisible(false);
    ModFunc::SortGridColumn(column, *grdRequest);
    grdRequest->SetVisible(true);
}

void frmNursingRequest::cmdCancelRequest_Click()
{
    // The question names the panel's request: a reload or a sort may have
    // moved the grid's current row to another one.
    const WardListRow &row = panelRow_;
    const int answer =
        MsgBox(QStringLiteral("Do you want to cancel '") + row.at(ward::ItemDesc) +
                   QStringLiteral("' of patient '") + row.at(ward::FirstName) + QStringLiteral(" ") +
                   row.at(ward::LastName) + QStringLiteral("?'"),
               vbYesNo + vbQuestion + vbDefaultButton2, QStringLiteral("Request Form Validation"));
    if (lblRequestNum->Caption().isEmpty() || row.isEmpty()) {
        MsgBox(QStringLiteral("There is no Found Nurse Request/Reference Number."), vbCritical,
               WardMessageTitle);
        return;
    }
    if (answer != vbYes) return;
    // Charged at another workstation since the list was loaded, the request
    // stays charged: marking it cancelled would leave its charge standing.
    WardRequestState state;
    try {
        state = CancelPendingWardRequest(itemOf(row), common::UserEmployeeCode());
    } catch (const DbError &e) {
        return refuseUnsaved(e, *cmdCancelRequest);
    }
    if (state != WardRequestState::Pending) return refuseNotPending(state, WardCommand::Cancel);
    MsgBox(QStringLiteral("Nurse Request Cancelled."), vbOKOnly, WardMessageTitle);
    LoadPendingRequests();
}

void frmNursingRequest::cmdAccept_Click()
{
    const WardListRow &row = panelRow_;
    if (row.isEmpty()) return;
    // Recognized elsewhere meanwhile, the server would take the patient's
    // next pending credit memo in its place.
    WardRequestState state;
    try {
        state = RecognizePendingCreditMemo(itemOf(row), Prog.CurrentRevenueID);
    } catch (const DbError &e) {
        return refuseUnsaved(e, *cmdAccept);
    }
    if (state != WardRequestState::Pending) return refuseNotPending(state, WardCommand::RecognizeCreditMemo);
    MsgBox(QStringLiteral("Credit memo is successfully recognized!"), vbOKOnly, WardMessageTitle);
    Form_Load();
}

void frmNursingRequest::refuseUnsaved(const DbError &e, CommandButton &command)
{
    // Its end not known, the change may stand on the server: the command is
    // not given again. Else nothing was changed, and the clerk may try again.
    if (e.Number() == ErrCommitEndNotKnown) command.SetEnabled(false);
    MsgBox(DbErrorText(e), vbExclamation, WardMessageTitle);
}

void frmNursingRequest::cmdOK_Click()
{
    fraMsg->SetVisible(false);
    cmdProcess->SetEnabled(true);
    cmdCancelRequest->SetEnabled(true);
    grdRequest->SetEnabled(true);
}

void frmNursingRequest::cmdClose_Click()
{
    wardRemark(QStringLiteral("Close Pending Request Form; "));
    Unload();
}

void frmNursingRequest::MouseWheel(long, long Rotation, long Xpos, long Ypos)
{
    if (modMouseWheelHook::IsPointInWindow(*grdRequest, int(Xpos), int(Ypos)))
        modMouseWheelHook::ScrollHFlexGridByWheel(*grdRequest, int(Rotation));
}
