#pragma once
// "Assessment Entry": the cash assessment of a paying patient (walk-in,
// registered out-patient or confined). The clerk chooses the patient type,
// finds the patient, names the requesting doctor, and enters department,
// exam, supply, doctor and reader codes in the exam grid, each priced on
// Enter; the mark-up boxes re-price the lines. Opened modal by the main
// window's "CASH Px Trans (F6)"; a walk-in patient registered from its
// patient list comes back through HospitalNumber and SearchNow.
//
// The window hosts the request windows' grid engine: the grid's and the
// entry box's events go to requests::EntryEngine with the assessment's own
// layout, column rules and entry rules. Entry() gives what it holds for a
// save.

#include "assessment/assessment_entry.h"
#include "charges/assess_markups.h"
#include "charges/file_numbers.h"
#include "requests/entry_context.h"
#include "requests/entry_host.h"

#include "platform/forms/forms.h"

#include <QString>

#include <memory>

namespace requests {
class EntryEngine;
class RequestSession;
struct EntryRules;
} // namespace requests

class frmAssess : public platform::Form, public requests::EntryHost {
    RAD_FORM(frmAssess)
public:
    ~frmAssess() override;

    // --- Title band ----------------------------------------------------------------
    RAD_CONTROL(Shape, Shape2);
    RAD_CONTROL(Label, Label6);  // "Assessment Entry"
    RAD_CONTROL(Label, Label12); // "View/Print SOP"
    RAD_CONTROL_ARRAY(Label, lblnote);

    // --- Patient type -----------------------------------------------------------------
    RAD_CONTROL(Frame, Frame2);
    RAD_CONTROL(OptionButton, optWalkin);
    RAD_CONTROL(OptionButton, optReg);
    RAD_CONTROL(OptionButton, optConfined);

    // --- Patient's name -----------------------------------------------------------------
    RAD_CONTROL(Frame, Frame1);
    RAD_CONTROL_ARRAY(Label, lblLabel);
    RAD_CONTROL(TextBox, txtSname);
    RAD_CONTROL(Label, lblFname);
    RAD_CONTROL(TextBox, txtFname);
    RAD_CONTROL(Label, lblMname);
    RAD_CONTROL(TextBox, txtMname);
    RAD_CONTROL(CommandButton, cmdFind);
    RAD_CONTROL(TextBox, txtIDNum);
    RAD_CONTROL(TextBox, txtHospNum);
    RAD_CONTROL(TextBox, txtAge);

    // --- Reasons ---------------------------------------------------------------------------
    RAD_CONTROL(Frame, fraDiagnosis);
    RAD_CONTROL(Label, Label5);
    RAD_CONTROL(TextBox, txtReason);
    RAD_CONTROL(Label, Label9);
    RAD_CONTROL(TextBox, txtSurgical);
    RAD_CONTROL(Label, Label11);
    RAD_CONTROL(TextBox, txtRemarks);

    // --- Examinations ----------------------------------------------------------------------
    RAD_CONTROL(Frame, fraExams);
    RAD_CONTROL(Label, Label3);
    RAD_CONTROL(TextBox, txtDoctorID);
    RAD_CONTROL(TextBox, txtDoctor);
    RAD_CONTROL(CommandButton, cmdDoctor);
    RAD_CONTROL(CheckBox, chkStat);
    RAD_CONTROL(CheckBox, chkERPatient);
    RAD_CONTROL(CheckBox, chkHoliday);
    RAD_CONTROL(CheckBox, chkPortable);
    RAD_CONTROL(Frame, fraFileNumber);
    RAD_CONTROL(TextBox, txtFileNumber);
    RAD_CONTROL(CommandButton, cmdFileNum);
    RAD_CONTROL(CommandButton, cmdSaveFileNum);
    RAD_CONTROL(CommandButton, CmdNewFileNo);
    RAD_CONTROL(FlexGrid, grdTable);
    RAD_CONTROL(TextBox, txtEntry);
    RAD_CONTROL(ComboBox, cmbType);
    RAD_CONTROL(CommandButton, cmdFilm);
    RAD_CONTROL(TextBox, txtGross);

    // --- Rad-tech -------------------------------------------------------------------------------
    RAD_CONTROL(Frame, frRad);
    RAD_CONTROL(TextBox, txtRadTechID);
    RAD_CONTROL(TextBox, txtRadTech);
    RAD_CONTROL(CommandButton, cmdRadCode);
    RAD_CONTROL(PictureBox, pctDoctors);
    RAD_CONTROL(Label, lblDoctors);
    RAD_CONTROL(FlexGrid, grdDoctors);
    RAD_CONTROL(Image, Image7);

    // --- E-mail addresses ---------------------------------------------------------------------
    RAD_CONTROL(Frame, fraEmail);
    RAD_CONTROL(Frame, Frame3);
    RAD_CONTROL(Label, Label1);
    RAD_CONTROL(TextBox, txtEmailChargeSlip);
    RAD_CONTROL(Label, Label8);
    RAD_CONTROL(Label, Label7);
    RAD_CONTROL(Label, Label4);
    RAD_CONTROL_ARRAY(TextBox, txtEmailAdd);
    RAD_CONTROL(CommandButton, cmdOkEmailAdds);
    RAD_CONTROL(CommandButton, cmdCancelOK);

