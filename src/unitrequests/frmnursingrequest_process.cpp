// The ward-request list's selection, processing and printing: a row picked
// fills the detail panel with its look-ups; Process checks the panel's
// request and hands it into a request window; the request form and the list
// print.
#include "unitrequests/frmnursingrequest.h"

#include "unitrequests/statements.h"

#include "charges/send_payment.h"
#include "common/checks.h"
#include "common/classification.h"
#include "common/clsfunction.h"
#include "common/messages.h"
#include "common/reports.h"
#include "common/server_refusals.h"
#include "common/session.h"
#include "common/state.h"
#include "platform/forms/errors.h"
#include "platform/report/report_window.h"
#include "platform/services/services.h"
#include "requests/openers.h"

using common::Prog;
using namespace platform;
using namespace unitrequests;

namespace {

// Works on its own copy, so the caller's string keeps its apostrophes: "patient's" comes back as
// "patient`s".
QString backticks(QString text)
{
    return text.replace(QLatin1Char('\''), QLatin1Char('`'));
}

// Gives the field from the first row, or an empty string when the statement finds none. A database
// error is not caught here and reaches the caller's handler.
QString firstOf(const QString &statement, const QString &field)
{
    Recordset rs = common::Open(statement);
    return rs.Eof() ? QString() : rs.Text(field);
}

} // namespace

// --- Selection ---------------------------------------------------------------

void frmNursingRequest::clearPanel()
{
    // The reason, complaint and history labels have to be emptied here because their look-ups
    // write them only when a row is found; otherwise the last patient's text would stay beside the
    // new one.
    for (Label *label :
         {lblPatientName.get(), lblAdmNo.get(), lblRoom.get(), lblHospnum.get(), lblProcedure.get(),
          lblRemarks.get(), lblAge.get(), lblGender.get(), lblFileNum.get(), lblERNum.get(), lblItemID.get(),
          lblRequestNum.get(), lblReasonRequest.get(), lblChiefComplaint.get(), lblBriefHistory.get()})
        label->SetCaption(QString());
    txtRequestDate->SetText(QString());
    txtBdate->SetText(QString());
    // Emptied together with the labels: double-click and Print both refuse to work while this row
    // is empty.
    panelRow_ = {};
}

// Fills the panel from the row and keeps the row itself in panelRow_, which processing and
// printing use instead of the grid's current row.
void frmNursingRequest::showInPanel(const WardListRow &row, bool withErNumber)
{
    const PanelText p = PanelOf(row, withErNumber);
    lblPatientName->SetCaption(p.patientName);
    lblAdmNo->SetCaption(p.admNo);
    lblHospnum->SetCaption(p.hospNum);
    lblProcedure->SetCaption(p.procedure);
    lblRemarks->SetCaption(p.remarks);
    lblRoom->SetCaption(p.room);
    txtRequestDate->SetText(p.requestDate);
    txtBdate->SetText(p.birthDate);
    lblAge->SetCaption(p.age);
    lblGender->SetCaption(p.gender);
    lblFileNum->SetCaption(p.fileNum);
    lblRequestNum->SetCaption(p.requestNum);
    // Without the emergency-room number these two labels are left as they were. The reason
    // look-ups read lblItemID, so a caller that passes false must not count on it matching the new
    // row.
    if (withErNumber) {
        lblERNum->SetCaption(p.erNum);
        lblItemID->SetCaption(p.itemId);
    }
    // A credit memo is accepted and not processed, so the two buttons are switched as opposites: a
    // memo shows Accept and disables Process, any other item hides Accept and enables Process.
    const bool memo = IsCreditMemo(row.at(ward::ItemId));
    cmdAccept->SetVisible(memo);
    cmdProcess->SetEnabled(!memo);
    panelRow_ = row;
}

void frmNursingRequest::grdRequest_Click()
{
    const int at = grdRequest->RowSel();
    // Row 0 is the heading row; clicking it leaves the panel as it is.
    if (at == 0) return;
    try {
        // Cleared before the row is read, so a blank grid row ends with an empty panel and no
        // request left over from the previous click to process or print.
        clearPanel();
        const WardListRow row = RowOf(*grdRequest, at);
        if (row.at(ward::IdNum).isEmpty()) return;
        // Has to come before the look-ups, which take the item from the lblItemID caption set
        // here.
        showInPanel(row, true);
        selectionLookUps(row);
    } catch (...) {
        MsgBox(CurrentError().Description, vbOKOnly, WardMessageTitle);
    }
}

