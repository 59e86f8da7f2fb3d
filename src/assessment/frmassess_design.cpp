// The assessment window as designed: title band, patient type, patient's
// name, reasons, examinations with the mark-up boxes, file number and
// total, the rad-tech frame, the e-mail frame and the command row; and the
// handlers of its controls.
#include "assessment/frmassess.h"

#include "requests/entry_engine.h"

#include "common/color_scheme.h"
#include "lookups/lookup_pattern.h"
#include "platform/forms/keys.h"
#include "platform/forms/layout.h"

#include <QStyle>

using namespace platform;

namespace {

// The file-number frame's view of the assessment window: the cash prefix,
// the patient's boxes.
class AssessFileNumbers final : public charges::FileNumberHost {
public:
    explicit AssessFileNumbers(frmAssess &w) : w_(w) {}
    QString FileNumberText() const override { return w_.txtFileNumber->Text(); }
    void SetFileNumberText(const QString &text) override { w_.txtFileNumber->SetText(text); }
    void SetNewNumberEnabled(bool enabled) override { w_.CmdNewFileNo->SetEnabled(enabled); }
    void SetStoreNumberEnabled(bool enabled) override { w_.cmdSaveFileNum->SetEnabled(enabled); }
    void FocusFileNumber() override
    {
        w_.txtFileNumber->SetVisible(true);
        // isVisible() is also false when a parent is hidden, so where Form_Load has hidden the
        // file-number frame, the line above does not lead to a focus on an unseen box.
        if (w_.txtFileNumber->isVisible() && w_.txtFileNumber->Enabled()) w_.txtFileNumber->SetFocus();
    }
    // For a walk-in typed by hand this is the fixed text "ASSESS" set by optWalkin_Click, not an
    // admission number.
    QString StayNumber() const override { return w_.txtIDNum->Text(); }
    QString HospNo() const override { return w_.txtHospNum->Text(); }
    charges::PatientNames Names() const override
    {
        return {w_.txtSname->Text(), w_.txtFname->Text(), w_.txtMname->Text()};
    }
    // Tells the shared file-number code that this window numbers cash patients. The answer does
    // not depend on the patient type chosen.
    bool CashFileNumbers() const override { return true; }
    QString MessageTitle() const override { return lookups::AppTitle; }

private:
    // The window owns this object through fileNumberHost_, so the reference holds for as long as
    // the object exists.
    frmAssess &w_;
};

} // namespace

