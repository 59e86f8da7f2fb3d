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

#include <optional>

namespace lookups {
// The colours of a results-file row by the number in its column 11 (its
// trimmed text; not a number counts as 0): 1 light orange, 2 orange, 3 and
// more white on black; nothing for any other number.
struct RowColours {
    long back;
    std::optional<long> fore;
};
std::optional<RowColours> ResultRowColours(const QString &column11);
} // namespace lookups

class frmResultsFile : public platform::Form {
    RAD_FORM(frmResultsFile)
public:
    RAD_CONTROL(Shape, Shape2);
    RAD_CONTROL(Label, Label6);
    RAD_CONTROL(CheckBox, Check1); // "Current Registrations": read by nothing
    RAD_CONTROL(Label, lblPatient);
    RAD_CONTROL(Label, lblName);
    RAD_CONTROL(Frame, Frame1);
    RAD_CONTROL(FlexGrid, grdTable);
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
    // Each row in the colours its column 11 asks for.
    void ColourRows();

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
    RAD_CONTROL(FlexGrid, grdTable);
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