// The look-ups are keyed by the row's admission number, not by the panel's
// text, which carries the emergency-room number after it.
void frmNursingRequest::selectionLookUps(const WardListRow &row)
{
    const QString idNum = row.at(ward::IdNum);
    if (Prog.ClientCode != QLatin1String("ZORP")) {
        // The history is a courtesy: a failure leaves the two labels.
        AttemptStep([&] {
            Recordset rs = common::Open(sql::PatientAdmissionDetails(idNum));
            DoEvents();
            if (!rs.Eof()) {
                lblChiefComplaint->SetCaption(rs.Text(QStringLiteral("ChiefComplaint")));
                lblBriefHistory->SetCaption(rs.Text(QStringLiteral("BriefHistory")));
            }
        });
    }
    // Only the class "P" shows as PAY; any other answer, an empty one included, shows as SERVICE.
    txtPxClassification->SetText(ModFunc::GetPatientClass(idNum) == QLatin1String("P")
                                     ? QStringLiteral("PAY")
                                     : QStringLiteral("SERVICE"));
    // Unlike the history, this look-up is not wrapped: a failure goes to the click handler's
    // message, with the panel already filled.
    Recordset rs = common::Open(sql::WardReasonShown(Prog.CurrentRevenueID, idNum, lblItemID->Caption()));
    DoEvents();
    if (!rs.Eof()) lblReasonRequest->SetCaption(backticks(rs.Text(QStringLiteral("Reason"))));
}

// --- Processing ----------------------------------------------------------------

void frmNursingRequest::grdRequest_DblClick()
{
    if (grdRequest->RowSel() == 0) return;
    // The caption and the kept row are both tested because clearPanel empties both, and the steps
    // below read fields out of the row.
    if (lblRequestNum->Caption().isEmpty() || panelRow_.isEmpty()) {
        MsgBox(QStringLiteral("Reference number is missing."), vbCritical, WardMessageTitle);
        return;
    }
    // The panel's request, wherever a reload or a sort moved its row.
    const WardListRow row = panelRow_;
    try {
        // Cancelled or charged since the list was loaded: not handed over.
        if (!stillPending(row, true)) return;
        const QString idNum = row.at(ward::IdNum);
        // The reason is read afresh from the database and not taken from the panel, so one entered
        // since the click counts.
        Recordset rs =
            common::Open(sql::WardReasonToProcess(Prog.CurrentRevenueID, idNum, lblItemID->Caption()));
        const QString reason = rs.Eof() ? QString() : backticks(rs.Text(QStringLiteral("Reason")));
        // With this setting on, a request without a reason stops here. The message frame is shown
        // and the grid, Process and Cancel are disabled, so no other request can be started behind
        // it. Nothing has been put into the shared state yet.
        if (Prog.RisSetting12 && ReasonMissing(reason)) {
            fraMsg->SetVisible(true);
            cmdOK->SetFocus();
            grdRequest->SetEnabled(false);
            cmdProcess->SetEnabled(false);
            cmdCancelRequest->SetEnabled(false);
            return;
        }
        // Set before the hand-over because processInPatient reads the section from this shared
        // value. The room class that follows is looked up only for a confined patient; others get
        // an empty one.
        Prog.PendingRequestRevenueID = RequestSection(row.at(ward::RequestNum));
        // The header's look-ups before anything goes into a window.
        const QString roomClass =
            IsConfined(idNum)
                ? firstOf(sql::RoomClassOfRoom(row.at(ward::Room).trimmed()), QStringLiteral("RoomClassID"))
                : QString();
        const QString civil =
            firstOf(sql::CivilStatusName(row.at(ward::Civil).trimmed()), QStringLiteral("CivilStatus"));
        requests::WardRow handOver = HandOverOf(row, roomClass, civil);
        // Confinement alone chooses the window, by the same test that decided the room class
        // above, so the class and the window agree.
        if (IsConfined(idNum))
            processInPatient(std::move(handOver));
        else
            processOutPatient(std::move(handOver));
    } catch (...) {
        MsgBox(CurrentError().Description, vbOKOnly, WardMessageTitle);
    }
}

