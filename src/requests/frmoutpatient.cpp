// The out-patient request window's own steps: loading (also after a
// department switch), a ward request or a schedule into the grid, the first
// activation, and the doctor boxes' out-patient moves.
#include "requests/frmoutpatient.h"

#include "requests/entry_engine.h"
#include "requests/patient_header.h"

#include "charges/fund.h"
#include "charges/special_rates.h"
#include "charges/statements.h"
#include "charges/totals.h"
#include "common/color_scheme.h"
#include "common/section_setup.h"
#include "common/sections.h"
#include "common/session.h"
#include "common/state.h"
#include "lookups/codesearch_component.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/keys.h"

using common::Prog;
using namespace platform;
using namespace requests;

namespace {
// Takes the out-patient request window through loading, its first activation and the clerk's later
// choices. Loading checks the section's set-up row, resets the window's state, prepares the grids
// and brings in the requested exams; if that last step fails, the rest of the loading is left out.
// A department switch changes the program's current section and runs the same loading again. The
// steps share the opener's values in Opening, the current section in Prog and the grid session, so
// a section has to be set before anything reads it.
bool readsTrue(const QString &text)
{
    const QString t = text.trimmed();
    // Settings arrive as text. " true " is trimmed and counts as true in either case, as do "1"
    // and "-1", the latter being Visual Basic's numeric True. Anything else is false, including an
    // empty text, "Y" or "2".
    return t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1") ||
           t == QLatin1String("-1");
}
} // namespace

const RequestWindowTraits &frmOutPatient::Traits() const
{
    return OutPatientTraits();
}

QString frmOutPatient::StayNumber() const
{
    // The cast is there because this method is const while reaching the box is not; the text is
    // only read. Unlike RegistrationNumber, it neither trims nor falls back on the opener's
    // number.
    return const_cast<frmOutPatient *>(this)->txtOPDNo->Text();
}

void frmOutPatient::ShowChargeCount(const QString &caption)
{
    lblChargeCount->SetCaption(caption);
}

QString frmOutPatient::RegistrationNumber()
{
    const QString box = txtOPDNo->Text().trimmed();
    // A box holding only blanks counts as empty, so "  " gives the opener's number.
    return box.isEmpty() ? Opening.IdNum.trimmed() : box;
}

// The site's captions are set once per opening, after the shared loading. A department switch
// calls LoadOutPatientRequest directly and does not come through here, so whatever must be renewed
// for a new section belongs there.
void frmOutPatient::Form_Load()
{
    LoadOutPatientRequest(false);
    const QString site = Prog.ClientCode;
    // The codes are compared with exact case, so "vx" would end in the last branch, which hides
    // the technologist's frame. The VETRO branch leaves that frame as it was.
    if (site == QLatin1String("VX")) {
        lblDoctors->SetCaption(QStringLiteral("RadTech"));
        frRad->SetCaption(QStringLiteral("RadTech"));
        frRad->SetVisible(true);
    } else if (site == QLatin1String("BEX")) {
        frRad->SetCaption(QStringLiteral("Performed by"));
        lblDoctors->SetCaption(QStringLiteral("Performed by"));
        frRad->SetVisible(true);
        // The design disables this box; this branch opens it again.
        txtPReason->SetEnabled(true);
    } else if (site == QLatin1String("VETRO")) {
        // Label 3 is the "Net Amount:" caption. The box beside it is handled separately, in
        // txtNetAmount_Change.
        lblLabel(3)->SetVisible(false);
    } else {
        frRad->SetVisible(false);
    }
}

