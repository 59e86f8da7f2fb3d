#pragma once
// "Finger Print Scanning": enrols one finger of an employee. The reader's
// registration operation builds the template from several samples; the
// window shows four of them, and saves the template delivered at the end as
// the employee's template for the chosen finger.

#include "platform/devices/fingerprint.h"
#include "platform/forms/forms.h"

#include <functional>
#include <memory>

class frmRegFingerPrint : public platform::Form {
    RAD_FORM(frmRegFingerPrint)
public:
    RAD_CONTROL(Frame, fraEmployee);
    RAD_CONTROL(Label, lblRadio);
    RAD_CONTROL(TextBox, txtRadioID);
    RAD_CONTROL(TextBox, txtRadio);
    RAD_CONTROL(CommandButton, cmdRadio);
    RAD_CONTROL(Label, lblFingers);
    RAD_CONTROL(TextBox, txtFinger);
    RAD_CONTROL_ARRAY(OptionButton, optFinger);
    RAD_CONTROL(Frame, fmeUsers);
    RAD_CONTROL(FlexGrid, grdUsers);
    RAD_CONTROL_ARRAY(PictureBox, picSample);
    RAD_CONTROL_ARRAY(Shape, dot);
    RAD_CONTROL(Label, lblMessages);
    RAD_CONTROL(Label, lblEventsCaption);
    RAD_CONTROL(Label, lblEvents);
    RAD_CONTROL(Label, lblQualityCaption);
    RAD_CONTROL(Label, lblQuality);
    RAD_CONTROL(Label, lblTemplateIDCaption);
    RAD_CONTROL(Label, lblTemplateID);
    RAD_CONTROL(CommandButton, cmdNew);
    RAD_CONTROL(CommandButton, cmdSave);
    RAD_CONTROL(CommandButton, cmdExit);

    // The finger codes, in the order of the option buttons.
    static QString FingerCode(int index);
    // The text shown for a sample quality code; empty for an unknown code.
    static QString QualityText(int quality);

    // The administrator gate asked before saving when the section's set-up
    // asks for log-in IDs; installed by the user-rights module. Without it
    // nothing is saved under that set-up.
    static std::function<bool()> AuthorizeAdministrator;

protected:
    void Design() override;
    void Form_Load() override;
    void Form_Unload(int &Cancel) override;

private:
    void cmdNew_Click();
    void cmdSave_Click();
    void cmdExit_Click();
    void cmdRadio_Click();
    void txtRadioID_KeyPress(int &KeyAscii);
    void grdUsers_DblClick();
    void grdUsers_KeyPress(int &KeyAscii);
    void optFinger_Click(int Index);
    void op_DevConnected();
    void op_DevDisconnected();
    void op_SampleReady(const QImage &pSample);
    void op_SampleQuality(int Quality);
    void op_Done(const platform::fingerprint::Template &pTemplate);
    void op_Error(int errcode);
    void LoadUsers();
    void FormatUsersGrid();
    void LoadRegisteredFingers();
    void ClearSamples();
    // Replaces the employee's template for the finger: both steps or neither.
    void SaveTemplate(const QByteArray &bytes);

    std::unique_ptr<platform::fingerprint::Registration> op;
    platform::fingerprint::Template heldTemplate_;
    int sampleCount_ = 0;
};
