/*
 * Shows one admission's discharge notice and records its clearance for the current section.
 * Form_Load fills the boxes from the notice of IdNum, so IdNum must be set before the window
 * loads; the later steps read the admission and hospital numbers back from the boxes. Saving
 * passes the pending-request and administrator checks before the clearance is written. A notice
 * that is already cleared, at opening or found so while saving, goes through showClearance, which
 * turns the window into a read-only view. Opening, leaving and a successful save are each written
 * to the log.
 */
#include "cashier/frmclearpatient.h"

#include "cashier/discharge_openers.h"
#include "cashier/discharge_rules.h"

#include "charges/save_values.h"
#include "common/checks.h"
#include "common/clsfunction.h"
#include "common/color_scheme.h"
#include "common/messages.h"
#include "common/reports.h"
#include "common/rights.h"
#include "common/state.h"
#include "platform/forms/layout.h"
#include "platform/services/services.h"

using namespace platform;
using common::Prog;

namespace {

// Logs the remark under the current employee's code. The remarks end in "; ".
void appendClearanceRemark(const QString &remark)
{
    common::FunctionLib().Update_LogFile(Prog.CurrentEmployeeCode, remark);
}

} // namespace

// The caption set here has a gap where the section belongs; Form_Load replaces it once the section
// is known.
void frmClearPatient::Design()
{
    FixedDialog(*this, QStringLiteral("Charges under  department."), 9960, 8100);
    common::DesignTitleBand(*this, *Shape2, *Label6, QStringLiteral("Clear Patient for Discharge"), 600);
    Place({{Frame1(1), nullptr, 120, 720, 4800, 2400, "Hospital Information"},
           {Frame1(2), nullptr, 5040, 720, 4800, 2400, "Patient's Name"},
           {Frame1(3), nullptr, 120, 3240, 4800, 3960, "Notice Information"},
           {Frame1(4), nullptr, 5040, 3240, 4800, 3960, "Clearing Information"}});
    // One row per caption and box pair; top and height are in twips inside the frame.
    struct Field {
        int frame;
        TextBox *box;
        const char *caption;
        double top, height;
    };
    // Both remarks boxes end at the same height: 1560 + 2220 and 1140 + 2640 both make 3780,
    // inside the frame's 3960. A new row also takes the next lblField index, so inserting one
    // renumbers the captions after it.
    const Field fields[] = {
        {1, txtHospNo.get(), "Hospital No.", 300, 315},
        {1, txtAdmNo.get(), "Admission No.", 720, 315},
        {1, txtAdmDate.get(), "Admission Date", 1140, 315},
        {1, txtRoomNo.get(), "Room No.", 1560, 315},
        {1, txtDoctor.get(), "Attending Doctor", 1980, 315},
        {2, txtSname.get(), "Last Name", 300, 315},
        {2, txtFname.get(), "First Name", 720, 315},
        {2, txtMname.get(), "Middle Name", 1140, 315},
        {3, txtNoticeDate.get(), "Notice Date/Time", 300, 315},
        {3, txtOrderDate.get(), "Order Date/Time", 720, 315},
        {3, txtDischargeNurse.get(), "Discharge Nurse", 1140, 315},
        {3, txtRemarks.get(), "Remarks", 1560, 2220},
        {4, txtClearDate.get(), "Cleared Date:", 300, 315},
        {4, txtClearedBy.get(), "Cleared by:", 720, 315},
        {4, txtClearRemarks.get(), "Remarks", 1140, 2640},
    };
    int index = 0;
    for (const Field &f : fields) {
        ++index;
        // The caption sits 30 twips below the top of its box to line up with the text in it: the
        // box at 300 has its caption at 330.
        Place({{lblField(index), Frame1(f.frame), 120, f.top + 30, 1560, 255, f.caption},
               {f.box, Frame1(f.frame), 1740, f.top, 2940, f.height}});
        // The clearing remarks are the user's one input; showClearance locks them too once the
        // notice is cleared.
        if (f.box != txtClearRemarks.get()) f.box->SetLocked(true);
    }
    txtRemarks->SetMultiLine(true);
    txtClearRemarks->SetMultiLine(true);
    ButtonRow(9840, 7440, {{cmdView, "&View Charges"}, {cmdIgnore, "&Ignore"}, {cmdSave, "&Save"}});

    cmdSave->Click = [this] { cmdSave_Click(); };
    cmdIgnore->Click = [this] { cmdIgnore_Click(); };
    cmdView->Click = [this] { PrintPatientLedger(); };
}

void frmClearPatient::Form_Load()
{
    common::ApplyColorScheme({this, Shape2, Label6});
    const QString currentUser = QStringLiteral("(") + charges::LoggedInEmployee() + QStringLiteral(") ") +
                                charges::LoggedInEmployeeName();
    // Without a notice the boxes are left unfilled, and cmdSave_Click relies on the empty
    // admission number to refuse the save.
    if (const auto notice = cashier::LoadNoticeRecord(IdNum, Prog.CurrentRevenueID, currentUser)) {
        txtHospNo->SetText(notice->hospNum);
        txtAdmNo->SetText(notice->idNum);
        txtAdmDate->SetText(notice->admDate);
        txtRoomNo->SetText(notice->roomId);
        txtDoctor->SetText(notice->doctor);
        txtSname->SetText(notice->lastName);
        txtFname->SetText(notice->firstName);
        txtMname->SetText(notice->middleName);
        txtNoticeDate->SetText(notice->noticeDate);
        txtOrderDate->SetText(notice->orderedDate);
        txtDischargeNurse->SetText(notice->dischargeNurse);
        txtRemarks->SetText(notice->remarks);
        showClearance(*notice);
    }
    SetCaption(QStringLiteral("Charges under ") + Prog.CurrentSectionForm + QStringLiteral(" department."));
    appendClearanceRemark(QStringLiteral("Open Clear Patient Form; "));
    // The hook may be unset, so it is tested before the call. This window passes false here and
    // true to resume; the notice list passes the opposite values.
    if (const auto &quiet = cashier::MainNotices().quiet) quiet(false);
}

