#pragma once
// The out-patient request window: a clerk enters the exams requested for a
// registered out-patient. Opened from the main window for a visit, for a
// ward's request, for a schedule, or for a request paid at the cashier; the
// openers set the properties and fill the header (see openers.h).

#include "requests/frmrequestwindow.h"

class frmOutPatient : public requests::frmRequestWindow {
    RAD_FORM_DERIVED(frmOutPatient, requests::frmRequestWindow)
public:
    RAD_CONTROL(Label, lblRequestCaption);
    RAD_CONTROL(Frame, fraPatient);
    RAD_CONTROL(TextBox, txtOPDNo);
    RAD_CONTROL(TextBox, txtAgeSex);
    RAD_CONTROL(Frame, fraAddress); // "Address"
    RAD_CONTROL(TextBox, txtAddress);
    RAD_CONTROL(Frame, fraAccount); // "Account Name"
    RAD_CONTROL(TextBox, txtAccountNum);
    RAD_CONTROL(TextBox, txtAccount);
    RAD_CONTROL(CommandButton, cmdAccount);
    RAD_CONTROL(Label, lblAccountName);
    RAD_CONTROL(Frame, fraPhilhealth); // "PhilHealth Membership"
    RAD_CONTROL(Frame, fraDoctor);     // "Requesting Doctor"
    RAD_CONTROL(Frame, Frame9);        // "File Number"
    RAD_CONTROL(Frame, fraORNo);       // "O. R. Number"
    RAD_CONTROL(TextBox, txtORNo);
    RAD_CONTROL(TextBox, txtBriefHistory);
    RAD_CONTROL(Frame, frRad); // "Performed By"
    RAD_CONTROL(Frame, fraOldFields);
    RAD_CONTROL(TextBox, txtDiscount);
    RAD_CONTROL(TextBox, txtNetAmount);
    RAD_CONTROL(Label, lblDiscount);
    RAD_CONTROL(Label, lblPatientClass);
    RAD_CONTROL(Label, lblChargeCount);
    RAD_CONTROL(Frame, frdepartment);
    RAD_CONTROL_ARRAY(OptionButton, optDepartment);

    const requests::RequestWindowTraits &Traits() const override;
    QString StayNumber() const override;
    void ShowChargeCount(const QString &caption) override;

    // The body of the loading; again after a department switch.
    void LoadOutPatientRequest(bool AfterDepartmentSwitch);
    // Switches the program's current section to the button's and loads the
    // window again (after asking, when lines were typed).
    void optDepartment_Click(int Index);
    // Whether a fund registration may post charges in the current section:
    // saving, "&CDF Viewing" and the department buttons as the balance says.
    void CheckFundBalance(bool AfterDepartmentSwitch);
    // The company account by the typed code, or picked from the companies.
    void cmdAccount_Click();
    // At a site that keeps the net amount from the clerk, the box goes
    // once it shows one.
    void txtNetAmount_Change();

protected:
    void Design() override;
    void Form_Load() override;
    void Form_Activate() override;

    platform::TextBox &StayBox() override { return *txtOPDNo; }
    platform::TextBox &HistoryBox() override { return *txtBriefHistory; }
    platform::Frame &FileNumberFrame() override { return *Frame9; }
    bool ExitAsks() override { return !DataSaved; }
    QString ExitRemarkOnYes() override { return Traits().exitRemark; }
    void BeforeDoctorEnter() override;
    void AfterDoctorPicked() override;
    void AfterDoctorNameEnter() override;
    bool EmailPanelActs() const override { return true; }
    void ShowTotals(const QString &total, const QString &discount, const QString &net) override;
    void FillSnapshot(charges::RequestSnapshot &snapshot) override;

    bool NursingRequestStep() override;
    bool ScheduledRequestStep() override;

private:
    // The registration number: the header's, or the opener's while the
    // header is still empty (the first load of an opening).
    QString RegistrationNumber();
    void txtReason_KeyPress(int &KeyAscii);

    int FormActivated = 0;
    // The current section has its set-up row (the load's first check).
    bool setupRowExists_ = true;
    bool DataSaved = false;
};