void frmOutPatient::LoadOutPatientRequest(bool AfterDepartmentSwitch)
{
    // 1. The section's set-up row.
    const Recordset setup = common::Db().Execute(charges::sql::SectionSetupRow(Prog.CurrentRevenueID));
    // The record count is asked only of an open recordset. The result is kept in a member because
    // CheckFundBalance passes it on later in the loading.
    setupRowExists_ = setup.IsOpen() && setup.RecordCount() > 0;
    if (!setupRowExists_) {
        MsgBox(QStringLiteral("Please contact IT Department for revenue settings.\r\n*Revenue Markups\r\n"
                              "*Request Settings\r\n*Result security preferences"),
               vbInformation, RequestMessageTitle);
        // A missing set-up row does not end the loading: the request is still shown, with saving
        // and printing disabled.
        cmdSave->SetEnabled(false);
        cmdPrint->SetEnabled(false);
    }
    // 2-4.
    common::ApplyColorScheme({nullptr, Shape2, lblRequestCaption});
    WriteRemark(Traits().openRemark);
    // Back to 0, so that the next activation runs the first-time steps of Form_Activate again,
    // after a department switch too.
    FormActivated = 0;
    // ExitAsks reads this flag: while it is false, closing the window asks first.
    DataSaved = false;
    frmAddInfo->Move(630, 1890);
    fraSupplies->Move(60, 1110);
    // 5. A foundation-sponsored patient.
    if (IsMerovinPatient(common::Db(), RegistrationNumber())) SetCaption(QStringLiteral("MEROVIN PATIENT"));
    // 6. Grids, the diagnosis.
    InitSuppliesGrid();
    InitExamGrid();
    LoadMarkUpOption();
    InitSuppliesGrid();
    GetDiagnosis();
    // 7. The ward's reason.
    if (txtReason->Text().trimmed().isEmpty()) {
        // The ward's reason is read only for an empty box, so a text from the opener or the clerk
        // survives a department switch. Without a result the box stays empty.
        if (const auto reason =
                ReadWardReason(common::Db(), Traits().kind, Prog.CurrentRevenueID, Opening.IdNum, QString()))
            txtReason->SetText(*reason);
    }
    // 8-13. The requested exams and what follows them.
    if (!LoadRequestedExams()) return;
    // Reached only with the requested exams loaded, since the mark-ups are worked out on them.
    // When a ward or schedule step returns false, the fund check and the settings below are
    // skipped as well.
    EvaluateMarkUps();
    if (readsTrue(Prog.HospitalPDAF)) CheckFundBalance(AfterDepartmentSwitch);
    ApplyFileNumberSetting();
    if (!Prog.OPDDiscountEnabled) {
        lblDiscount->SetVisible(false);
        lblLabel(2)->SetVisible(false);
        txtDiscount->SetVisible(false);
        lblPatientClass->SetVisible(false);
    }
    // This cannot undo a button shown by the fund check, because that check runs only where the
    // same setting is true.
    if (!readsTrue(Prog.HospitalPDAF)) cmdCDF->SetVisible(false);
    cmboTransplan->SetVisible(false);
    lblTransplant->SetVisible(false);
    cmdEmailDetails->SetVisible(Prog.RisSetting2);
}

bool frmOutPatient::NursingRequestStep()
{
    // With RisSetting31 on, the opener's item is not passed to the row loading; the schedule step
    // passes none either.
    const QString item = Prog.RisSetting31 ? QString() : Opening.ItemID;
    if (!LoadRequestRows(RequestSource::Ward, Opening.IdNum, item, Traits().wardNoRowHead,
                         Traits().wardNoRowTail))
        return false;
    // The mark-ups and special rates work on the grid's lines, so they follow the row loading.
    GetMarkUps();
    charges::InitSpecializedRates(session_->Grid(), session_->Cols(), Opening.IdNum);
    // The boxes' clicks re-apply the mark-ups of the lines.
    chkPortable->SetValue(lastLoaded_.portable ? 1 : 0);
    // Only a capital "Y" ticks the box; "y" or an empty value clears it.
    chkStat->SetValue(lastLoaded_.stat == QLatin1String("Y") ? 1 : 0);
    ValidateStat();
    // Comes after the boxes because their clicks rework the lines; the ward's portable flag is
    // thus applied last.
    charges::ApplyNursePortableFlag(session_->Grid(), session_->Cols());
    return true;
}

bool frmOutPatient::ScheduledRequestStep()
{
    if (!LoadRequestRows(RequestSource::Schedule, Opening.IdNum, QString(), Traits().schedNoRowHead,
                         Traits().schedNoRowTail))
        return false;
    charges::InitSpecializedRates(session_->Grid(), session_->Cols(), Opening.IdNum);
    charges::ApplyNursePortableFlag(session_->Grid(), session_->Cols());
    // A scheduled request's lines are closed to the clerk here. Form_Activate opens the grid again
    // when SetupAddNurseRequests is on, and so does picking a doctor.
    grdTable->SetEnabled(false);
    return true;
}

void frmOutPatient::Form_Activate()
{
    // Activation can come many times, but this block runs once per loading. Without a session the
    // flag stays 0, and the next activation tries again.
    if (FormActivated == 0 && session_) {
        if ((Opening.CashRequest || Opening.NursingRequest || Opening.SchedRequest) &&
            Prog.SetupAddNurseRequests) {
            ColumnRules &rules = session_->Rules();
            // For these openings columns 1, 2 and 5 can be edited and 3, 4 and 6 cannot; other
            // columns keep their rules.
            for (int col : {1, 2, 5})
                rules.SetLocked(col, false);
            for (int col : {3, 4, 6})
                rules.SetLocked(col, true);
            grdTable->SetEnabled(true);
        }
        if (Prog.SetupAddNurseRequests) {
            // A disabled frame also blocks the controls in it, so enabling the grid alone would
            // not be enough.
            Frame2->SetEnabled(true);
            grdTable->SetEnabled(true);
        }
        if (!txtORNo->Text().isEmpty()) {
            ComputeTotal();
            cmdPrint->SetEnabled(false);
        }
        FormActivated = 1;
    }
    GridEvent(&EntryEngine::EnterCell);
}

