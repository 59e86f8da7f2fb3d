/*
 * Enters one appointment and books it for the current section. Design wires the controls and
 * leaves the frame and Save disabled; New enables both, and so does the appointment list's Edit,
 * which fills the boxes from outside before showing the window. Save gathers the boxes into one
 * worklist::Appointment and passes it to SaveAppointment. A false result and a DbError are
 * reported separately, and both leave the entered text in place.
 */
#include "worklist/frmappointment.h"

#include "platform/vb/wall_clock.h"
#include "worklist/appointment_rules.h"

#include "common/clsfunction.h"
#include "common/color_scheme.h"
#include "common/keyfilters.h"
#include "common/messages.h"
#include "common/session.h"
#include "common/state.h"
#include "platform/forms/layout.h"
#include "platform/services/services.h"

using common::Prog;
using namespace platform;

namespace {

// Capitals as the user types; Enter goes on to the next box.
void capitalsAndEnter(TextBox &box, QWidget *next)
{
    // The handler keeps its own copy of the pointer to the next control, because it runs long
    // after this function has returned. Zeroing KeyAscii swallows the Enter, so the box itself
    // never gets it.
    box.KeyPress = [next](int &KeyAscii) {
        if (KeyAscii == vbKeyReturn) {
            KeyAscii = 0;
            if (next) next->setFocus(Qt::TabFocusReason);
            return;
        }
        KeyAscii = ModFunc::UpperCaseKey(KeyAscii);
    };
}

} // namespace

void frmAppointment::Design()
{
    FixedDialog(*this, QStringLiteral("Appointment"), 8400, 5200);
    common::DesignTitleBand(*this, *Shape2, *Labe6, QStringLiteral("New Appointment"), 600);
    Place({{Frame1, nullptr, 120, 720, 8160, 3600},
           {lblCaption(0), Frame1, 120, 300, 1500, 285, "No."},
           {txtNo, Frame1, 1700, 270, 1200, 315},
           {lblCaption(1), Frame1, 120, 700, 1500, 285, "Patient Name"},
           {txtPatientName, Frame1, 1700, 670, 6200, 315},
           {Label6, Frame1, 120, 1100, 1500, 285, "Procedure"},
           {txtProcedure, Frame1, 1700, 1070, 6200, 315},
           {lblCaption(2), Frame1, 120, 1500, 1500, 285, "Doctor"},
           {txtDoctor, Frame1, 1700, 1470, 6200, 315},
           {lblCaption(3), Frame1, 120, 1900, 1500, 285, "Date"},
           {dtpDate, Frame1, 1700, 1870, 1800, 315},
           {lblCaption(4), Frame1, 120, 2300, 1500, 285, "Time"},
           {txtTime, Frame1, 1700, 2270, 1200, 315},
           {lblCaption(5), Frame1, 120, 2700, 1500, 285, "Contact No."},
           {txtContact, Frame1, 1700, 2670, 3000, 315}});
    ButtonRow(8280, 4500, {{cmdNew, "&New"}, {cmdSave, "&Save"}, {cmdCancel, "&Cancel"}});
    dtpDate->SetFormat(1);
    txtNo->SetLocked(true);
    // Disabling the frame blocks all the boxes in it at once, so nothing can be entered until New
    // or the list's Edit enables it.
    Frame1->SetEnabled(false);
    cmdSave->SetEnabled(false);
    cmdCancel->SetCancel(true);

    capitalsAndEnter(*txtPatientName, txtProcedure);
    capitalsAndEnter(*txtProcedure, txtDoctor);
    capitalsAndEnter(*txtDoctor, dtpDate);
    cmdNew->Click = [this] { cmdNew_Click(); };
    cmdSave->Click = [this] { cmdSave_Click(); };
    cmdCancel->Click = [this] { cmdCancel_Click(); };
}

void frmAppointment::Form_Load()
{
    common::ApplyColorScheme({this, Shape2, Label6});
    worklist::AppointmentRemark(QStringLiteral("Open New Appointment;"));
}

void frmAppointment::Form_Unload(int &)
{
    worklist::AppointmentRemark(QStringLiteral("Close New Appointment;"));
}

void frmAppointment::cmdNew_Click()
{
    // The clock is read once for both boxes. Two readings around midnight could pair the old date
    // with the new day's time.
    const QDateTime now = ClockNow();
    dtpDate->SetValue(platform::WallClock(now.date()));
    // With AP in the format the hours run from 01 to 12, so 14:05 shows as "02:05 PM".
    txtTime->SetText(now.time().toString(QStringLiteral("hh:mm AP")));
    Frame1->SetEnabled(true);
    cmdSave->SetEnabled(true);
    worklist::AppointmentRemark(QStringLiteral("Click New; "));
}

void frmAppointment::cmdSave_Click()
{
    // The values go in by position: patient, procedure, doctor, date, time, contact. Most are
    // strings, so a swapped pair would still compile and be stored in the wrong place.
    const worklist::Appointment a{txtPatientName->Text(),     txtProcedure->Text(), txtDoctor->Text(),
                                  dtpDate->DateTime().date(), txtTime->Text(),      txtContact->Text()};
    // Where the section asks for a login, the booking is recorded under the employee who was
    // authorized, otherwise under the signed-in user.
    const QString recordedBy = Prog.SetupLoginID ? Prog.AuthorizedEmployeeCode : common::UserEmployeeCode();
    bool saved = false;
    try {
        saved = worklist::SaveAppointment(common::Db(), a, recordedBy, Prog.CurrentRevenueID);
    } catch (const DbError &e) {
        // The appointment may be booked: a second Save would book it again.
        if (e.Number() == ErrCommitEndNotKnown) cmdSave->SetEnabled(false);
        MsgBox(DbErrorText(e), vbCritical, worklist::AppointmentAlertTitle);
        return;
    }
    // False means the record was refused as incomplete. The boxes stay filled, so the user can add
    // the name and save again.
    if (!saved) {
        MsgBox(QStringLiteral("Incomplete Record. Please Enter Patient Name"), vbCritical,
               worklist::AppointmentAlertTitle);
        return;
    }
    worklist::AppointmentRemark(QStringLiteral("Click Save; "));
    MsgBox(QStringLiteral("New Record has been added"), vbInformation, worklist::AppointmentAlertTitle);
    // Only a successful save gets here. Date and time are kept and Save stays enabled, so the next
    // appointment can be typed straight away.
    for (TextBox *box : {txtPatientName.get(), txtDoctor.get(), txtProcedure.get(), txtContact.get()})
        box->SetText(QString());
}

void frmAppointment::cmdCancel_Click()
{
    worklist::AppointmentRemark(QStringLiteral("Exit New Appointment; "));
    Unload();
}
