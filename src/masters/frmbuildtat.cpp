/*
 * Lets a user pick an exam of the current section and keep its turnaround targets in hours and
 * minutes. Design lays out the controls and connects their events, and Form_Load empties them. A
 * search runs from cmdSearchExam_Click through SearchExam, which puts the pick in pickedCode_ and
 * pickedName_; the code box is then filled from these and showTargets reads the stored values for
 * that code. cmdSave_Click collects the boxes again, checks them, asks for authorization where the
 * set-up wants it, writes, and empties the form for the next exam. Every read and write is keyed
 * by the exam code together with Prog.CurrentRevenueID.
 */
#include "masters/frmbuildtat.h"

#include "masters/tat_targets.h"

#include "common/color_scheme.h"
#include "common/messages.h"
#include "common/rights.h"
#include "common/session.h"
#include "common/state.h"
#include "lookups/codesearch_component.h"
#include "platform/forms/keys.h"
#include "platform/forms/layout.h"

using namespace platform;
using common::Prog;

void frmBuildTAT::Design()
{
    FixedDialog(*this, QStringLiteral("Radiology Turn Around Time"), 6900, 4300);
    common::DesignTitleBand(*this, *Shape2, *lblBanner,
                            QStringLiteral("Build File - Radiology Turn Around Time"), 600);
    Place({{lblExamID, nullptr, 240, 840, 1200, 255, "Exam Code"},
           {txtExamID, nullptr, 1500, 800, 1500, 315},
           {cmdSearchExam, nullptr, 3060, 790, 400, 340, "..."},
           {lblExam, nullptr, 240, 1260, 1200, 255, "Examination"},
           {txtExam, nullptr, 1500, 1220, 5100, 315},
           {fraTargets, nullptr, 240, 1740, 4600, 1900, "Result Availabilty"},
           {lblHours, fraTargets, 1800, 300, 1100, 255, "Hours"},
           {lblMinutes, fraTargets, 3100, 300, 1100, 255, "Minutes"},
           {lblUncomplicated, fraTargets, 120, 700, 1600, 255, "Uncomplicated"},
           {txtOutHours, fraTargets, 1800, 660, 1100, 315},
           {txtOutMinutes, fraTargets, 3100, 660, 1100, 315},
           {lblComplicated, fraTargets, 120, 1200, 1600, 255, "Complicated"},
           {txtInHours, fraTargets, 1800, 1160, 1100, 315},
           {txtInMinutes, fraTargets, 3100, 1160, 1100, 315},
           {chkStatus, nullptr, 5100, 1800, 1500, 315, "Active"},
           {cmdSave, nullptr, 5100, 3100, 1500, 450, "Save"}});
    // The name is display only: it comes from the search, so it can't drift from the code by
    // typing.
    txtExam->SetLocked(true);
    txtInMinutes->SetMaxLength(2);
    txtOutMinutes->SetMaxLength(2);
    // Through the targets: complicated hours and minutes, Active, then the
    // uncomplicated minutes and hours.
    int tab = 0;
    // The list type is spelled out because text boxes, buttons and the check box share only the
    // ControlEvents base, so the compiler could not deduce one element type.
    for (ControlEvents *c : std::initializer_list<ControlEvents *>{
             txtExamID.get(), cmdSearchExam.get(), txtInHours.get(), txtInMinutes.get(), chkStatus.get(),
             txtOutMinutes.get(), txtOutHours.get(), cmdSave.get()})
        c->SetTabIndex(tab++);
    // With key preview on, the form's own Form_KeyDown sees Escape whichever control has the
    // focus.
    SetKeyPreview(true);

    cmdSearchExam->Click = [this] { cmdSearchExam_Click(); };
    cmdSave->Click = [this] { cmdSave_Click(); };
    txtExamID->KeyPress = [this](int &KeyAscii) {
        if (KeyAscii == vbKeyReturn) {
            KeyAscii = 0;
            cmdSearchExam_Click();
        }
    };
    for (TextBox *box : {txtInHours.get(), txtInMinutes.get(), txtOutHours.get(), txtOutMinutes.get()}) {
        // Enter is let past the digit filter because KeyDown below deals with it, turning it into
        // a Tab to the next box in tab order.
        box->KeyPress = [](int &KeyAscii) {
            if (KeyAscii != vbKeyReturn) KeyAscii = ValiText(KeyAscii, QStringLiteral("1234567890"), true);
        };
        box->KeyDown = [](int &KeyCode, int) {
            if (KeyCode != vbKeyReturn) return;
            KeyCode = 0;
            SendKeys(QStringLiteral("{TAB}"));
        };
    }
}

void frmBuildTAT::Form_Load()
{
    // Forgets the last pick, so a search that picks nothing right after loading can't bring back
    // an exam chosen earlier.
    pickedCode_.clear();
    pickedName_.clear();
    for (TextBox *box : {txtExamID.get(), txtExam.get(), txtInHours.get(), txtInMinutes.get(),
                         txtOutHours.get(), txtOutMinutes.get()})
        box->SetText(QString());
    chkStatus->SetValue(1);
    if (const auto colors = common::ApplyColorScheme({this, Shape2.get(), nullptr}))
        lblUncomplicated->SetForeColor(colors->other);
}

