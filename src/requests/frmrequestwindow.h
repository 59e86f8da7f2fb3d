#pragma once
// The one window class both request windows are built on: every control the
// in-patient and out-patient windows share (patient boxes, requesting doctor,
// reasons, the exam grid and its editors, the technologist pick list, the
// e-mail and additional-information panels, the mark-up boxes and the
// command row) and their handlers. frmInPatient and frmOutPatient add their
// own controls and a few steps of their own.
//
// The window is the exam grid engine's host: the grid's and the entry box's
// events go to the engine, which calls back to place the editors.

#include "charges/file_numbers.h"
#include "charges/markup_apply.h"
#include "charges/save_checks.h"
#include "charges/save_snapshot.h"
#include "requests/entry_context.h"
#include "requests/entry_host.h"
#include "requests/request_load.h"
#include "requests/request_session.h"
#include "requests/window_traits.h"

#include "platform/forms/forms.h"

#include <QString>

#include <memory>
#include <optional>

namespace requests {

class EntryEngine;
struct EntryRules;

class frmRequestWindow : public platform::Form, public EntryHost {
public:
    ~frmRequestWindow() override;

    // --- Title band and links --------------------------------------------------
    RAD_CONTROL(Shape, Shape2);
    RAD_CONTROL(Shape, Shape1);
    RAD_CONTROL(Label, Label12); // "View/Print SOP"
    RAD_CONTROL(CommandButton, cmdCDF);

    // --- Patient -----------------------------------------------------------------
    RAD_CONTROL(TextBox, txtSname);
    RAD_CONTROL(TextBox, txtFname);
    RAD_CONTROL(TextBox, txtMname);
    RAD_CONTROL(TextBox, txtHospNo);
    RAD_CONTROL(TextBox, txtRoomNo);
    RAD_CONTROL(TextBox, txtBirth);
    RAD_CONTROL(TextBox, txtAge);
    RAD_CONTROL(TextBox, txtHouse);
    RAD_CONTROL(TextBox, txtBarangay);
    RAD_CONTROL(TextBox, txtTown);
    RAD_CONTROL(TextBox, txtCivil);
    RAD_CONTROL(TextBox, txtGender);
    RAD_CONTROL(TextBox, txtAccountName);
    RAD_CONTROL(TextBox, txtPhilhealth);
    RAD_CONTROL(PictureBox, picOld); // holds the sex and civil-status options
    RAD_CONTROL_ARRAY(OptionButton, optSex);
    RAD_CONTROL_ARRAY(OptionButton, optCivil);
    // Captions of the boxes (the out-patient totals use 0, 2 and 3).
    RAD_CONTROL_ARRAY(Label, lblLabel);

    // --- Requesting doctor -------------------------------------------------------
    RAD_CONTROL(TextBox, txtDoctorID);
    RAD_CONTROL(TextBox, txtDoctor);
    RAD_CONTROL(CommandButton, cmdDoctor);

    // --- Reasons -------------------------------------------------------------------
    RAD_CONTROL(TextBox, txtDiagnosis);
    RAD_CONTROL(TextBox, txtReason);
    RAD_CONTROL(TextBox, txtPReason);
    RAD_CONTROL(ComboBox, cmboTransplan);
    RAD_CONTROL(Label, lblTransplant);

    // --- Examinations ----------------------------------------------------------------
    RAD_CONTROL(Frame, Frame2);
    RAD_CONTROL(FlexGrid, grdTable);
    RAD_CONTROL(TextBox, txtEntry);
    RAD_CONTROL(ComboBox, cmbType);
    RAD_CONTROL(CommandButton, cmdFilm);
    RAD_CONTROL(TextBox, txtFileNumber);
    RAD_CONTROL(CommandButton, cmdFileNum);
    RAD_CONTROL(CommandButton, CmdNewFileNo);
    RAD_CONTROL(CommandButton, cmdSaveFileNum);
    RAD_CONTROL(TextBox, txtRadTech);
    RAD_CONTROL(TextBox, txtRadTechID);
    RAD_CONTROL(CommandButton, cmdRadCode);
    RAD_CONTROL(TextBox, txtTotal);

    // --- Mark-ups ----------------------------------------------------------------------
    RAD_CONTROL(CheckBox, chkHoliday);
    RAD_CONTROL(CheckBox, chkStat);
    RAD_CONTROL(CheckBox, chkERPatient);
    RAD_CONTROL(CheckBox, chkPortable);

