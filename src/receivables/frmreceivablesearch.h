#pragma once
// The billed-patient search, the way into late charges: the clerk types a
// name or a registration number, presses Enter, and the registrations whose
// bill is made are listed; Select (or a double-click) opens the picked one in
// the late-charge window, and the list is still there when it closes.

#include "lookups/picklist.h"

#include <QString>

class frmReceivableSearch : public lookups::PickList {
    RAD_PICK_LIST(frmReceivableSearch)
public:
    RAD_CONTROL(Shape, Shape2);
    RAD_CONTROL(Label, Label6);
    RAD_CONTROL(Frame, fraList); // "Patient List"
    RAD_CONTROL(CheckBox, chkCurrent);
    RAD_CONTROL(FlexGrid, grdTable);
    RAD_CONTROL(CommandButton, cmdSelect);
    RAD_CONTROL(Frame, fraSearch);
    RAD_CONTROL(Label, lblLabel);
    RAD_CONTROL(ComboBox, cmbSearch);
    RAD_CONTROL(TextBox, txtSearch);
    RAD_CONTROL(CommandButton, cmdClose);

    // Set before the window is shown; the search box starts with the record
    // and the caption replaces the window's.
    QString ListCaption = QStringLiteral("Search List"); // the title the opener gives it
    QString PatientRecord;
    QString PatientQuery;   // kept, not used
    QString CurrentCaption; // kept, not used
    void SetEnableAddPatient(bool enable) { enableAddPatient_ = enable; }
    bool EnableAddPatient() const { return false; }

    // The search for the text in the box.
    void LoadBilledPatients() { RunList(); }
    // The grid's row into the late-charge window, which is shown modal.
    void OpenReceivableEntry(int row);

protected:
    void Design() override;
    void Form_Load() override;
    void listed(bool found) override { listedRows_ = found; }

private:
    bool enableAddPatient_ = false;
    // The grid holds rows of a search (not the design's empty row).
    bool listedRows_ = false;
};