// Serves both Form_Load and a save that lost to another workstation. The date and name are set for
// an uncleared notice too, but the early return then leaves the remarks editable and Save as it
// was.
void frmClearPatient::showClearance(const cashier::NoticeRecord &notice)
{
    txtClearDate->SetText(notice.clearDate);
    txtClearedBy->SetText(notice.clearedBy);
    if (!notice.cleared) return;
    txtClearRemarks->SetText(notice.clearRemarks);
    txtClearRemarks->SetLocked(true);
    cmdSave->SetEnabled(false);
    cmdIgnore->SetCaption(QStringLiteral("&Close"));
}

void frmClearPatient::Form_Unload(int &)
{
    appendClearanceRemark(QStringLiteral("Exit Clear Patient Form; "));
    if (const auto &resume = cashier::MainNotices().resume) resume(true);
}

void frmClearPatient::CloseForm()
{
    Unload();
}

// Also runs as "&Close" on a cleared notice, where only the caption changes. Nothing typed in the
// remarks is stored.
void frmClearPatient::cmdIgnore_Click()
{
    appendClearanceRemark(QStringLiteral("Exit Clear Patient Form; "));
    Unload();
}

// The checks run from cheap to intrusive: a number to clear, no pending requests, then the
// administrator's approval, so nobody is asked to authorize a clearance that would be refused
// anyway. Each refusal leaves the window open with the remarks intact.
void frmClearPatient::cmdSave_Click()
{
    // A window opened on an admission without a notice shows no number:
    // there is nobody to clear.
    if (txtAdmNo->Text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("There is no admission number to clear. Pick the patient again from the "
                              "discharge notices."),
               vbInformation, common::ProgramTitle);
        return;
    }
    if (ModFunc::HasPendingRequest(txtAdmNo->Text())) {
        MsgBox(QStringLiteral("The patient still have pending requests. ") +
                   QStringLiteral("Please process the requests before clearing the patient for discharge."),
               vbInformation, common::ProgramTitle);
        return;
    }
    // Approval is asked for only when SetupLoginID is on; otherwise the second operand is not
    // evaluated.
    if (Prog.SetupLoginID && !ModFunc::AuthorizeAdministrator()) return;
    // Set after the prompts above; each way out below must put the default pointer back before its
    // message box.
    SetMousePointer(vbHourglass);
    // Stays empty when this save made the clearance; holds the existing notice when somebody
    // else's came first.
    std::optional<cashier::NoticeRecord> clearedElsewhere;
    try {
        clearedElsewhere =
            cashier::ClearForDischarge({txtAdmNo->Text(), Prog.CurrentRevenueID, charges::RecordingUser(),
                                        txtClearRemarks->Text(), Prog.CurrentSectionForm});
    } catch (const DbError &e) {
        // After other database errors Save stays enabled, so the user can try again with the same
        // remarks.
        SetMousePointer(vbDefault);
        // The clearance may stand on the server: it is not saved again.
        if (e.Number() == ErrCommitEndNotKnown) cmdSave->SetEnabled(false);
        MsgBox(DbErrorText(e), vbCritical, common::ProgramTitle);
        return;
    }
    if (clearedElsewhere) {
        // The first clearance stands; the window shows it as an opening
        // would, and the user's remarks are named as not stored.
        SetMousePointer(vbDefault);
        // Read before showClearance, which overwrites the box with the stored remarks.
        const QString typed = txtClearRemarks->Text();
        showClearance(*clearedElsewhere);
        // The three values go in with one arg call, so a percent sign in a name is not taken for a
        // placeholder.
        MsgBox(
            QStringLiteral("This patient was cleared for discharge at another workstation after this window "
                           "opened it: cleared by %1 on %2. Nothing was saved%3.")
                .arg(clearedElsewhere->clearedBy, clearedElsewhere->clearDate,
                     typed.trimmed().isEmpty() ? QString()
                                               : QStringLiteral("; your remarks were not stored")),
            vbInformation, common::ProgramTitle);
        return;
    }
    // Logged only after the clearance went through; the refusals and errors above return before
    // this point.
    appendClearanceRemark(QStringLiteral("Click Save discharge clearance of ") + txtHospNo->Text().trimmed() +
                          QStringLiteral("; "));
    SetMousePointer(vbDefault);
    MsgBox(QStringLiteral("Patient has been cleared for discharge."), vbInformation, common::ProgramTitle);
    Unload();
}

// Takes both numbers from the boxes, so the ledger is that of the admission on screen.
void frmClearPatient::PrintPatientLedger()
{
    const QVariantList values = cashier::PatientLedgerValues(txtHospNo->Text(), txtAdmNo->Text());
    ModFunc::LoadReport(ProgramFolder() + QStringLiteral("\\Reports\\PatientLedger.rpt"),
                        QStringLiteral("Radiology"), values);
    ModFunc::ShowReport(false, QStringLiteral("Patient Ledger"), false, 1, QString(), QString(), QString(),
                        QString(), QString());
}
