#pragma once
// Patient scheduling: books exams of one patient for a later day (one
// booking per exam), lists the section's bookings of a date range, cancels
// one, prints the list, and hands a listed booking to the in-patient or
// out-patient request window (the booking becomes a charged request there).
//
// Opened plain by the main window; by the in-patient request window's
// "Schedule Exam" in pending-request mode (PendingRequest set before the
// window loads, then the patient and first exam written into its boxes); by
// the out-patient window's the same way without PendingRequest. See
// OpenSchedulingForRequest.

#include "worklist/schedule_rules.h"

#include "platform/forms/forms.h"

#include <QString>

namespace requests {
struct ScheduleHandOver;
}

class frmScheduling : public platform::Form {
    RAD_FORM(frmScheduling)
public:
    RAD_CONTROL(Shape, Shape9);
    RAD_CONTROL(Label, Label6); // "Patient Scheduling"
    RAD_CONTROL_ARRAY(OptionButton, optDepartment);
    RAD_CONTROL(TabControl, SSTab1);

    // Tab 1 "Add New".
    RAD_CONTROL(Frame, Frame1); // "Patient Info."
    RAD_CONTROL_ARRAY(Label, lblCaption);
    RAD_CONTROL(TextBox, txtIDNum);
    RAD_CONTROL(CommandButton, cmdFind);
    RAD_CONTROL(TextBox, txtLastname);
    RAD_CONTROL(TextBox, txtFirstName);
    RAD_CONTROL(TextBox, txtMiddleName);
    RAD_CONTROL(TextBox, txtHospNum);
    RAD_CONTROL(TextBox, txtAge);
    RAD_CONTROL(TextBox, txtAddress);
    RAD_CONTROL(TextBox, txtDoctorID);
    RAD_CONTROL(TextBox, txtDoctor);
    RAD_CONTROL(CommandButton, cmdDoctor);
    RAD_CONTROL(Frame, Frame2); // "Exams"
    RAD_CONTROL(TextBox, txtExamID);
    RAD_CONTROL(TextBox, txtExam);
    RAD_CONTROL(CommandButton, cmdExam);
    RAD_CONTROL(DatePicker, dtSchedDate);
    RAD_CONTROL(DatePicker, dtSchedTime);
    RAD_CONTROL(CommandButton, cmdAddGrid);
    RAD_CONTROL(FlexGrid, grdExams);
    RAD_CONTROL(CommandButton, cmdClose); // "&Reset"
    RAD_CONTROL(CommandButton, cmdSave);
    RAD_CONTROL(CommandButton, cmdExit);

    // Tab 0 "&Scheduled List".
    RAD_CONTROL(Label, lblSchedDate);
    RAD_CONTROL(DatePicker, dtStart);
    RAD_CONTROL(DatePicker, dtEnd);
    RAD_CONTROL(CommandButton, cmdGo);
    RAD_CONTROL(Frame, Frame3); // "Schedules"
    RAD_CONTROL(FlexGrid, grdSchedule);
    RAD_CONTROL(CommandButton, cmdProcess);
    RAD_CONTROL(CommandButton, cmdRevoke); // "&Cancel Exam"
    RAD_CONTROL(CommandButton, cmdViewReport);
    RAD_CONTROL(CommandButton, cmdVerify);
    RAD_CONTROL(CommandButton, cmdEdit);
    RAD_CONTROL(Label, lblDate);
    RAD_CONTROL(DatePicker, dtDate);

    // Set before the window loads by the in-patient request window.
    bool PendingRequest = false;
    bool SearchNow = false;

    // The commands, as their buttons and keys run them.
    void cmdFind_Click();
    void cmdDoctor_Click();
    void SearchScheduledExam();
    void cmdAddGrid_Click();
    void grdExams_DblClick();
    void cmdSave_Click();
    void cmdClose_Click();
    void cmdGo_Click();
    void grdSchedule_Click();
    void grdSchedule_DblClick();
    void cmdProcess_Click();
    void cmdRevoke_Click();
    void cmdViewReport_Click();
    void optDepartment_Click(int Index);

    worklist::EntryMode Mode() const { return entryMode_; }

protected:
    void Design() override;
    void Form_Load() override;
    void Form_Unload(int &Cancel) override;

private:
    void ClearPatientFields();
    void InitExamGrid();
    void ShowExamRows();
    void SetScheduleWidths();
    void SSTab1_Click();

    worklist::EntryMode entryMode_ = worklist::EntryMode::Add;
    worklist::ScheduleExams exams_;
    // The section the list was loaded for: a listed booking is cancelled
    // in its own section even after a department switch.
    QString listSection_;
};

namespace worklist {
// "Schedule Exam" of a request window: the scheduling window filled with
// the patient, the doctor and the first exam line, in pending-request mode
// for an admission.
void OpenSchedulingForRequest(const requests::ScheduleHandOver &handOver);
} // namespace worklist
