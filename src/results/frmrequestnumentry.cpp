/*
 * Finds one verified result by accession and hospital number and, once the user has given a reason
 * and confirmed, withdraws it. cmdRetrieve_Click keeps what it found in retrieved_ and enables the
 * cancel button; cmdDelete_Click then passes that record on as the state the user checked. The
 * button is the gate between the two steps: loading the form, starting a search, editing either
 * number or choosing a section disables it, and only a successful retrieve enables it. The search
 * and the withdrawal both read the current section from Prog, so it must not change between them.
 */
#include "results/frmrequestnumentry.h"

#include "results/result_withdrawal.h"

#include "common/color_scheme.h"
#include "common/messages.h"
#include "common/rights.h"
#include "common/section_setup.h"
#include "common/sections.h"
#include "common/session.h"
#include "common/state.h"
#include "platform/forms/layout.h"

using namespace platform;
using common::Prog;

namespace {
// The bytes run blue, green, red: C0 blue with full green and red gives the yellow.
constexpr long Entering = 0xC0FFFFL; // light yellow while the box has the focus
constexpr long LeftBox = 0xFFFFFFL;
} // namespace

// Sizes and positions are set first, then the tab order, then the handlers. Controls placed with a
// parent, such as those in fraDetails, are positioned relative to that frame, not to the form.
void frmRequestNumEntry::Design()
{
    SetCaption(QStringLiteral("Verified Result Cancellation"));
    SetBorderStyle(3);
    SetStartUpPosition(2);
    Move(0, 0, 7800, 7000);
    common::DesignTitleBand(*this, *Shape1, *Label1, QStringLiteral("Verified Result Cancellation"), 600);
    Place({{lblRequestNum, nullptr, 240, 800, 1800, 285, "Accession Number:"},
           {txtRequestNum, nullptr, 2100, 780, 2400, 315},
           {lblAndOr, nullptr, 4620, 800, 900, 285, "and / or"},
           {lblHospNum, nullptr, 240, 1200, 1800, 285, "Hospital Number:"},
           {txtHospNum, nullptr, 2100, 1180, 2400, 315},
           {cmdRetrieve, nullptr, 5700, 1080, 1800, 420, "&Retrieve"},
           {fraDepartment, nullptr, 240, 1620, 7300, 500},
           {fraDetails, nullptr, 240, 2220, 7300, 2500, "Patient Request Details"},
           {lblPatientName, fraDetails, 120, 330, 1800, 285, "Patient Name :"},
           {txtPatientName, fraDetails, 1950, 300, 5200, 315},
           {lblAgeSex, fraDetails, 120, 750, 1800, 285, "Age/Sex :"},
           {txtAgeSex, fraDetails, 1950, 720, 2000, 315},
           {lblDateVerified, fraDetails, 120, 1170, 1800, 285, "Verified Date :"},
           {txtDateVerified, fraDetails, 1950, 1140, 2600, 315},
           {lblExam, fraDetails, 120, 1590, 1800, 285, "Exam Name:"},
           {txtExam, fraDetails, 1950, 1560, 5200, 315},
           {lblRadiologist, fraDetails, 120, 2010, 1800, 285, "Verifier:"},
           {txtRadiologist, fraDetails, 1950, 1980, 5200, 315},
           {lblCancelReason, nullptr, 240, 4850, 1800, 285, "Cancel Reason:"},
           {txtCancelReason, nullptr, 2100, 4820, 5440, 900},
           {cmdDelete, nullptr, 3900, 5950, 1800, 450, "&Cancel Result"},
           {cmdCancel, nullptr, 5800, 5950, 1700, 450, "Close"}});
    fraDepartment->SetBorderStyle(0);
    // Control indexes start at 1 and the buttons stand 650 apart: button 1 begins at 60 and button
    // 11 at 6560, ending at 7200, just inside the 7300 wide frame. A twelfth would not fit.
    for (int i = 1; i <= LastDepartment; ++i) {
        Place({{optDepartment(i), fraDepartment, 60 + (i - 1) * 650.0, 120, 640, 285}});
        // Hidden by default; Form_Load shows them only when the sections are unified.
        optDepartment(i)->SetVisible(false);
    }
    // Locked because these boxes show what was retrieved, and the patient name is later read back
    // from its box into the withdrawal.
    for (TextBox *box :
         {txtPatientName.get(), txtAgeSex.get(), txtDateVerified.get(), txtExam.get(), txtRadiologist.get()})
        box->SetLocked(true);
    txtCancelReason->SetMultiLine(true);
    txtRequestNum->SetTabIndex(0);
    txtHospNum->SetTabIndex(1);
    cmdRetrieve->SetTabIndex(2);
    txtCancelReason->SetTabIndex(3);
    cmdDelete->SetTabIndex(4);
    cmdCancel->SetTabIndex(5);

    // Each handler captures its own box pointer by value, so it still refers to the right box
    // after the loop ends. Change withdraws the permission to cancel as soon as either number is
    // edited.
    for (TextBox *box : {txtRequestNum.get(), txtHospNum.get()}) {
        box->GotFocus = [box] { box->SetBackColor(Entering); };
        box->LostFocus = [box] { box->SetBackColor(LeftBox); };
        box->Change = [this] { detailsChanged(); };
    }
    optDepartment.Click = [this](int index) { optDepartment_Click(index); };
    cmdRetrieve->Click = [this] { cmdRetrieve_Click(); };
    cmdDelete->Click = [this] { cmdDelete_Click(); };
    // Makes Escape act as a click on Close.
    cmdCancel->SetCancel(true);
    cmdCancel->Click = [this] { Unload(); };
}

