/*
 * Asks for a request number and cancels that request's result in the current section. F12
 * optionally looks the request up and shows its details; Delete does not depend on that step. The
 * deletion checks the number, settles which employee it is made under, and hands the work to
 * CancelResultByRequest. Database errors keep the window open, and success closes it.
 */
#include "results/frmcancelresult.h"

#include "results/periphery_statements.h"
#include "results/result_withdrawal.h"

#include "common/color_scheme.h"
#include "common/rights.h"
#include "common/session.h"
#include "common/state.h"
#include "platform/forms/keys.h"
#include "platform/forms/layout.h"

using namespace platform;
using common::Prog;

void frmCancelResult::Design()
{
    SetCaption(QStringLiteral("Requestnum Entry"));
    SetBorderStyle(3);
    SetStartUpPosition(2);
    // The details frame runs from 1500 to 3200, past this starting height of 1900, until
    // ShowDetails changes the height to DetailsHeight.
    Move(0, 0, 5400, 1900);
    Place({{Label1, nullptr, 120, 180, 1500, 285, "Request Num.:"},
           {txtRequestNum, nullptr, 1650, 150, 2000, 315},
           {cmdDelete, nullptr, 3800, 120, 1400, 375, "Delete"},
           {cmdCancel, nullptr, 3800, 560, 1400, 375, "Exit"},
           {Label5, nullptr, 120, 600, 3600, 480, "Press F12 to view details of the RequestNum"},
           {Frame2, nullptr, 120, 1500, 5100, 1700},
           {Label2, Frame2, 120, 270, 1200, 255, "Ref.Num.:"},
           {txtRefNum, Frame2, 1350, 240, 3600, 315},
           {Label3, Frame2, 120, 630, 1200, 255, "Name:"},
           {txtPatientName, Frame2, 1350, 600, 3600, 315},
           {Label4, Frame2, 120, 990, 1200, 255, "Exam:"},
           {txtExam, Frame2, 1350, 960, 3600, 315},
           {Label6, Frame2, 120, 1350, 1200, 255, "Transdate:"},
           {txtTransDate, Frame2, 1350, 1320, 3600, 315}});
    // The details are for comparison only; the cancellation reads txtRequestNum and none of these
    // boxes.
    for (TextBox *box : {txtRefNum.get(), txtPatientName.get(), txtExam.get(), txtTransDate.get()})
        box->SetLocked(true);
    txtRequestNum->SetTabIndex(0);
    txtRequestNum->KeyDown = [this](int &KeyCode, int) {
        if (KeyCode == vbKeyF12) ShowDetails();
    };
    cmdDelete->Click = [this] { cmdDelete_Click(); };
    cmdCancel->Click = [this] { Unload(); };
}

void frmCancelResult::Form_Load()
{
    common::ApplyColorScheme({this});
}

void frmCancelResult::ShowDetails()
{
    Move(Left(), Top(), Width(), DetailsHeight);
    // The lookup is limited to the current section by its revenue ID, the same ID that the
    // cancellation passes on.
    Recordset rs =
        common::Open(results::sql::GetRequest(txtRequestNum->Text().trimmed(), Prog.CurrentRevenueID));
    if (rs.IsOpen() && !rs.Eof()) {
        txtTransDate->SetText(rs.Text(QStringLiteral("TransDate")));
        txtExam->SetText(rs.Text(QStringLiteral("Description")));
        txtPatientName->SetText(rs.Text(QStringLiteral("PatientName")));
        txtRefNum->SetText(rs.Text(QStringLiteral("RefNum")));
    }
    rs.Close();
}

void frmCancelResult::cmdDelete_Click()
{
    // Nothing to cancel is said so, not reported as done.
    if (txtRequestNum->Text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Please provide the request number."), vbInformation,
               QStringLiteral("Notification"));
        txtRequestNum->SetFocus();
        return;
    }
    // Under a setup login an administrator has to authorise first; a refusal returns without a
    // message and leaves the number in place for another try.
    if (Prog.SetupLoginID && !ModFunc::AuthorizeAdministrator()) return;
    // Read after the authorisation: under a setup login the cancellation carries the authorised
    // employee's code, otherwise that of the signed-in user.
    const QString user = Prog.SetupLoginID ? Prog.AuthorizedEmployeeCode : common::UserEmployeeCode();
    try {
        results::CancelResultByRequest(txtRequestNum->Text(), Prog.CurrentRevenueID, user,
                                       Prog.CurrentSectionForm);
    } catch (const DbError &e) {
        // The cancellation may stand on the server: Delete is not offered
        // again, nor is it said not to have been made.
        if (e.Number() == ErrCommitEndNotKnown) {
            cmdDelete->SetEnabled(false);
            MsgBox(DbErrorText(e), vbExclamation, QStringLiteral("Notification"));
            return;
        }
        // Here Delete stays enabled, so the user can correct the number or try again.
        MsgBox(QStringLiteral("The result was not cancelled: ") + DbErrorText(e), vbExclamation,
               QStringLiteral("Notification"));
        return;
    }
    MsgBox(QStringLiteral("Record Successfully Updated. \nYou can now enter new results."), vbInformation,
           QStringLiteral("Notification"));
    Unload();
}