void frmBuildTAT::Form_KeyDown(int &KeyCode, int)
{
    if (KeyCode != vbKeyEscape) return;
    KeyCode = 0;
    Unload();
}

int frmBuildTAT::ValiText(int KeyIn, const QString &ValidateString, bool Editable)
{
    // Both sides are upper-cased, so letters match in either case, yet the key itself is returned
    // as typed. With "1234567890" and Editable, '5' (53) and Backspace (8) come back unchanged,
    // while 'a' gives 0.
    QString allowed = ValidateString.toUpper();
    if (Editable) allowed += QChar(8);
    if (KeyIn <= 0) return 0;
    return allowed.contains(QChar(KeyIn).toUpper()) ? KeyIn : 0;
}

void frmBuildTAT::SearchExam(const QString &Criteria)
{
    Sollen::clsCodeSearch &search = lookups::CodeSearchComponent();
    search.SearchMode = true;
    // The listing number depends on the section's form name; 21 serves the sections not named
    // below, and for those the search is also told which revenue ID to look in.
    int list = 21;
    const QString &form = Prog.CurrentSectionForm;
    if (form == QLatin1String("CTSCAN"))
        list = 14;
    else if (form == QLatin1String("XRAY"))
        list = 29;
    else if (form == QLatin1String("ULTRA"))
        list = 27;
    else if (form == QLatin1String("NUCLEAR"))
        list = 20;
    else
        search.OtherSectionID = Prog.CurrentRevenueID;
    if (search.SearchListing(Criteria, list)) {
        const Sollen::ExamFound *exam = search.ExamRecordOfList(list);
        if (exam) {
            pickedCode_ = exam->ResultCode;
            pickedName_ = exam->Name;
        }
    }
}

void frmBuildTAT::cmdSearchExam_Click()
{
    try {
        SearchExam(txtExamID->Text());
        // The code box must be filled before showTargets, which takes the exam code from it and
        // not from pickedCode_.
        txtExamID->SetText(pickedCode_);
        txtExam->SetText(pickedName_);
        showTargets();
    } catch (const DbError &e) {
        MsgBox(DbErrorText(e), vbExclamation, common::ProgramTitle);
    }
}

// The exam's stored targets, "0" in each when none are stored; the Active
// box keeps its state.
void frmBuildTAT::showTargets()
{
    const masters::TurnaroundTargets t =
        masters::ReadTurnaroundTargets(txtExamID->Text(), Prog.CurrentRevenueID);
    txtInHours->SetText(t.inHours);
    txtInMinutes->SetText(t.inMinutes);
    txtOutHours->SetText(t.outHours);
    txtOutMinutes->SetText(t.outMinutes);
}

void frmBuildTAT::cmdSave_Click()
{
    if (txtExamID->Text().isEmpty()) {
        MsgBox(QStringLiteral("No Data to be saved!"), vbOKOnly, common::ProgramTitle);
        return;
    }
    // The fields are filled by position, complicated (in) before uncomplicated (out); active and
    // employee follow only after the checks and the authorization.
    masters::TurnaroundTargets t{Prog.CurrentRevenueID, txtExamID->Text(),   txtInHours->Text(),
                                 txtInMinutes->Text(),  txtOutHours->Text(), txtOutMinutes->Text()};
    // The key filter keeps letters out as typed; a pasted text is refused
    // here, before anything is written.
    if (const auto bad = masters::BadTarget(t)) {
        MsgBox(QStringLiteral("The %1 must be a whole number; nothing was saved.").arg(*bad), vbExclamation,
               common::ProgramTitle);
        return;
    }
    if (Prog.SetupLoginID && !ModFunc::AuthorizeAdministrator()) return;
    t.active = chkStatus->Value() == 1;
    // Read only after AuthorizeAdministrator has succeeded, so the record carries the employee who
    // authorized it; without that set-up it carries the signed-in user.
    t.employee = Prog.SetupLoginID ? Prog.AuthorizedEmployeeCode : common::UserEmployeeCode();
    try {
        masters::SaveTurnaroundTargets(t);
    } catch (const DbError &e) {
        MsgBox(QStringLiteral("The targets were not saved: ") + DbErrorText(e), vbExclamation,
               common::ProgramTitle);
        // Leaves the boxes as entered, so the user can try the save again without retyping.
        return;
    }
    MsgBox(QStringLiteral("Record has been successfully saved. Press OK to continue."), vbOKOnly,
           common::ProgramTitle);
    for (TextBox *box : {txtInHours.get(), txtInMinutes.get(), txtOutHours.get(), txtOutMinutes.get()})
        box->SetText(QStringLiteral("0"));
    txtExam->SetText(QString());
    txtExamID->SetText(QString());
    txtExamID->SetFocus();
}
