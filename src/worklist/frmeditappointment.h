#pragma once
// The appointment list of the current section. In "SHOW" mode (the main
// window's button) it lists the section's pending appointments, and Present
// marks the selected patient present; in "EDIT" mode it searches by name,
// and Edit opens the entry window with the selected appointment. Revoke
// withdraws the selected appointment (after the administrator gate when the
// section asks for it).
//
//   worklist::ShowAppointmentList();   // SHOW mode, as the main window opens it

#include "platform/forms/forms.h"

#include <QString>

class frmEditAppointment : public platform::Form {
    RAD_FORM(frmEditAppointment)
public:
    RAD_CONTROL(Shape, Shape2);
    RAD_CONTROL(Label, Label6); // "List of Appointment"
    RAD_CONTROL(Label, lblName);
    RAD_CONTROL(TextBox, txtName);
    RAD_CONTROL(CommandButton, Command1); // "Search"
    RAD_CONTROL(ListView, lstAppointment);
    RAD_CONTROL(CommandButton, cmdPresent);
    RAD_CONTROL(CommandButton, cmdEdit);
    RAD_CONTROL(CommandButton, cmdRevoke);
    RAD_CONTROL(CommandButton, cmdCancel);

    // The search result, with the search columns.
    void Init_Grid();
    // The section's current appointments.
    void Get_Appointment();

    void cmdPresent_Click();
    void cmdRevoke_Click();
    void cmdEdit_Click();
    void cmdCancel_Click();
    void lstAppointment_ColumnClick(int Column);

protected:
    void Design() override;
    void Form_Load() override;
    void Form_Unload(int &Cancel) override;

private:
    void fill(const QString &statement, bool searchColumns);
    // The selected appointment's number; a message and "" when none is selected.
    QString selectedPatientNo();
};

namespace worklist {
// "SHOW" or "EDIT": set before the list window loads.
inline QString AppointmentMode;
// The main window's appointments button: the list in SHOW mode, its search
// off, Present instead of Edit.
void ShowAppointmentList();
} // namespace worklist