// The order matters: controls are placed and given their first values, then the file-number
// objects are made, and the handlers are attached last. Values set here therefore do not run the
// window's own handlers.
void frmAssess::Design()
{
    // The title bar names the window as its title band does.
    FixedDialog(*this, QStringLiteral("Assessment Entry"), 10300, 10200);
    // Form_KeyPress depends on this: without key preview the window would not see the keys typed
    // in its boxes, and apostrophes would stay.
    SetKeyPreview(true);
    common::DesignTitleBand(*this, *Shape2, *Label6, QStringLiteral("Assessment Entry"), 600, {14});
    // Each row gives the control, its container, left, top, width, height and caption, measured
    // inside the container; nullptr means the window itself. The entry box, type combo and film
    // button stand at 0, 0 because the Place functions of the entry host move them to a cell when
    // needed. txtRadTech and txtRadTechID share one place, the second being hidden below.
    Place({{Label12, nullptr, 8600, 180, 1500, 255, "View/Print SOP"},
           {lblnote(0), nullptr, 3600, 90, 4800, 225, "Press <F1> for list of confined patients."},
           {lblnote(1), nullptr, 3600, 330, 4800, 225, "Press <F2> for list of charge patients."},

           // Patient type.
           {Frame2, nullptr, 120, 700, 10060, 600, "Patient Type"},
           {optWalkin, Frame2, 240, 240, 2400, 285, "WALK-IN"},
           {optReg, Frame2, 3000, 240, 2800, 285, "&Out Patients"},
           {optConfined, Frame2, 6200, 240, 2800, 285, "In Patients"},

           // Patient's name.
           {Frame1, nullptr, 120, 1360, 10060, 1080, "Patient's Name"},
           {lblLabel(0), Frame1, 120, 300, 1500, 255, "LastName/HospNo:"},
           {txtSname, Frame1, 1650, 270, 2200, 315},
           {lblFname, Frame1, 3950, 300, 1000, 255, "First Name:"},
           {txtFname, Frame1, 4950, 270, 2000, 315},
           {lblMname, Frame1, 7050, 300, 1100, 255, "Middle Name:"},
           {txtMname, Frame1, 8150, 270, 1750, 315},
           {cmdFind, Frame1, 120, 660, 420, 315},
           {lblLabel(1), Frame1, 650, 690, 700, 255, "AdmNo:"},
           {txtIDNum, Frame1, 1350, 660, 1700, 315},
           {lblLabel(2), Frame1, 3200, 690, 800, 255, "HospNo:"},
           {txtHospNum, Frame1, 4000, 660, 1700, 315},
           {lblLabel(3), Frame1, 5850, 690, 500, 255, "Age:"},
           {txtAge, Frame1, 6350, 660, 900, 315},

           // Reasons.
           {fraDiagnosis, nullptr, 120, 2480, 10060, 1240},
           {Label5, fraDiagnosis, 120, 180, 2500, 255, "Reason for the Imaging:"},
           {txtReason, fraDiagnosis, 2700, 150, 7200, 315},
           {Label9, fraDiagnosis, 120, 540, 2500, 255, "Brief History of the Patient :"},
           {txtSurgical, fraDiagnosis, 2700, 510, 7200, 315},
           {Label11, fraDiagnosis, 120, 900, 2500, 255, "Remarks: "},
           {txtRemarks, fraDiagnosis, 2700, 870, 4065, 315},
           {frRad, fraDiagnosis, 6850, 780, 3100, 420, "RadTech"},
           {txtRadTech, frRad, 60, 120, 2550, 285},
           {txtRadTechID, frRad, 60, 120, 2550, 285},
           {cmdRadCode, frRad, 2640, 120, 400, 285, "..."},

           // Examinations.
           {fraExams, nullptr, 120, 3760, 10060, 5700},
           {Label3, fraExams, 120, 210, 1500, 255, "Requesting Doctor"},
           {txtDoctorID, fraExams, 1650, 180, 1000, 315},
           {txtDoctor, fraExams, 2700, 180, 4200, 315},
           {cmdDoctor, fraExams, 6950, 180, 400, 315, "..."},
           {chkStat, fraExams, 120, 600, 900, 285, "Stat"},
           {chkERPatient, fraExams, 1100, 600, 1300, 285, "ER Patient"},
           {chkHoliday, fraExams, 2500, 600, 1200, 285, "&Holiday"},
           {chkPortable, fraExams, 3800, 600, 1200, 285, "Portable"},
           {fraFileNumber, fraExams, 5200, 520, 4740, 450},
           {lblLabel(5), fraFileNumber, 60, 120, 1100, 255, "File Number :"},
           {txtFileNumber, fraFileNumber, 1200, 90, 1500, 315},
           {cmdFileNum, fraFileNumber, 2720, 90, 400, 315, "..."},
           {cmdSaveFileNum, fraFileNumber, 3140, 90, 700, 315, "Save"},
           {CmdNewFileNo, fraFileNumber, 3860, 90, 800, 315, "*New"},
           {grdTable, fraExams, 120, 1050, 9820, 4100},
           {txtEntry, fraExams, 0, 0, 1000, 285},
           {cmbType, fraExams, 0, 0, 1000, 315},
           {cmdFilm, fraExams, 0, 0, 285, 285},
           {lblLabel(4), fraExams, 6600, 5250, 1400, 255, "Total Amount:"},
           {txtGross, fraExams, 8000, 5220, 1940, 315},

           // E-mail addresses, over the exam grid's cells: clear of its
           // scroll bars.
           {fraEmail, nullptr, 360, 6600, 9000, 1500},
           {Frame3, fraEmail, 6300, 180, 2500, 700},
           {Label1, Frame3, 60, 60, 1500, 255, "Use ChargeSlip"},
           {txtEmailChargeSlip, Frame3, 60, 330, 2300, 315},
           {Label8, fraEmail, 120, 240, 1700, 255, "E-mail :"},
           {Label7, fraEmail, 120, 640, 1700, 255, "Alternate E-mail1 :"},
           {Label4, fraEmail, 120, 1040, 1700, 255, "Alternate E-mail2 :"},
           {cmdOkEmailAdds, fraEmail, 6300, 1000, 1200, 360, "OK"},
           {cmdCancelOK, fraEmail, 7600, 1000, 1200, 360, "Cancel"},

           // Commands.
           {cmdEmailDetails, nullptr, 120, 9600, 1700, 435, "&E-Mail Details"},
           {cmdRequestQuotation, nullptr, 3200, 9600, 2000, 435, "Request for Quotation"},
           {cmdSave, nullptr, 5300, 9600, 1500, 435, "&Save"},
           {cmdPrint, nullptr, 6900, 9600, 1500, 435, "Save/&Print"},
           {cmdClose, nullptr, 8500, 9600, 1500, 435, "E&xit"}});
    // The boxes come 400 apart, at tops 210, 610 and 1010, each 30 above its label at 240, 640 and
    // 1040. A change to the labels' rows has to be made here as well.
    for (int i = 0; i < 3; ++i) {
        txtEmailAdd(i)->SetContainer(fraEmail);
        txtEmailAdd(i)->Move(1900, 210 + i * 400, 4200, 315);
    }

    txtSname->SetBackColor(0x00C0FFFF);
    for (TextBox *box : {txtSname.get(), txtFname.get(), txtMname.get()})
        box->SetMaxLength(30);
    // Locked boxes are filled by code, not by typing. optWalkin_Click unlocks the first name,
    // middle name and age, and leaves the two numbers and the total locked.
    for (TextBox *box :
         {txtFname.get(), txtMname.get(), txtIDNum.get(), txtHospNum.get(), txtAge.get(), txtGross.get()})
        box->SetLocked(true);
    cmdFind->SetToolTipText(QStringLiteral("Find"));
    // The button shows an icon instead of a caption, so the tooltip is what names it.
    cmdFind->SetCaption(QString());
    cmdFind->setIcon(cmdFind->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    // The entry starts with code 0, on which Enter goes straight to the doctor's name where
    // outside doctors are allowed.
    txtDoctorID->SetText(QStringLiteral("0"));
    cmdEmailDetails->SetToolTipText(QStringLiteral("E-Mail Address(es) details"));
    cmdSave->SetToolTipText(QStringLiteral("Results Validation (Shift+Ctrl+F1)"));
    txtEmailChargeSlip->SetToolTipText(
        QStringLiteral("This will check if chargeslip exists on request file"));
    // The two key hints appear only while the surname box has the focus; its focus handlers switch
    // them.
    for (int i = 0; i < 2; ++i)
        lblnote(i)->SetVisible(false);
    // The window opens without a patient, so the exam frame starts disabled in the same way
    // txtSname_Change leaves it.
    fraExams->SetEnabled(false);
    fraEmail->SetVisible(false);
    txtRadTechID->SetVisible(false);
    // Set before the box has its Change handler, so this text is not taken for something typed
    // into a cell.
    txtEntry->SetText(QStringLiteral("Entry"));
    txtEntry->SetVisible(false);
    // The box handles Escape itself, to leave the cell and return to the grid, so the key has to
    // reach it.
    txtEntry->KeepsEscape = true;
    cmbType->SetStyle(2);
    cmbType->AddItem(QStringLiteral("Stat"));
    cmbType->AddItem(QStringLiteral("Routine"));
    cmbType->SetVisible(false);
    cmdFilm->SetVisible(false);
    cmdFilm->SetCaption(QStringLiteral("..."));
    // Exit must not answer to Escape, because the key already has meanings here: it leaves a cell
    // in the entry box and unloads the window from the surname box.
    cmdClose->SetCancel(false);

    // The rad-tech pick list.
    pctDoctors->SetVisible(false);
    // The list lies over the exam frame and belongs to the window, so cmdRadCode_Click raises it
    // when showing it.
    pctDoctors->Move(4600, 3600, 5265, 4000);
    Place({{lblDoctors, pctDoctors, 60, 60, 4500, 255, "RadTech"},
           {Image7, pctDoctors, 4900, 40, 300, 300},
           {grdDoctors, pctDoctors, 60, 360, 5140, 3570}});

    // Out-patients when the window opens (before the options' handlers).
    optReg->SetValue(true);

    // The host comes first because the frame is built on a reference to it. Both must exist before
    // the handlers are attached, as those use fileNumbers_ without testing it.
    fileNumberHost_ = std::make_unique<AssessFileNumbers>(*this);
    fileNumbers_ = std::make_unique<charges::FileNumberFrame>(*fileNumberHost_);
    designEvents();
}

void frmAssess::designEvents()
{
    optWalkin->Click = [this] { optWalkin_Click(); };
    // Out-patient and confined need no separate handlers: ChosenPatientType reads the options
    // again whenever the type matters.
    optReg->Click = [this] { optOther_Click(); };
    optConfined->Click = [this] { optOther_Click(); };
    optWalkin->DblClick = [this] {
        option_DblClick(*optWalkin, QStringLiteral("OPDCASHOPTION"), QStringLiteral("OPD CASH"));
    };
    optReg->DblClick = [this] {
        // Key and fallback must match those read in Form_Load, or the caption would change between
        // this double-click and the next opening. The same holds for the confined option below.
        option_DblClick(*optReg, QStringLiteral("OPD"), QStringLiteral("OUTPATIENT"));
    };
    optConfined->DblClick = [this] {
        option_DblClick(*optConfined, QStringLiteral("IPD"), QStringLiteral("INPATIENT"));
    };

    txtSname->Change = [this] { txtSname_Change(); };
    txtSname->KeyPress = [this](int &k) { txtSname_KeyPress(k); };
    txtSname->KeyDown = [this](int &code, int) {
        // This goes through Form_Unload, so a surname not yet saved still brings up the question
        // before the window closes.
        if (code == vbKeyEscape) Unload();
    };
    // Without this the Escape handler above might not get the key, as the box would not keep it
    // for itself.
    txtSname->KeepsEscape = true;
    txtSname->GotFocus = [this] {
        for (int i = 0; i < 2; ++i)
            lblnote(i)->SetVisible(true);
    };
    txtSname->LostFocus = [this] {
        for (int i = 0; i < 2; ++i)
            lblnote(i)->SetVisible(false);
    };
    cmdFind->Click = [this] { cmdFind_Click(); };
    txtFname->KeyPress = [this](int &k) {
        // Return has no upper case, so the comparison on the next line still sees it.
        k = QChar(k).toUpper().unicode();
        if (k == vbKeyReturn && txtMname->Visible()) txtMname->SetFocus();
    };
    txtMname->KeyPress = [this](int &k) {
        k = QChar(k).toUpper().unicode();
        if (k != vbKeyReturn) return;
        // For a walk-in no look-up opens the exam frame, so Enter in the last name box does it.
        // The frame must be enabled before the grid inside it is given the focus.
        fraExams->SetEnabled(true);
        if (grdTable->Visible()) grdTable->SetFocus();
    };

    txtReason->KeyPress = [this](int &k) {
        // Enter walks through the reasons in order: reason, history, remarks. Leaving either of
        // the first two also runs the reason check through LostFocus.
        if (k == vbKeyReturn && txtSurgical->Visible()) txtSurgical->SetFocus();
    };
    txtSurgical->KeyPress = [this](int &k) {
        if (k == vbKeyReturn) txtRemarks->SetFocus();
    };
    // The argument exempts walk-ins here but not on leaving the history box, so a walk-in's clerk
    // can pass the reason once without a message.
    txtReason->LostFocus = [this] { reasonCheck(true); };
    txtSurgical->LostFocus = [this] { reasonCheck(false); };

    cmdDoctor->Click = [this] { cmdDoctor_Click(); };
    txtDoctorID->KeyPress = [this](int &k) { txtDoctorID_KeyPress(k); };
    txtDoctor->KeyPress = [this](int &k) {
        k = QChar(k).toUpper().unicode();
        // isEnabled() is false while the surrounding exam frame is disabled, so Enter does not
        // send the focus to the grid before a patient is settled.
        if (k == vbKeyReturn && grdTable->Visible() && grdTable->isEnabled()) grdTable->SetFocus();
    };

    cmdRadCode->Click = [this] { cmdRadCode_Click(); };
    grdDoctors->DblClick = [this] { grdDoctors_DblClick(); };
    grdDoctors->Click = [this] {
        // In a short list one click picks. The count includes the heading row: with 7 rows a click
        // is enough, with 8 a double-click is needed, which leaves room to click around in a
        // longer list.
        if (grdDoctors->Rows() < 8) grdDoctors_DblClick();
    };
    Image7->Click = [this] { pctDoctors->SetVisible(false); };

    cmdEmailDetails->Click = [this] { cmdEmailDetails_Click(); };
    cmdOkEmailAdds->Click = [this] { cmdOkEmailAdds_Click(); };
    cmdCancelOK->Click = [this] { cmdCancelOK_Click(); };
    // The cancel argument is ignored: the handler does not hold the clerk in the box that way but
    // sets the focus itself after its message.
    txtEmailChargeSlip->Validate = [this](bool &) { txtEmailChargeSlip_Validate(); };

    // Each handler keeps its own copy of the pointer, and markUpBox_Click compares that address
    // with the window's controls to tell which box was clicked.
    for (CheckBox *box : {chkStat.get(), chkERPatient.get(), chkHoliday.get(), chkPortable.get()})
        box->Click = [this, box] { markUpBox_Click(*box); };

    // A click on the search button leaves the focus in the file-number box, so that box is not
    // validated merely because the search was opened.
    cmdFileNum->setFocusPolicy(Qt::NoFocus);
    cmdFileNum->Click = [this] { fileNumbers_->Search(); };
    CmdNewFileNo->Click = [this] { fileNumbers_->NewNumber(); };
    cmdSaveFileNum->Click = [this] { fileNumbers_->Store(); };
    txtFileNumber->Change = [this] { fileNumbers_->Edited(); };
    txtFileNumber->Validate = [this](bool &) { fileNumbers_->Validate(); };

    Label12->Click = [this] { Label12_Click(); };
    cmdSave->Click = [this] { cmdSave_Click(); };
    cmdPrint->Click = [this] { cmdPrint_Click(); };
    cmdRequestQuotation->Click = [this] { cmdRequestQuotation_Click(); };
    cmdClose->Click = [this] { cmdClose_Click(); };
    wireGrid();
}

void frmAssess::wireGrid()
{
    using requests::EntryEngine;
    cmdFilm->Click = [this] { cmdFilm_Click(); };
    // gridEvent takes a pointer to the engine's method instead of calling it here, so the grid's
    // events all pass through one place.
    grdTable->EnterCell = [this] { gridEvent(&EntryEngine::EnterCell); };
    grdTable->LeaveCell = [this] { gridEvent(&EntryEngine::LeaveCell); };
    grdTable->Click = [this] { gridEvent(&EntryEngine::Click); };
    // The grid's focus has its own handler because it may come from the editing itself, as when an
    // editor is hidden, and not from the clerk.
    grdTable->GotFocus = [this] { grdTable_GotFocus(); };
    txtEntry->Change = [this] {
        gridStep([&] {
            // There is no engine before the grid is first set up, nor after Form_Unload has moved
            // it out, while the box can still raise events.
            if (engine_) engine_->EntryChanged(txtEntry->Text());
        });
    };
    txtEntry->GotFocus = [this] { gridEvent(&EntryEngine::EntryGotFocus); };
    // A cell left by a click is confirmed as Enter confirms it.
    txtEntry->LostFocus = [this] { gridEvent(&EntryEngine::ConfirmOnLeave); };
    txtEntry->KeyPress = [this](int &k) {
        // Escape leaves the cell: the grid keeps the focus without an editor.
        gridStep([&] {
            // Noted beforehand because the engine receives the key by way of k and may change it
            // while handling it.
            const bool escape = k == vbKeyEscape;
            if (engine_) engine_->EntryKeyPress(k);
            // Handling the key may have unloaded the window, so the loaded state is tested before
            // the grid is touched. The focus moves inside the step, which marks it as not the
            // clerk's doing.
            if (escape && IsLoaded() && grdTable->Visible() && grdTable->isEnabled()) grdTable->SetFocus();
        });
    };
    txtEntry->KeyDown = [this](int &code, int) {
        // KeyDown also brings the keys that give no character, such as the arrows, which KeyPress
        // does not report.
        gridStep([&] {
            if (engine_) engine_->EntryKeyDown(code);
        });
    };
}