// Takes the hand-over by value, since it completes it with the payment flag and the callback
// before passing it on.
void frmNursingRequest::processInPatient(requests::WardRow handOver)
{
    // The cash-basis check comes before the window is touched: a refused
    // request leaves nothing on it.
    QString section = Prog.PendingRequestRevenueID;
    // The section goes in as a variable and is stored back afterwards, so whatever the check
    // leaves in it becomes the pending section. The call is therefore made even when the setting
    // below ignores its answer.
    const bool allowed = ModFunc::IsExamAllowedForPatient(section, handOver.itemId, handOver.idNum);
    Prog.PendingRequestRevenueID = section;
    // Refused only when the setting is "1" and the check says no; with any other setting a
    // disallowed item still goes through.
    if (Prog.RisSetting49 == QLatin1String("1") && !allowed) {
        MsgBox(QStringLiteral("Non-Emergency items cannot be charged for CASH-BASIS patient(s).") +
                   QStringLiteral(" Please proceed to Cash Assessment entry. "),
               vbExclamation, common::ProgramTitle);
        return;
    }
    handOver.showSendPayment = charges::SendForPaymentShown(handOver.idNum);
    // The callback holds a bare pointer to this form, so the form must still exist when it is
    // called.
    handOver.beforeShow = [this] { closeForHandOver(); };
    requests::OpenInPatientForWardRequest(handOver);
}

// The same hand-over as for an in-patient but with no cash-basis check, so the pending section
// stays as the double-click set it.
void frmNursingRequest::processOutPatient(requests::WardRow handOver)
{
    handOver.showSendPayment = charges::SendForPaymentShown(handOver.idNum);
    handOver.beforeShow = [this] { closeForHandOver(); };
    requests::OpenOutPatientForWardRequest(handOver);
}

void frmNursingRequest::closeForHandOver()
{
    Unload();
}

// Asks the server again for the request's status. With byItem the question is narrowed to the
// row's admission and item; without it both are passed empty and the request number alone counts.
// A false answer has already shown its message, cleared the panel and reloaded the list, so
// callers only need to return.
bool frmNursingRequest::stillPending(const WardListRow &row, bool byItem, WardCommand command)
{
    QStringList statuses;
    // Every status row is collected before judging, because one request number can bring back
    // several rows and StateOfRequest weighs them together.
    for (Recordset rs = common::Open(sql::WardRequestStatus(row.at(ward::RequestNum),
                                                            byItem ? row.at(ward::IdNum) : QString(),
                                                            byItem ? row.at(ward::ItemId) : QString()));
         !rs.Eof(); rs.MoveNext())
        statuses << rs.Text(QStringLiteral("RecordStatus"));
    const WardRequestState state = StateOfRequest(statuses);
    if (state == WardRequestState::Pending) return true;
    // The row may be a reference to panelRow_, which this call empties, so nothing may be read
    // from it afterwards.
    refuseNotPending(state, command);
    return false;
}

// The reload follows the clearing so that the panel does not go on offering a request that the
// fresh list may no longer hold.
void frmNursingRequest::refuseNotPending(WardRequestState state, WardCommand command)
{
    MsgBox(NotPendingMessage(state, command), vbExclamation, WardMessageTitle);
    clearPanel();
    LoadPendingRequests();
}

// --- Printing --------------------------------------------------------------------

