#pragma once
// "Biometric Verification": proves that the doctor whose code is typed is
// the one at the reader. The caller shows it modal and afterwards reads
// OkFingerPrint (a stored finger of that code matched) and Verifier (the
// code as typed at the match).

#include "platform/devices/fingerprint.h"
#include "platform/forms/forms.h"

#include <memory>

class frmFingerPrintScan : public platform::Form {
    RAD_FORM(frmFingerPrintScan)
public:
    RAD_CONTROL(Label, lblCode);
    RAD_CONTROL(TextBox, txtUserid);
    RAD_CONTROL(PictureBox, picSample);
    RAD_CONTROL(Label, lblEventsCaption);
    RAD_CONTROL(Label, lblEvents);
    RAD_CONTROL(Label, lblQualityCaption);
    RAD_CONTROL(Label, lblQuality);
    RAD_CONTROL(Label, lblTemplateIDCaption);
    RAD_CONTROL(Label, lblTemplateID);

    bool OkFingerPrint = false;
    // Not reset on load: keeps the code of the last match of this run.
    QString Verifier;
    bool OKProceed = false;
    QString VerifyID;
    QString VerifyName;
    int GetForm = 0;

protected:
    void Design() override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int &Cancel) override;

private:
    void OpenFP();
    void SubscribeFP();
    // Asks the reader for the next finger, against the templates enrolled
    // for the code now in the field.
    void WaitForFinger();
    void curdev_SampleAcquired(const platform::fingerprint::Sample &pRawSample);
    void VerifyFingerPrint(const platform::fingerprint::Sample &sample);
    void txtUserid_KeyPress(int &KeyAscii);

    std::shared_ptr<platform::fingerprint::Devices> myDevices;
    std::shared_ptr<platform::fingerprint::Reader> curdev;
    // What the reader was last asked to compare with.
    QString galleryCode_;
    int galleryRows_ = 0;
    int galleryImported_ = 0;
    bool galleryFailed_ = false;
};