    // --- Commands ------------------------------------------------------------------------
    RAD_CONTROL(CommandButton, cmdEmailDetails);
    RAD_CONTROL(Label, lblOpenAddInfo);
    RAD_CONTROL(CommandButton, ScheduleExam);
    RAD_CONTROL(CommandButton, cmdSendPayment);
    RAD_CONTROL(CommandButton, cmdSave);
    RAD_CONTROL(CommandButton, cmdPrint);
    RAD_CONTROL(CommandButton, cmdClose);

    // --- Technologist pick list ------------------------------------------------------------
    RAD_CONTROL(PictureBox, pctDoctors);
    RAD_CONTROL(Label, lblDoctors);
    RAD_CONTROL(FlexGrid, grdDoctors);
    RAD_CONTROL(Image, Image7);

    // --- E-mail addresses ------------------------------------------------------------------
    RAD_CONTROL(Frame, fraEmail);
    RAD_CONTROL_ARRAY(TextBox, txtEmailAdd);
    RAD_CONTROL_ARRAY(Label, lblEmail);
    RAD_CONTROL(TextBox, txtCPNum);
    RAD_CONTROL(Frame, fraChargeSlip);
    RAD_CONTROL(TextBox, txtEmailChargeSlip);
    RAD_CONTROL(CommandButton, cmdOkEmailAdds);
    RAD_CONTROL(CommandButton, cmdCancelOK);

    // --- Additional information ------------------------------------------------------------
    RAD_CONTROL(Frame, frmAddInfo);
    RAD_CONTROL(Label, lblAddInfoHeading);
    RAD_CONTROL(Label, lblCloseAddInfo);
    RAD_CONTROL(TextBox, txtRelevant);
    RAD_CONTROL(TextBox, txtPrecaution);
    RAD_CONTROL(TextBox, txtParticular);
    RAD_CONTROL(TextBox, txtOximeter);
    RAD_CONTROL(TextBox, txtEKG);
    RAD_CONTROL(TextBox, txtCreatinine);
    RAD_CONTROL(TextBox, txtMedia);
    RAD_CONTROL_ARRAY(Label, lblAddInfo);

    // --- Supplies ----------------------------------------------------------------------------
    // The supplies the exams use, as saving posts them (supplies.h); the
    // button shows and hides the panel.
    RAD_CONTROL(Frame, fraSupplies);
    RAD_CONTROL(FlexGrid, grdSupplies);
    RAD_CONTROL(CommandButton, cmdSupplies);

    // --- Properties the openers set before the window loads ----------------------------------
    // They keep their values into the next opening except what the unload
    // clears.
    OpeningState Opening;
    // The patient's number of a ward request, a schedule or a visit.
    virtual void SetIdNum(const QString &idNum);
    // The properties as changed into the opening's session.
    void SyncOpening();

    virtual const RequestWindowTraits &Traits() const = 0;
    // The opening's grid, rules and lines (none before the window loads).
    RequestSession *Session() { return session_.get(); }

    // Public procedures other windows call.
    void GetDiagnosis();
    virtual void ComputeTotal();
    // Prices the code into the current line, then recomputes the line's
    // amount and mark-ups and the totals; false when it is refused.
    bool ValidateExams(const QString &code);
    // The current section's mark-up settings: its switches into the
    // program, the mark-up boxes enabled by their rates.
    virtual void GetMarkUps();
    // Every line's mark-ups again with the boxes as they stand, and the
    // totals.
    virtual void ReapplyMarkUps();
    // Lines first..last only.
    void ReapplyMarkUps(int first, int last);
    // The STAT box (at some sites the holiday box) from the ward's request.
    void ValidateStat();
    // The section's settings, then the Sunday, holiday, regular-hours and
    // STAT checks of loading, and the lines' mark-ups again.
    virtual void EvaluateMarkUps();
    virtual void LoadMarkUpOption();
    // The e-mail panel's button.
    void cmdEmailDetails_Click();
    // Shows the supplies panel when it is hidden, hides it otherwise.
    void cmdSupplies_Click();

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
    QString RoomNumber() const override;
    void ShowChargeCount(const QString &caption) override;
    void ProcessPendingEvents() override;
    void LineRemoved(int row) override;

protected:
    explicit frmRequestWindow(const QString &name);

    // The shared controls: places, captions and handlers. The windows place
    // their own and may move these.
    void Design() override;
    void Form_Unload(int &Cancel) override;
    void Form_KeyPress(int &KeyAscii) override;