void frmNursingRequest::cmdPrint_Click()
{
    try {
        // The panel's request and its remarks, wherever the grid's rows went.
        if (lblRequestNum->Caption().isEmpty() || panelRow_.isEmpty()) {
            MsgBox(QStringLiteral("There is no found Nurse Request/Reference Number."), vbCritical,
                   WardMessageTitle);
            return;
        }
        // Number and remarks are copied out first, since the pending check below may empty
        // panelRow_.
        const QString requestNum = panelRow_.at(ward::RequestNum);
        const QString remarks = panelRow_.at(ward::Remarks);
        // A request cancelled or charged since the list was loaded gets no
        // form and no mark: "P" would put it back among the pending ones.
        if (!stillPending(panelRow_, false)) return;
        common::FunctionLib().Update_LogFile(Prog.CurrentEmployeeCode,
                                             QStringLiteral("Click Print Request Form; "));
        // For this client the request is not marked here. Its number is left in the shared state
        // for the report's own Print, so closing the viewer without printing marks nothing. For
        // other clients the mark is written before the form opens.
        const bool markOnPrint = Prog.ClientCode == QLatin1String("K7VA");
        if (!markOnPrint) {
            // Only a row still pending or printed is opened to be marked.
            Recordset rs = Db().OpenUpdatable(sql::WardRequestRows(requestNum));
            // No row means the request left the pending ones after the check above; it is then
            // treated like a failed mark.
            bool marked = !rs.Eof();
            if (marked) {
                rs.SetValue(QStringLiteral("RecordStatus"), QStringLiteral("P"));
                try {
                    rs.Update();
                } catch (const DbError &e) {
                    // Changed at another workstation at the moment of the
                    // mark: the row is not found as it was read.
                    if (!common::ChangedSinceRead(e)) throw;
                    // Only a row changed since it was read ends up here; other database errors are
                    // thrown on to the outer handler and shown there.
                    marked = false;
                }
            }
            rs.Close();
            // The second check tells the user why. If it finds the request not pending, it has
            // already shown the message; if it finds it pending although the mark failed, the
            // request is reported as gone. Either way there is one message and no form.
            if (!marked) {
                // Taken out of the pending ones between the two reads, or as
                // it was marked.
                if (stillPending(panelRow_, false)) refuseNotPending(WardRequestState::Gone);
                return;
            }
        } else {
            Prog.NurseCommRequestNum = lblRequestNum->Caption();
        }
        if (Prog.ClientCode != QLatin1String("ZORP")) {
            ModFunc::OpenAndShowReport(QStringLiteral("RADIOLOGY"),
                                       ProgramFolder() +
                                           QStringLiteral("\\Reports\\RadioConsultationByIdNum.rpt"),
                                       QStringLiteral("REQUESTFORM"), false,
                                       {Prog.HospitalName, Prog.HospitalAddress, Prog.HospitalTitle,
                                        Prog.CurrentRevenueID, requestNum, remarks});
        } else {
            PrintNurseRequestForm(lblRequestNum->Caption());
        }
        // A form whose viewer closed without printing marks nothing: the
        // number must not wait for another report's Print.
        if (markOnPrint) Prog.NurseCommRequestNum.clear();
    } catch (...) {
        // Cleared on failure too, for the same reason. The client code is compared again because
        // markOnPrint belongs to the try block and is out of scope here.
        if (Prog.ClientCode == QLatin1String("K7VA")) Prog.NurseCommRequestNum.clear();
        MsgBox(CurrentError().Description, vbOKOnly, WardMessageTitle);
    }
}

// Handles its own errors, so after a failure here cmdPrint_Click carries on to its last step and
// shows no second message.
void frmNursingRequest::PrintNurseRequestForm(const QString &requestNum)
{
    try {
        ReportEngine engine(&Db());
        // The engine is declared before the report and the report before the viewer. They are
        // destroyed in reverse order, so the viewer goes first and the engine last.
        std::unique_ptr<Report> report = engine.OpenReport(
            NativePath(ProgramFolder() + QStringLiteral("\\Reports\\RadioConsultation.rpt")), 1);
        // Report tables are numbered from 1, so the loop includes TableCount itself.
        for (int i = 1; i <= report->TableCount(); ++i)
            ModFunc::SetReportTableLogOn(report->Tables(i), QStringLiteral("RADIOLOGY"));
        // Names are compared in upper case, so "HospName" in the report matches HOSPNAME. A
        // parameter not named here is left without a value.
        for (ParameterField &field : report->parameters()) {
            const QString name = field.Name().toUpper();
            if (name == QLatin1String("HOSPNAME"))
                field.SetCurrentValue(Prog.HospitalName);
            else if (name == QLatin1String("HOSPADDRESS"))
                field.SetCurrentValue(Prog.HospitalAddress);
            else if (name == QLatin1String("HOSPTITLE"))
                field.SetCurrentValue(Prog.HospitalTitle);
            else if (name == QLatin1String("@REQUESTNUM"))
                field.SetCurrentValue(requestNum.trimmed());
        }
        std::unique_ptr<ReportWindow> viewer = NewReportWindow();
        ReportWindowSettings settings;
        settings.caption = QStringLiteral("Request Form ");
        viewer->Open(*report, settings);
        viewer->SetViewerOption(253, false);
        viewer->SetViewerOption(258, true);
        // Modal, so the local report and engine stay alive for as long as the viewer is open.
        viewer->ShowModal();
    } catch (...) {
        MsgBox(CurrentError().Description, vbOKOnly, WardMessageTitle);
    }
}

// Needs no picked row: the report is given the current section and not a request, and no request
// is marked.
void frmNursingRequest::cmdPrintPending_Click()
{
    try {
        ModFunc::OpenAndShowReport(QStringLiteral("RADIOLOGY"),
                                   ProgramFolder() + QStringLiteral("\\Reports\\PrintAllPending.rpt"),
                                   QString(), false, {QStringLiteral("0"), Prog.CurrentRevenueID});
    } catch (...) {
        MsgBox(CurrentError().Description, vbOKOnly, WardMessageTitle);
    }
}