void frmOutPatient::optDepartment_Click(int Index)
{
    // The section comes from the button's Tag, so the tag has to be filled before a button is
    // shown.
    const QString section = optDepartment(Index)->Tag;
    bool typed = false;
    // Row 0 holds the headings, so the search starts at 1 and stops at the first code that is not
    // blank. With no code entered the switch goes ahead without asking; any answer but Yes returns
    // before the grid or the section is touched.
    if (session_)
        for (int row = 1; row < session_->Grid().Rows() && !typed; ++row)
            typed = !session_->Grid().Text(row, session_->Cols().code).trimmed().isEmpty();
    if (typed && MsgBox(QStringLiteral("The exams entered will be cleared. Switch to ") + section +
                            QStringLiteral("?"),
                        vbYesNo + vbQuestion) != vbYes)
        return;
    grdTable->Clear();
    // The section is changed before the reload because LoadOutPatientRequest reads it for the
    // set-up row, the ward's reason and the fund check.
    Prog.CurrentRevenueID = section;
    StoredProcs::SelectSection(section);
    StoredProcs::LoadSectionSetup(section);
    // Set before the reload, which may replace it with the sponsored patient's caption.
    SetCaption(Prog.CurrentSectionName + QStringLiteral(" REQUESTS STATUS"));
    LoadOutPatientRequest(true);
    GridEvent(&EntryEngine::LeaveCell);
    GridEvent(&EntryEngine::EnterCell);
}

void frmOutPatient::CheckFundBalance(bool AfterDepartmentSwitch)
{
    // Without the cashier's fund services no registration is a fund's.
    charges::FundService *fund = charges::InstalledFundService();
    if (!fund) return;
    // The check takes its numbers from the boxes, so empty ones are first filled from the opener.
    if (txtOPDNo->Text().isEmpty()) txtOPDNo->SetText(Opening.IdNum);
    if (txtHospNo->Text().isEmpty()) txtHospNo->SetText(Opening.HospNum);
    const charges::FundCheck check =
        charges::CheckFundBalance(*fund, txtOPDNo->Text(), txtHospNo->Text(), Opening.IdNum,
                                  Prog.CurrentRevenueID, AfterDepartmentSwitch, setupRowExists_);
    // This answer outranks the others: the save buttons stay as they are and no sections are
    // listed.
    if (check.hideCdfAndDepartments) {
        cmdCDF->SetVisible(false);
        frdepartment->SetVisible(false);
        return;
    }
    if (check.showSave) {
        // The buttons can be shown yet disabled. Enabling them here overrides the state the load
        // gave them, which is why the check also receives setupRowExists_.
        for (CommandButton *button : {cmdSave.get(), cmdPrint.get()}) {
            button->SetVisible(true);
            button->SetEnabled(check.enableSave);
        }
    }
    // Tested after showSave, so hiding wins if both are set.
    if (check.hideSave) {
        cmdSave->SetVisible(false);
        cmdPrint->SetVisible(false);
    }
    if (check.showCdf) cmdCDF->SetVisible(true);
    if (!check.listSections) return;
    // The user's sections on the department buttons; selecting the current
    // section's button switches to it (and checks again).
    common::ShowSectionButtons(optDepartment, 1, 11);
}

void frmOutPatient::cmdAccount_Click()
{
    auto &search = lookups::CodeSearchComponent();
    // The outcome is read back from the same search object, so Cancelled and the company record
    // have to be read before another search runs.
    if (!search.SearchListing(txtAccountNum->Text(), 3)) {
        // Both boxes keep the account they had.
        if (search.Cancelled)
            MsgBox(QStringLiteral("No company was picked. The account stays as it was."), vbInformation,
                   RequestMessageTitle);
        return;
    }
    txtAccount->SetText(search.CompanyRecord().CompanyName);
    txtAccountNum->SetText(search.CompanyRecord().ResultCode);
    // Focus goes only to a visible grid, as a hidden control cannot take it; the Tab key then
    // moves on from there.
    if (grdTable->Visible()) grdTable->SetFocus();
    SendKeys(QStringLiteral("{TAB}"));
}

void frmOutPatient::txtNetAmount_Change()
{
    if (charges::HidesNetAmount(Prog.ClientCode)) txtNetAmount->SetVisible(false);
}

void frmOutPatient::BeforeDoctorEnter()
{
    DoEvents();
}

void frmOutPatient::AfterDoctorPicked()
{
    // This also reopens a grid that a schedule had disabled.
    grdTable->SetEnabled(true);
    if (grdTable->Visible()) grdTable->SetFocus();
}

void frmOutPatient::AfterDoctorNameEnter()
{
    GridEvent(&EntryEngine::Click);
}

void frmOutPatient::txtReason_KeyPress(int &KeyAscii)
{
    if (KeyAscii == 13 && Prog.SetupImagingReason) txtBriefHistory->SetFocus();
}

void frmOutPatient::ShowTotals(const QString &total, const QString &discount, const QString &net)
{
    txtTotal->SetText(total);
    txtDiscount->SetText(discount);
    // Setting this text raises the box's Change event, where txtNetAmount_Change may hide it; a
    // hidden box still keeps its value.
    txtNetAmount->SetText(net);
}

void frmOutPatient::FillSnapshot(charges::RequestSnapshot &snapshot)
{
    snapshot.orNumber = txtORNo->Text();
    snapshot.accountNum = txtAccountNum->Text();
    snapshot.account = txtAccount->Text();
}
