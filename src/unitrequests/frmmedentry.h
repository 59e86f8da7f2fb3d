#pragma once
// The pharmacy and central-supply request windows (frmPHEntry, frmCSEntry):
// one window, each supplying its differences as a MedicationKind. The clerk
// picks a confined patient or an out-patient, enters item lines in the grid
// through the entry box laid over its cells (code or name, dosage, quantity,
// remarks), and saves the complete lines to the nursing log book.
//
//   frmPHEntry::Default().Show(platform::vbModal); // as the main window does

#include "platform/forms/forms.h"
#include "unitrequests/medication_request.h"

#include <QString>

#include <array>

namespace unitrequests {

class frmMedEntry : public platform::Form {
public:
    RAD_CONTROL(Frame, fraPatientInfo);
    RAD_CONTROL(Label, lblHospNum);
    RAD_CONTROL(TextBox, txtHospNum);
    RAD_CONTROL(Label, lblIDNum);
    RAD_CONTROL(TextBox, txtIDNum);
    RAD_CONTROL(Label, lblPname);
    RAD_CONTROL(TextBox, txtPname);
    RAD_CONTROL(Label, lblAgeSex);
    RAD_CONTROL(TextBox, txtAgeSex);
    RAD_CONTROL(Label, lblRoomNo);
    RAD_CONTROL(TextBox, txtRoomNo);
    RAD_CONTROL(Frame, fraPatientType);
    RAD_CONTROL_ARRAY(OptionButton, optType); // 1 OPD, 2 confined
    RAD_CONTROL(Frame, fmeItemList);          // the supply window's grid frame
    RAD_CONTROL(FlexGrid, mshflexEntry);
    RAD_CONTROL(TextBox, txtEntry);
    RAD_CONTROL(Label, lblMessage);
    RAD_CONTROL_ARRAY(CommandButton, cmdMedOption); // 0 Save, 1 Cancel, 2 Delete

    virtual const MedicationKind &Kind() const = 0;

    // The entry box's maximum length by column (0: none), the numeric
    // columns, and the columns the box is not laid over (entries 0 to 5
    // searched). Kept by the window object for the whole run.
    std::array<int, 8> ColMaxLength{};
    std::array<bool, 8> ColNumeric{};
    std::array<int, 8> ExemptCols{};
    int RowCounter = 1;

    void PutTextBox(int col, int row);
    bool ExcemptCol(int col);
    bool CompleteRow(int row);
    void AddRow(int row);
    void DeleteRow(int row);
    bool QualifiedRow(int row);
    bool PickConfinedPatient();
    bool PickOutPatient();
    bool CheckOPDStatus(const QString &IdNum);
    // Whether a line's code stands in another row (the last row not tested).
    bool Check_Code(const QString &Code);

protected:
    explicit frmMedEntry(const QString &name) : platform::Form(name) {}
    void Design() override;
    void Form_Load() override;
    void Form_Unload(int &Cancel) override;
    void Form_KeyDown(int &KeyCode, int Shift) override;

private:
    void txtPname_KeyPress(int &KeyAscii);
    void mshflexEntry_EnterCell();
    void mshflexEntry_LeaveCell();
    void cmdMedOption_Click(int Index);
    void saveClicked();
    void deleteClicked();
    // The grid and its entry box usable, or not, with Save in step.
    void enableEntry(bool on);
    // The grid back to one empty line.
    void clearLines();
    // Some line holds an entry not yet saved.
    bool hasUnsavedLines();
    QStringList rowCells(int row);

    // Item entry (frmmedentry_items.cpp).
    void txtEntry_Change();
    void txtEntry_GotFocus();
    void txtEntry_KeyPress(int &KeyAscii);
    void txtEntry_KeyDown(int &KeyCode, int Shift);
    void placeBox();
    void moveOn(int enteredCol);
    bool codeStep();
    bool dosageStep();
    bool quantityStep();
    // The picked patient's admission: numeric for a confined patient.
    QString patientId();

    // The patient the lines are for (the last pick that passed) and his
    // doctor, read when the pick passed.
    QString passedHosp_, passedId_, passedName_;
    QString doctor_;
};

} // namespace unitrequests

class frmPHEntry : public unitrequests::frmMedEntry {
    RAD_FORM_DERIVED(frmPHEntry, unitrequests::frmMedEntry)
public:
    const unitrequests::MedicationKind &Kind() const override { return unitrequests::PharmacyRequestKind(); }
};

class frmCSEntry : public unitrequests::frmMedEntry {
    RAD_FORM_DERIVED(frmCSEntry, unitrequests::frmMedEntry)
public:
    const unitrequests::MedicationKind &Kind() const override { return unitrequests::SupplyRequestKind(); }
};
