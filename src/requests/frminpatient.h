#pragma once
// The in-patient request window: a clerk enters the exams requested for an
// admitted patient. Opened plain from the main window (the clerk picks the
// patient by surname), for a ward's request, or for a schedule; the openers
// set the properties first (see openers.h).

#include "requests/frmrequestwindow.h"

class frmInPatient : public requests::frmRequestWindow {
    RAD_FORM_DERIVED(frmInPatient, requests::frmRequestWindow)
public:
    RAD_CONTROL(Label, Label6);
    RAD_CONTROL(Frame, Frame1); // "Patient's Name"
    RAD_CONTROL(Frame, Frame3); // "Hospital Information"
    RAD_CONTROL(TextBox, txtAdmNo);
    RAD_CONTROL(TextBox, txtAdmDate);
    RAD_CONTROL(TextBox, txtBriefKo);
    RAD_CONTROL(Frame, fraFileNumber);
    RAD_CONTROL(TextBox, txtCSlip);
    RAD_CONTROL(Label, lblItemID);
    RAD_CONTROL(Label, lblRadTech);
    RAD_CONTROL(Label, Label22);
    RAD_CONTROL(Label, lblExecPackage);

    // The admission number; also the program's current one.
    void SetIdNum(const QString &idNum) override;
    // The patient's account text of the last look-up.
    QString PatientAccount;

    const requests::RequestWindowTraits &Traits() const override;
    QString StayNumber() const override;

    // The patient look-up by surname (Enter in the surname box, or leaving it).
    void txtSname_Validate();
    void txtAdmNo_Validate();

protected:
    void Design() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int &KeyCode, int Shift) override;

    platform::TextBox &StayBox() override { return *txtAdmNo; }
    platform::TextBox &HistoryBox() override { return *txtBriefKo; }
    platform::Frame &FileNumberFrame() override { return *fraFileNumber; }
    bool ExitAsks() override;
    QString ExitRemarkOnYes() override;
    bool SchedPerExamLocksDoctor() const override { return true; }
    void AfterDoctorEnter() override;

    // The nursing-request and scheduled-request steps; false ends the loading.
    bool NursingRequestStep() override;
    bool ScheduledRequestStep() override;

private:
    void ApplyPortableMark();
    bool firstActivation_ = false;
    bool searching_ = false;
};