void frmRequestNumEntry::Form_Load()
{
    common::ApplyColorScheme({this});
    // Without unified sections no button is shown, and the form works on the section already
    // current in Prog.
    if (Prog.SetupUnifiedSections) {
        common::ShowSectionButtons(optDepartment, 1, LastDepartment);
    }
    cmdDelete->SetEnabled(false);
}

void frmRequestNumEntry::optDepartment_Click(int index)
{
    // The section is selected before its set-up is loaded, because the load takes its argument
    // from Prog.CurrentRevenueID. Details retrieved under the previous section no longer count as
    // checked, hence the last call.
    StoredProcs::SelectSection(optDepartment(index)->Tag);
    StoredProcs::LoadSectionSetup(Prog.CurrentRevenueID);
    detailsChanged();
}

// Only the button changes: the details on screen and retrieved_ stay until the next search, which
// must succeed before the button works again.
void frmRequestNumEntry::detailsChanged()
{
    if (!retrieving_) cmdDelete->SetEnabled(false);
}

void frmRequestNumEntry::ClearResultDetails()
{
    for (TextBox *box :
         {txtPatientName.get(), txtAgeSex.get(), txtDateVerified.get(), txtExam.get(), txtRadiologist.get()})
        box->SetText(QString());
}

void frmRequestNumEntry::cmdRetrieve_Click()
{
    // Disabled before any check, so that every early return below leaves the cancellation shut.
    cmdDelete->SetEnabled(false);
    const QString requestNum = txtRequestNum->Text();
    const QString hospNum = txtHospNum->Text();
    // Both numbers are required. The focus goes to the first empty box, which is the accession
    // number when both are empty.
    if (requestNum.isEmpty() || hospNum.isEmpty()) {
        MsgBox(QStringLiteral("Please provide Patient request's ACCESSION and HOSPITAL number."),
               vbInformation, common::ProgramTitle);
        (requestNum.isEmpty() ? txtRequestNum : txtHospNum)->SetFocus();
        return;
    }
    const auto details = results::FindVerifiedResult(Prog.CurrentGtype, requestNum, hospNum);
    if (!details) {
        MsgBox(QStringLiteral("Result not found! (%1-%2)").arg(hospNum, requestNum), vbCritical,
               common::ProgramTitle);
        // Removes an earlier patient's details, which would otherwise stand beside numbers that
        // found nothing.
        ClearResultDetails();
        return;
    }
    // Kept whole rather than read back from the boxes, so that the withdrawal can compare the
    // stored result with what was shown.
    retrieved_ = *details;
    txtExam->SetText(details->exam);
    txtRadiologist->SetText(details->radiologist);
    txtDateVerified->SetText(details->dateVerified);
    txtPatientName->SetText(details->patientName);
    txtAgeSex->SetText(details->ageSex);
    cmdDelete->SetEnabled(true);
}

void frmRequestNumEntry::cmdDelete_Click()
{
    // The second button, No, is the default, so a stray Enter does not confirm.
    const int answer = MsgBox(QStringLiteral("Proceed on Result Cancellation?"),
                              vbYesNo | vbQuestion | vbDefaultButton2, common::ProgramTitle);
    if (Prog.SetupLoginID && !ModFunc::AuthorizeAdministrator()) return;
    if (results::ReasonIsEmpty(txtCancelReason->Text())) {
        MsgBox(QStringLiteral("Reason for cancellation or result is empty"), vbOKOnly,
               QStringLiteral("Radiology"));
        return;
    }
    if (answer != vbYes) return;
    results::VerifiedWithdrawal w;
    // The numbers can be read from the boxes again because editing either one would have disabled
    // this button; they are still those of the retrieve.
    w.requestNum = txtRequestNum->Text();
    w.section = Prog.CurrentRevenueID;
    w.hospNum = txtHospNum->Text();
    w.employee = common::UserEmployeeCode();
    w.reason = txtCancelReason->Text();
    w.patientName = txtPatientName->Text();
    w.auditEmployee = Prog.CurrentEmployeeCode;
    w.gtype = Prog.CurrentGtype;
    // Lets the withdrawal refuse a result that differs from the one retrieved; that refusal
    // arrives as ResultChangedMeanwhile.
    w.checked = retrieved_;
    try {
        results::WithdrawVerifiedResult(w);
    } catch (const results::ResultChangedMeanwhile &) {
        MsgBox(QStringLiteral("The result of this request was changed or cancelled at another workstation "
                              "after it was retrieved. Nothing was cancelled; please retrieve it again."),
               vbExclamation, common::ProgramTitle);
        // retrieved_ is out of date now, so trying again would fail the same way until a new
        // retrieve.
        cmdDelete->SetEnabled(false);
        return;
    } catch (const DbError &e) {
        // The withdrawal may stand on the server: it is not asked for again,
        // nor said not to have been made.
        if (e.Number() == ErrCommitEndNotKnown) {
            cmdDelete->SetEnabled(false);
            MsgBox(DbErrorText(e), vbExclamation, common::ProgramTitle);
            return;
        }
        // Nothing was withdrawn; the user may correct the numbers.
        MsgBox(QStringLiteral("The result was not cancelled: ") + DbErrorText(e), vbExclamation,
               common::ProgramTitle);
        return;
    }
    MsgBox(QStringLiteral("Request already updated. You can now enter new result."), vbInformation,
           QStringLiteral("Update Successful"));
    // A rights log-in made for this cancellation is undone by its opener.
    Unload();
}