    // --- The windows' own steps ---------------------------------------------------------------
    // The box holding the admission or registration number.
    virtual platform::TextBox &StayBox() = 0;
    // The brief-history box.
    virtual platform::TextBox &HistoryBox() = 0;
    // The file-number frame.
    virtual platform::Frame &FileNumberFrame() = 0;
    // The in-patient's Exit leaves without asking while no patient is
    // picked; its Yes writes a remark of its own.
    virtual bool ExitAsks() = 0;
    virtual QString ExitRemarkOnYes() = 0;
    // Enter in the doctor code box moves on to the reason (in-patient) or
    // lets pending events run first (out-patient); a pick opens the grid.
    virtual void BeforeDoctorEnter() {}
    virtual void AfterDoctorEnter() {}
    virtual void AfterDoctorPicked() {}
    virtual void AfterDoctorNameEnter() {}
    // The totals into the window's boxes.
    virtual void ShowTotals(const QString &total, const QString &discount, const QString &net);
    // Whether the section's per-exam scheduling keeps the doctor boxes shut.
    virtual bool SchedPerExamLocksDoctor() const { return false; }
    // The e-mail panel's OK, Cancel and charge-slip check act (out-patient).
    virtual bool EmailPanelActs() const { return false; }
    // The exam grid's columns and layout and its code-entry rules; by
    // default the in-patient's or the out-patient's.
    virtual const common::GridColumns &ExamColumns() const;
    virtual GridLayout ExamLayout() const;
    virtual EntryRules ExamEntryRules() const;

    // --- Shared steps of loading -------------------------------------------------------------
    // The exam grid laid out for the window, the opening's session and the
    // engine.
    void InitExamGrid();
    // The supplies grid laid out and the opening's supplies list emptied
    // into it (after InitExamGrid).
    void InitSuppliesGrid();
    // Runs the request query of a ward request or a schedule into the grid;
    // no row: the message, and false (the load ends there).
    bool LoadRequestRows(RequestSource source, const QString &idNum, const QString &item,
                         const QString &noRowHead, const QString &noRowTail, bool bindLines = true);
    // The supplies of every line (ward request or schedule).
    void LoadSuppliesForAllRows();
    // The mode's requested exams, then what follows them in both windows
    // (per-exam scheduling, the lines' supplies); false when the request
    // gave no row, which ends the loading.
    bool LoadRequestedExams();
    // "Schedule Exam" is offered while the current section books its exams
    // one by one: at loading, and again when a line's department or a
    // section button switches the section.
    void ShowSectionCommands();
    virtual bool NursingRequestStep() = 0;
    virtual bool ScheduledRequestStep() = 0;
    // The file-number frame goes without numbered setting 3.
    void ApplyFileNumberSetting();
    void WriteRemark(const QString &remark);
    void EnableMarkUpBoxes(const charges::BoxEnabling &boxes);
    void ApplyMarkUpTicks(const charges::Evaluation &ticks);
    // The grid, its editors and the engine.
    EntryEngine *Engine() { return engine_.get(); }
    // One of the grid's events, to the engine.
    void GridEvent(void (EntryEngine::*event)());
    // After Escape in an editor the grid keeps the focus, so that the next
    // key is not taken by a button.
    void focusGridAfterEscape();
    // Prices the code into the current line, nothing more (the grid's
    // engine recomputes the line itself).
    virtual bool priceExam(const QString &code);
    // The request as saving takes it; the windows add their own boxes.
    charges::RequestSnapshot Snapshot();
    virtual void FillSnapshot(charges::RequestSnapshot &) {}
    // Save, Save&Print and Send for Payment.
    void RunSaveCommand(charges::CommandKind command);
    void ApplyRefusal(const charges::Refusal &refusal);

    // --- Handlers -----------------------------------------------------------------------------
    void cmdClose_Click();
    void txtDoctorID_KeyPress(int &KeyAscii);
    void txtDoctor_KeyPress(int &KeyAscii);
    void cmdDoctor_Click();
    void cmdRadCode_Click();
    void Init_DoctorsGrid();
    void grdDoctors_Click();
    void grdDoctors_DblClick();
    void txtEmailAdd_KeyPress(int Index, int &KeyAscii);
    void cmdOkEmailAdds_Click();
    void cmdCancelOK_Click();
    void txtEmailChargeSlip_Validate();
    void Label12_Click();
    void ScheduleExam_Click();

    std::unique_ptr<common::GridCells> cells_;
    std::unique_ptr<common::GridCells> supplyCells_;
    std::unique_ptr<RequestSession> session_;
    std::unique_ptr<EntryRules> rules_;
    RequestPorts ports_;
    std::unique_ptr<EntryEngine> engine_;
    // The file-number frame's procedures over this window's boxes.
    std::unique_ptr<charges::FileNumberHost> fileNumberHost_;
    std::unique_ptr<charges::FileNumberFrame> fileNumbers_;
    // What the last request load read of its first row.
    LoadedRequest lastLoaded_;
    // The last history row's texts (out-patient).
    QString historyChief_, historyReason_, historySurgical_;
};

} // namespace requests