    // --- Commands ---------------------------------------------------------------------------------
    RAD_CONTROL(CommandButton, cmdEmailDetails);
    RAD_CONTROL(CommandButton, cmdRequestQuotation);
    RAD_CONTROL(CommandButton, cmdSave);
    RAD_CONTROL(CommandButton, cmdPrint);
    RAD_CONTROL(CommandButton, cmdClose);

    // --- Properties (kept across openings) ----------------------------------------------------
    // When set, every activation runs the patient look-up, once: the
    // look-up clears it (the walk-in registration sets it).
    bool SearchNow = false;
    QString HospitalNumber;
    QString OrNumber;
    bool Paid = false;
    QString ItemID;
    // The patient's rate class: the total's, and the patient look-up's.
    QString PatientRoomClass;

    // --- What the window holds ---------------------------------------------------------------
    // The header and every grid line as they stand, for a save.
    assessment::AssessmentEntry Entry();
    // What a save works from: the cell under the entry box confirmed as
    // Enter would, then every line, doctor lines included, recomputed from
    // its price and quantity with the mark-ups, and the total.
    void ConfirmGrid();
    assessment::PatientType ChosenPatientType();
    // The opening's grid (none before the window loads).
    requests::RequestSession *Session() { return session_.get(); }
    // Set by a successful Save: the unload then asks nothing.
    bool Saved = false;

    // --- Procedures -----------------------------------------------------------------------------
    void cmdFind_Click();
    void ClearAssessment();
    void InitExamGrid();
    void ComputeTotal();
    void InitMarkUps();
    // False when the section has no set-up row: the window then closes.
    bool GetMarkUps();
    void EvaluateMarkUps();
    void LoadMarkUpOption();
    // The exam's price into the current line; false when refused.
    bool ValidateExams(const QString &code);
    void LoadDefaultFilm();
    double GetReaderFee(const QString &section, const QString &examCode);
    // The three commands: the saving work fills them in.
    void cmdSave_Click();
    void cmdPrint_Click();
    void cmdRequestQuotation_Click();

    // --- EntryHost ------------------------------------------------------------------------------
    void PlaceEntryBox(int row, int col, const QString &text) override;
    void PlaceTypeCombo(int row, int col, const QString &type) override;
    void PlaceFilmButton(int row, int col) override;
    void HideEditors() override;
    QString EntryText() const override;
    void SetEntryText(const QString &text) override;
    void SetColumnWidth(int col, double twips) override;
    void SetSaveCommandsEnabled(bool enabled) override;
    bool GridEnabled() const override;
    QString StayNumber() const override;
    QString RoomNumber() const override { return {}; }
    void ShowChargeCount(const QString &) override {}
    void ProcessPendingEvents() override;
    void LineRemoved(int) override {}

protected:
    void Design() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int &Cancel) override;
    void Form_KeyPress(int &KeyAscii) override;

private:
    void designEvents();
    void wireGrid();
    void writeRemark(const QString &remark);
    void optWalkin_Click();
    void optOther_Click();
    void option_DblClick(platform::OptionButton &option, const QString &key, const QString &fallback);
    void txtSname_Change();
    void txtSname_KeyPress(int &KeyAscii);
    void fillPatient(bool fromPickList);
    void cmdDoctor_Click();
    void txtDoctorID_KeyPress(int &KeyAscii);
    void cmdRadCode_Click();
    void grdDoctors_DblClick();
    void cmdEmailDetails_Click();
    void cmdOkEmailAdds_Click();
    void cmdCancelOK_Click();
    void txtEmailChargeSlip_Validate();
    void cmdFilm_Click();
    void Label12_Click();
    void reasonCheck(bool exemptWalkIn);
    void markUpBox_Click(platform::CheckBox &box);
    void gridEvent(void (requests::EntryEngine::*event)());
    // Runs an event of the grid's editing; the focus the grid gets meanwhile
    // (an editor hidden, pending events let run) is not the clerk's doing.
    void gridStep(const std::function<void()> &step);
    void grdTable_GotFocus();
    void cmdClose_Click();

    // Shared pointers: the window's header need not know these types whole,
    // and the unload keeps them until its event is over.
    std::shared_ptr<common::GridCells> cells_;
    std::shared_ptr<requests::RequestSession> session_;
    std::shared_ptr<requests::EntryRules> rules_;
    requests::RequestPorts ports_;
    std::shared_ptr<requests::EntryEngine> engine_;
    charges::AssessMarkUpState markUps_;
    // The window closes for want of the section's set-up.
    bool closing_ = false;
    std::unique_ptr<charges::FileNumberHost> fileNumberHost_;
    std::unique_ptr<charges::FileNumberFrame> fileNumbers_;
    // A look-up is running: the activations it causes run none of their own.
    bool searching_ = false;
    // Events of the grid's editing under way.
    int gridSteps_ = 0;
    // The reason check's message is up: the focus moves it causes check
    // nothing.
    bool checkingReason_ = false;
};
