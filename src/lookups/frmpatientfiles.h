#pragma once
// A patient's results and a patient's requests in the current section: the
// second step of the result and request inquiries, after the requests master
// file picked the patient. Set the properties, show modal, then read Valid
// (True only after Select) and ResultCode (column 1 of the chosen row).
//
//   auto &w = frmResultsFile::Default();
//   w.HospNum = hospNum; w.PatientName = name; w.RadCode = radCode;
//   w.Show(platform::vbModal);
//   if (w.Valid) use(w.ResultCode);

#include "platform/forms/forms.h"

#include <QString>

class frmResultsFile : public platform::Form {
    RAD_FORM(frmResultsFile)
public:
    RAD_CONTROL(Label, lblPatient);
    RAD_CONTROL(Label, lblName);
    RAD_CONTROL(Frame, Frame1);
    RAD_CONTROL(FlexGrid, grdList);
    RAD_CONTROL(Label, lblTotal);
    RAD_CONTROL(CommandButton, cmdSelect);
    RAD_CONTROL(CommandButton, cmdClose);

    QString HospNum;
    QString PatientName;
    QString RadCode;   // narrows the list to one radiologist's results when set
    QString FormTitle; // the caption, when not empty

    // Both start empty at every showing.
    bool Valid = false;
    QString ResultCode;

    void LoadList();

protected:
    void Design() override;
    void Form_Load() override;
};

class frmRequestFile : public platform::Form {
    RAD_FORM(frmRequestFile)
public:
    RAD_CONTROL(Label, lblPatient);
    RAD_CONTROL(Label, lblName);
    RAD_CONTROL(Frame, Frame1);
    RAD_CONTROL(FlexGrid, grdList);
    RAD_CONTROL(Label, lblTotal);
    RAD_CONTROL(CommandButton, cmdSelect);
    RAD_CONTROL(CommandButton, cmdClose);

    QString HospNum;
    QString PatientName;

    bool Valid = false;
    QString ResultCode; // the chosen request number

    void LoadList();

protected:
    void Design() override;
    void Form_Load() override;
};
