// The shared controls of the request windows as designed: captions, what
// starts hidden or locked, the panels' insides, and the handlers. Where a
// control stands is each window's own design.
#include "requests/frmrequestwindow.h"

#include "requests/entry_engine.h"
#include "requests/services.h"

#include "charges/save_snapshot.h"
#include "platform/forms/keys.h"
#include "platform/forms/layout.h"

using namespace platform;

namespace requests {

namespace {

// The file-number frame's view of a request window: its number box and
// buttons, the patient's numbers and names.
class WindowFileNumbers final : public charges::FileNumberHost {
public:
    // The view holds only a reference, so it must not outlive the window; Design gives it to the
    // window's own fileNumberHost_.
    explicit WindowFileNumbers(frmRequestWindow &w) : w_(w) {}
    QString FileNumberText() const override { return w_.txtFileNumber->Text(); }
    void SetFileNumberText(const QString &text) override { w_.txtFileNumber->SetText(text); }
    void SetNewNumberEnabled(bool enabled) override { w_.CmdNewFileNo->SetEnabled(enabled); }
    void SetStoreNumberEnabled(bool enabled) override { w_.cmdSaveFileNum->SetEnabled(enabled); }
    void FocusFileNumber() override
    {
        // Shown first, because a hidden box cannot hold the keyboard focus.
        w_.txtFileNumber->SetVisible(true);
        w_.txtFileNumber->SetFocus();
    }
    // The call goes through the window's EntryHost base, so the frame asks for the stay through
    // that interface rather than by reading the stay box as Snapshot does.
    QString StayNumber() const override { return static_cast<const EntryHost &>(w_).StayNumber(); }
    QString HospNo() const override { return w_.txtHospNo->Text(); }
    charges::PatientNames Names() const override
    {
        return {w_.txtSname->Text(), w_.txtFname->Text(), w_.txtMname->Text()};
    }

private:
    frmRequestWindow &w_;
};

} // namespace

// Sets the controls' starting state and connects their events. The controls must exist already,
// since each is used without a test, and the handlers capture this, so they hold only while the
// window lives. Handlers that call engine_ directly test it first, because the window can stand
// without an engine.
void frmRequestWindow::Design()
{
    SetKeyPreview(true);
    Label12->SetCaption(QStringLiteral("View/Print SOP"));
    cmdCDF->SetVisible(false);

    // Patient.
    for (TextBox *box : {txtFname.get(), txtMname.get(), txtRoomNo.get(), txtBirth.get(), txtAge.get(),
                         txtHouse.get(), txtBarangay.get(), txtTown.get(), txtCivil.get(), txtGender.get(),
                         txtAccountName.get(), txtPhilhealth.get()})
        box->SetLocked(true);
    txtHospNo->SetMaxLength(15);
    picOld->SetVisible(false);
    optSex(0)->SetCaption(QStringLiteral("Male"));
    optSex(1)->SetCaption(QStringLiteral("Female"));
    // The index is the civil-status code the openers select.
    const char *const civil[] = {"Child", "Single", "Married", "Widow/er", "Separated", "Divorced"};
    // The array order is the code order, so index 2 must stay "Married"; moving an entry would
    // relabel the codes. The buttons go into picOld, which is hidden, and so they are hidden with
    // it.
    for (int i = 0; i < 6; ++i) {
        optCivil(i)->SetCaption(QString::fromLatin1(civil[i]));
        optCivil(i)->SetContainer(picOld);
    }
    optSex(0)->SetContainer(picOld);
    optSex(1)->SetContainer(picOld);

    // Requesting doctor.
    cmdDoctor->SetCaption(QStringLiteral("..."));
    // The key is passed by reference, so the handler can change it before the box takes it.
    txtDoctorID->KeyPress = [this](int &k) { txtDoctorID_KeyPress(k); };
    txtDoctor->KeyPress = [this](int &k) { txtDoctor_KeyPress(k); };
    cmdDoctor->Click = [this] { cmdDoctor_Click(); };

    // Reasons.
    txtDiagnosis->SetLocked(true);
    cmboTransplan->SetStyle(2);
    // Snapshot keeps the position in this list, not the text, so inserting or swapping items would
    // change what a saved request says.
    cmboTransplan->AddItem(QStringLiteral("Non-Transplant"));
    cmboTransplan->AddItem(QStringLiteral("Transplant"));
    lblTransplant->SetCaption(QStringLiteral("Transplant  :  "));

    // Examinations: the grid and its editors.
    Frame2->SetCaption(QStringLiteral("Examinations"));
    cmbType->SetStyle(2);
    cmbType->AddItem(QStringLiteral("Stat"));
    cmbType->AddItem(QStringLiteral("Routine"));
    txtEntry->SetVisible(false);
    cmbType->SetVisible(false);
    // Escape in an editor of the grid leaves the cell (keeping what was
    // typed); only elsewhere does it ask to leave the window.
    txtEntry->KeepsEscape = true;
    cmbType->KeepsEscape = true;
    cmdFilm->SetVisible(false);
    cmdFilm->SetCaption(QStringLiteral("..."));
    cmdFilm->Click = [this] {
        if (engine_) engine_->FilmClick();
    };
    // GridEvent takes the engine's method as a pointer, so events without arguments share one way
    // into the engine. Those that carry a text or a key call engine_ themselves, behind a null
    // test.
    grdTable->EnterCell = [this] { GridEvent(&EntryEngine::EnterCell); };
    grdTable->LeaveCell = [this] { GridEvent(&EntryEngine::LeaveCell); };
    grdTable->Click = [this] { GridEvent(&EntryEngine::Click); };
    grdTable->DblClick = [this] { GridEvent(&EntryEngine::DoubleClick); };
    txtEntry->Change = [this] {
        if (engine_) engine_->EntryChanged(txtEntry->Text());
    };
    txtEntry->GotFocus = [this] { GridEvent(&EntryEngine::EntryGotFocus); };
    // A cell left by a click is confirmed as Enter confirms it.
    txtEntry->LostFocus = [this] { GridEvent(&EntryEngine::ConfirmOnLeave); };
    txtEntry->KeyPress = [this](int &k) {
        // Escape is noted before the engine sees the key: k is a reference, and once the engine
        // has changed it the test would no longer recognise Escape.
        const bool escape = k == vbKeyEscape;
        if (engine_) engine_->EntryKeyPress(k);
        if (escape) focusGridAfterEscape();
    };
    txtEntry->KeyDown = [this](int &code, int) {
        if (engine_) engine_->EntryKeyDown(code);
    };
    cmbType->KeyPress = [this](int &k) {
        // Read before the engine's call for the same reason as in the entry box.
        const bool escape = k == vbKeyEscape;
        if (engine_) engine_->TypeComboKeyPress(k, cmbType->Text());
        if (escape) focusGridAfterEscape();
    };

    // File number (film folder).
    cmdFileNum->SetCaption(QStringLiteral("..."));
    CmdNewFileNo->SetCaption(QStringLiteral("*New"));
    cmdSaveFileNum->SetCaption(QStringLiteral("Save"));
    // The host is made first, since the frame is built on it. The file-number handlers below use
    // fileNumbers_ without a null test, so it must stay set for as long as they can fire.
    fileNumberHost_ = std::make_unique<WindowFileNumbers>(*this);
    fileNumbers_ = std::make_unique<charges::FileNumberFrame>(*fileNumberHost_);
    // Clicking "..." leaves the focus where it is: leaving the surname box
    // would be a patient search of its own before the file-number list.
    cmdFileNum->setFocusPolicy(Qt::NoFocus);
    cmdFileNum->Click = [this] { fileNumbers_->Search(); };
    CmdNewFileNo->Click = [this] { fileNumbers_->NewNumber(); };
    cmdSaveFileNum->Click = [this] { fileNumbers_->Store(); };
    txtFileNumber->Change = [this] { fileNumbers_->Edited(); };
    // The flag passed in is ignored, so this check does not use it to hold the focus in the box.
    txtFileNumber->Validate = [this](bool &) { fileNumbers_->Validate(); };

    // Technologist.
    txtRadTechID->SetVisible(false);
    cmdRadCode->SetCaption(QStringLiteral("..."));
    cmdRadCode->Click = [this] { cmdRadCode_Click(); };
    pctDoctors->SetVisible(false);
    pctDoctors->Move(0, 0, 5265, 5295);
    // Positions count from the panel's corner. The grid ends at 60 + 5140 = 5200 across and 360 +
    // 4870 = 5230 down, inside the panel's 5265 by 5295, so a change of the panel's size needs
    // these changed too.
    Place({{lblDoctors, pctDoctors, 60, 60, 4500, 255},
           {Image7, pctDoctors, 4900, 40, 300, 300},
           {grdDoctors, pctDoctors, 60, 360, 5140, 4870}});
    grdDoctors->Click = [this] { grdDoctors_Click(); };
    grdDoctors->DblClick = [this] { grdDoctors_DblClick(); };
    Image7->Click = [this] { pctDoctors->SetVisible(false); };
    txtTotal->SetLocked(true);

    // Mark-ups.
    chkHoliday->SetCaption(QStringLiteral("&Holiday/Sunday"));
    chkStat->SetCaption(QStringLiteral("STAT"));
    chkERPatient->SetCaption(QStringLiteral("ER Patient"));
    chkPortable->SetCaption(QStringLiteral("Portable"));
    // A box changed re-applies every line's mark-ups.
    for (CheckBox *box : {chkHoliday.get(), chkStat.get(), chkERPatient.get(), chkPortable.get()})
        box->Click = [this] { ReapplyMarkUps(); };

    // Commands.
    lblOpenAddInfo->SetCaption(QStringLiteral("Additional Diagnosis"));
    ScheduleExam->SetCaption(QStringLiteral("Schedule Exam"));
    ScheduleExam->SetVisible(false);
    cmdSendPayment->SetCaption(QStringLiteral("Send for Payment"));
    cmdSave->SetCaption(QStringLiteral("&Save"));
    // The doubled ampersand shows as a single one, while a single ampersand, as in "&Save", marks
    // the next letter as the access key.
    cmdPrint->SetCaption(QStringLiteral("Save&&Print"));
    cmdClose->SetCaption(QStringLiteral("E&xit"));
    // The cancel button answers Escape, which is why the grid's editors have to keep that key for
    // themselves.
    cmdClose->SetCancel(true);
    cmdClose->Click = [this] { cmdClose_Click(); };
    // The three commands share one path and differ only in the kind they pass, so checks and
    // button locking stay alike.
    cmdSave->Click = [this] { RunSaveCommand(charges::CommandKind::Save); };
    cmdPrint->Click = [this] { RunSaveCommand(charges::CommandKind::SaveAndPrint); };
    cmdSendPayment->Click = [this] { RunSaveCommand(charges::CommandKind::SendForPayment); };
    cmdEmailDetails->Click = [this] { cmdEmailDetails_Click(); };
    Label12->Click = [this] { Label12_Click(); };
    ScheduleExam->Click = [this] { ScheduleExam_Click(); };
    // The panel lies over other controls of the window, so it is raised above them as well as
    // shown.
    lblOpenAddInfo->Click = [this] {
        frmAddInfo->SetVisible(true);
        frmAddInfo->raise();
    };

    // E-mail addresses, over the exam grid's cells: clear of its scroll bars
    // and of the file-number frame under it.
    fraEmail->SetVisible(false);
    fraEmail->Move(180, 6255, 11000, 1560);
    const char *const email[] = {"E-mail :", "Alternate E-mail1 :", "Alternate E-mail2 :"};
    // Rows are 390 apart: the boxes start at 270, 660 and 1050, and the last ends at 1365, inside
    // the frame's 1560. A box is 60 taller than its label and starts 30 higher, which keeps their
    // centres level.
    for (int i = 0; i < 3; ++i) {
        lblEmail(i)->SetCaption(QString::fromLatin1(email[i]));
        lblEmail(i)->SetContainer(fraEmail);
        lblEmail(i)->Move(120, 300 + i * 390, 1600, 255);
        txtEmailAdd(i)->SetContainer(fraEmail);
        txtEmailAdd(i)->Move(1800, 270 + i * 390, 3900, 315);
    }
    // The label array has one member more than the three address rows; this fourth one belongs to
    // the mobile number.
    lblEmail(3)->SetCaption(QStringLiteral("Mobile Number :"));
    // txtEmailChargeSlip stands in fraChargeSlip, which itself stands in fraEmail. Its position
    // therefore counts from the inner frame, and hiding fraEmail hides both.
    Place({{lblEmail(3), fraEmail, 5900, 300, 1500, 255},
           {txtCPNum, fraEmail, 7450, 270, 2000, 315},
           {fraChargeSlip, fraEmail, 5900, 660, 2300, 780, "Use ChargeSlip"},
           {txtEmailChargeSlip, fraChargeSlip, 100, 300, 2000, 315},
           {cmdOkEmailAdds, fraEmail, 8400, 1050, 1200, 360, "OK"},
           {cmdCancelOK, fraEmail, 9700, 1050, 1200, 360, "Cancel"}});
    // One handler serves the whole array and learns from the index which address box was typed in.
    txtEmailAdd.KeyPress = [this](int index, int &k) { txtEmailAdd_KeyPress(index, k); };
    cmdOkEmailAdds->Click = [this] { cmdOkEmailAdds_Click(); };
    cmdCancelOK->Click = [this] { cmdCancelOK_Click(); };
    txtEmailChargeSlip->Validate = [this](bool &) { txtEmailChargeSlip_Validate(); };

    // Additional information.
    frmAddInfo->SetVisible(false);
    frmAddInfo->Move(630, 1890, 10500, 4200);
    Place({{lblAddInfoHeading, frmAddInfo, 120, 240, 4000, 255, "Patient Diagnosis"},
           {lblCloseAddInfo, frmAddInfo, 9700, 240, 600, 255, "Close"}});
    lblCloseAddInfo->Click = [this] { frmAddInfo->SetVisible(false); };
    struct Info {
        TextBox *box;
        const char *caption;
    };
    // The order here decides both the label's index and the row: txtRelevant takes lblAddInfo(0)
    // and the top row. An added entry needs the loop's bound raised and one more label.
    const Info info[] = {
        {txtRelevant, "Relevant Durovidl Data, Laboratory or Surgery of the Patient : "},
        {txtPrecaution, "Precaution to the Patient During the CT Scan Examination : "},
        {txtParticular,
         "Particular Durovidl attention Requested for the Radiologys during CT Scan Interpretation : "},
        {txtOximeter, "Need Pulse Oximeter?"},
        {txtEKG, "Need EKG Monitor?"},
        {txtCreatinine, "Creatinine Result"},
        {txtMedia, "Contrast Media Used"}};
    // The last row, i = 6, puts its box at 570 + 6 * 480 = 3450, ending at 3765 within the panel's
    // 4200.
    for (int i = 0; i < 7; ++i) {
        lblAddInfo(i)->SetCaption(QString::fromLatin1(info[i].caption));
        lblAddInfo(i)->SetContainer(frmAddInfo);
        lblAddInfo(i)->Move(120, 600 + i * 480, 6600, 255);
        info[i].box->SetContainer(frmAddInfo);
        info[i].box->Move(6800, 570 + i * 480, 3500, 315);
    }

    // Supplies.
    fraSupplies->SetCaption(QStringLiteral("Supplies"));
    fraSupplies->SetVisible(false);
    // Only the top differs from window to window; the size is shared, so the grid inside can be
    // placed with fixed numbers.
    fraSupplies->Move(60, Traits().suppliesTop, 11500, 3000);
    Place({{grdSupplies, fraSupplies, 120, 260, 11260, 2600}});
    cmdSupplies->SetCaption(QStringLiteral("Supplies"));
    cmdSupplies->Click = [this] { cmdSupplies_Click(); };
}

// Copies the controls into plain values, so that the save works on one fixed state of the window.
// It checks nothing and confirms no open cell; a caller must do that first, as RunSaveCommand
// does.
charges::RequestSnapshot frmRequestWindow::Snapshot()
{
    charges::RequestSnapshot s;
    s.kind = Traits().kind;
    s.caption = Caption();
    s.nursingRequest = Opening.NursingRequest;
    s.schedRequest = Opening.SchedRequest;
    s.stayNumber = StayBox().Text();
    s.hospNo = txtHospNo->Text();
    s.roomNo = txtRoomNo->Text();
    s.sname = txtSname->Text();
    s.fname = txtFname->Text();
    s.mname = txtMname->Text();
    s.age = txtAge->Text();
    s.doctorId = txtDoctorID->Text();
    s.doctor = txtDoctor->Text();
    s.radTechId = txtRadTechID->Text();
    s.reason = txtReason->Text();
    s.briefHistory = HistoryBox().Text();
    s.pReason = txtPReason->Text();
    s.fileNumber = txtFileNumber->Text();
    // The null test comes first, so a true result also proves that fileNumbers_ is set; the next
    // line relies on that.
    s.fileNumberIsNew = fileNumbers_ && fileNumbers_->NumberIsNew();
    if (s.fileNumberIsNew) s.fileNumberSection = fileNumbers_->DrawnSection();
    s.requestingNurse = Opening.RequestingNurse;
    s.media = txtMedia->Text();
    s.creatinine = txtCreatinine->Text();
    s.ekg = txtEKG->Text();
    s.oximeter = txtOximeter->Text();
    s.particular = txtParticular->Text();
    s.relevant = txtRelevant->Text();
    s.precaution = txtPrecaution->Text();
    s.transplantIndex = cmboTransplan->ListIndex();
    s.portable = chkPortable->Value();
    s.stat = chkStat->Value();
    // UBound is the last valid index, hence the <=. Empty boxes are added too, so a position in
    // emails matches the index of its box.
    for (int i = 0; i <= txtEmailAdd.UBound(); ++i)
        s.emails << txtEmailAdd(i)->Text();
    // Without a session the lines and supplies keep their defaults.
    if (session_) {
        s.lines = charges::SnapshotLines(session_->Grid(), session_->Cols());
        // SnapshotLines sees only the grid. The confirmed code and department and the receipt item
        // are kept by the session, and line.row is the key that joins the two.
        for (charges::SaveLine &line : s.lines) {
            line.confirmedCode = session_->Line(line.row).confirmedCode;
            line.confirmedDepartment = session_->Line(line.row).confirmedDepartment;
            line.receiptItem = session_->Line(line.row).receiptItem;
        }
        s.supplies = session_->Supplies().ForSaving();
    }
    // Called last, so it finds the shared fields already filled and can add to them or replace
    // them.
    FillSnapshot(s);
    return s;
}

// The order is fixed: settle the open cell, refresh the reason, take the snapshot, lock the
// buttons, call the service, then act on its outcome. A snapshot taken earlier would miss what the
// first steps change.
void frmRequestWindow::RunSaveCommand(charges::CommandKind command)
{
    // What the clerk typed and left counts, and every line is saved at its
    // price times its quantity with the mark-ups that apply.
    GridEvent(&EntryEngine::ConfirmOnLeave);
    // Runs after the confirmation, so that a quantity just typed is part of the recomputed
    // amounts.
    GridEvent(&EntryEngine::RecomputeLines);
    if (command != charges::CommandKind::SendForPayment) {
        // The reason is checked as the patient's record gives it now.
        charges::RequestSnapshot asked;
        // Only the kind and the stay number are filled for this question. The full snapshot has to
        // wait, because GetDiagnosis may still change what it reads.
        asked.kind = Traits().kind;
        asked.stayNumber = StayBox().Text();
        if (charges::ChecksReason(asked)) GetDiagnosis();
    }
    const charges::RequestSnapshot snapshot = Snapshot();
    // No second click while the save runs, nor after it when the server
    // could not say whether it kept it: a second save would charge twice.
    const std::pair<platform::CommandButton *, bool> commands[] = {
        {cmdSave.get(), cmdSave->Enabled()},
        {cmdPrint.get(), cmdPrint->Enabled()},
        {cmdSendPayment.get(), cmdSendPayment->Enabled()}};
    // The array has recorded each button's state before this. A button that was already disabled,
    // such as Send for Payment, is therefore not enabled by the restore below.
    for (const auto &[button, enabled] : commands)
        button->SetEnabled(false);
    // Both services get the same snapshot; the save also needs the command, to tell Save from Save
    // and Print.
    const charges::CommandOutcome outcome = command == charges::CommandKind::SendForPayment
                                                ? Services().sendForPayment(snapshot)
                                                : Services().save(snapshot, command);
    // A window about to close keeps its buttons disabled too, so no command can start while it
    // goes.
    if (!outcome.endUnknown && !outcome.closeWindow)
        for (const auto &[button, enabled] : commands)
            button->SetEnabled(enabled);
    if (outcome.refusal) ApplyRefusal(*outcome.refusal);
    // Unload comes last, after everything that still uses the window's controls.
    if (outcome.closeWindow) Unload();
}

// What a refused save asks of the window, its message already shown: the
// number proposed in place of a file number taken meanwhile, the disabled
// grid, the e-mail frame, the entry box on the cell to correct, the focus.
void frmRequestWindow::ApplyRefusal(const charges::Refusal &refusal)
{
    if (refusal.fileNumber && fileNumbers_) fileNumbers_->Propose(*refusal.fileNumber);
    if (refusal.disableGrid) grdTable->SetEnabled(false);
    if (refusal.showEmailPanel) {
        // With the frame already open only the focus moves; otherwise it is opened the same way as
        // by the clerk's own click.
        if (fraEmail->Visible())
            txtEmailAdd(0)->SetFocus();
        else
            cmdEmailDetails_Click();
    }
    // Row 0 is the heading, so with 5 rows only 1 to 4 qualify. A position outside the grid means
    // no cell to correct, and the current cell stays.
    if (refusal.row >= 1 && refusal.row < grdTable->Rows() && refusal.col >= 0 &&
        refusal.col < grdTable->Cols()) {
        grdTable->SetRow(refusal.row);
        grdTable->SetCol(refusal.col);
        // Called once row and column are both set, so the engine works on the final cell.
        GridEvent(&EntryEngine::EnterCell);
    }
    // The refusal names its control as text; a name not listed here leaves the focus alone.
    const std::pair<const char *, platform::TextBox *> boxes[] = {{"txtReason", txtReason.get()},
                                                                  {"txtDoctor", txtDoctor.get()},
                                                                  {"txtDoctorID", txtDoctorID.get()},
                                                                  {"txtFileNumber", txtFileNumber.get()}};
    for (const auto &[name, box] : boxes) {
        if (refusal.focus != QLatin1String(name)) continue;
        // This box can be hidden, and the visibility test on the next line would then skip it.
        if (box == txtFileNumber.get()) box->SetVisible(true);
        if (box->isVisible() && box->Enabled()) box->SetFocus();
    }
}

} // namespace requests
