/*
 * Lists the current section's appointments and acts on the selected row. Form_Load chooses the
 * statement by worklist::AppointmentMode, so the mode must be set before the window loads. Both
 * listings go through fill, which reads the result by field name and writes it as text into the
 * list. The buttons keep no records of their own: they read the selected row back, and its first
 * column is the number by which Present and Revoke change the status.
 */
#include "worklist/frmeditappointment.h"

#include "platform/vb/wall_clock.h"
#include "worklist/appointment_rules.h"
#include "worklist/frmappointment.h"
#include "worklist/schedule_statements.h"

#include "common/clsfunction.h"
#include "common/color_scheme.h"
#include "common/messages.h"
#include "common/rights.h"
#include "common/server_time.h"
#include "common/session.h"
#include "common/state.h"
#include "platform/forms/layout.h"

using common::Prog;
using namespace platform;

namespace {

// One list column and the field that feeds it in each of the two results. The name search calls
// the date AppointmentDate, while the current listing calls it AppDate; the other fields have the
// same name in both.
struct ListColumn {
    const char *header;
    double width;
    const char *searchField;
    const char *currentField;
};
// The order is also the numbering of the cells: cmdEdit_Click reads 1 as the name, 4 as the date
// and 6 as the contact number. A moved or added column needs the same change there and in the loop
// bound of fill.
const ListColumn Columns[] = {
    {"PatientNo.", 1000, "PatientNo", "PatientNo"},    {"PatientName", 2500, "PatientName", "PatientName"},
    {"Procedure", 2500, "Procedure", "Procedure"},     {"Doctor", 2500, "Doctor", "Doctor"},
    {"SchedDate", 1500, "AppointmentDate", "AppDate"}, {"SchedTime", 1500, "Time", "Time"},
    {"ContactNo.", 1500, "ContactNo", "ContactNo"}};

// A field's text as the list shows it: a date without its midnight time.
QString cellText(const Recordset &rs, const QString &field)
{
    // A field the result does not have gives an empty cell instead of an error.
    if (rs.FieldIndex(field) < 0) return {};
    const QString text = rs.Text(field);
    // The invalid fallback date tells text that is no date apart from a real one, and such text is
    // shown unchanged. 5 March 2024 in AppDate shows as "03/05/2024", while the Time field keeps
    // its text because its name does not end in "Date".
    const QDate date = worklist::AppointmentDateOf(text, QDate());
    return field.endsWith(QLatin1String("Date")) && date.isValid()
               ? date.toString(QStringLiteral("MM/dd/yyyy"))
               : text;
}

} // namespace

void frmEditAppointment::Design()
{
    FixedDialog(*this, QStringLiteral(" List"), 13400, 7000);
    common::DesignTitleBand(*this, *Shape2, *Label6, QStringLiteral("List of Appointment"), 600);
    Place({{lblName, nullptr, 120, 780, 1200, 285, "Patient Name"},
           {txtName, nullptr, 1350, 750, 4000, 315},
           {Command1, nullptr, 5450, 720, 1200, 375, "Search"},
           {lstAppointment, nullptr, 120, 1200, 13140, 4900},
           {cmdPresent, nullptr, 7700, 6300, 1600, 435, "Present"},
           {cmdEdit, nullptr, 7700, 6300, 1600, 435, "Edit"},
           {cmdRevoke, nullptr, 9500, 6300, 1600, 435, "Revoke"},
           {cmdCancel, nullptr, 11300, 6300, 1600, 435, "Cancel"}});
    // Present and Edit share the same place in the window, so only one of them may be visible.
    // Edit is the default, and ShowAppointmentList swaps them.
    cmdPresent->SetVisible(false);
    lstAppointment->SetFullRowSelect(true);
    lstAppointment->SetSorted(true);
    cmdCancel->SetCancel(true);

    Command1->Click = [this] { Init_Grid(); };
    cmdPresent->Click = [this] { cmdPresent_Click(); };
    cmdEdit->Click = [this] { cmdEdit_Click(); };
    cmdRevoke->Click = [this] { cmdRevoke_Click(); };
    cmdCancel->Click = [this] { cmdCancel_Click(); };
    lstAppointment->ColumnClick = [this](int Column) { lstAppointment_ColumnClick(Column); };
}

void frmEditAppointment::Form_Load()
{
    SetMousePointer(vbHourglass);
    common::ApplyColorScheme({this, Shape2, Label6});
    // With any other mode the list stays empty until Search is pressed.
    if (worklist::AppointmentMode == QLatin1String("EDIT"))
        Init_Grid();
    else if (worklist::AppointmentMode == QLatin1String("SHOW"))
        Get_Appointment();
    worklist::AppointmentRemark(QStringLiteral("Open List of Appointment Form"));
    SetMousePointer(vbDefault);
}

void frmEditAppointment::Form_Unload(int &)
{
    worklist::AppointmentRemark(QStringLiteral("Exit List of Appointment Form"));
}

void frmEditAppointment::fill(const QString &statement, bool searchColumns)
{
    // The columns are rebuilt on each call because the eighth depends on the listing: it is
    // "Register By" after a search and has no heading otherwise.
    lstAppointment->ClearColumns();
    for (const ListColumn &c : Columns)
        lstAppointment->AddColumn(QString::fromLatin1(c.header), c.width);
    if (searchColumns)
        lstAppointment->AddColumn(QStringLiteral("Register By"), 2000);
    else
        lstAppointment->AddColumn(QString());
    Recordset rs;
    try {
        rs = common::Open(statement);
    } catch (const DbError &e) {
        MsgBox(DbErrorText(e), vbCritical, worklist::AppointmentAlertTitle);
        return;
    }
    // The old rows are cleared only after the statement has succeeded; a DbError returns before
    // this.
    lstAppointment->Clear();
    for (; !rs.Eof(); rs.MoveNext()) {
        // The list is sorted, so a new row need not land at the end. The index AddItem returns is
        // therefore used for the remaining cells, not a running count.
        const int item = lstAppointment->AddItem(cellText(
            rs, QString::fromLatin1(searchColumns ? Columns[0].searchField : Columns[0].currentField)));
        for (int c = 1; c < 7; ++c)
            lstAppointment->SetSubItem(
                item, c,
                cellText(rs, QString::fromLatin1(searchColumns ? Columns[c].searchField
                                                               : Columns[c].currentField)));
        if (searchColumns) lstAppointment->SetSubItem(item, 7, cellText(rs, QStringLiteral("Recordedby")));
    }
    rs.Close();
}

void frmEditAppointment::Init_Grid()
{
    fill(worklist::sql::SearchAppointment(txtName->Text(), Prog.CurrentRevenueID), true);
}

void frmEditAppointment::Get_Appointment()
{
    fill(worklist::sql::CurrentAppointments(Prog.CurrentRevenueID), false);
}

void frmEditAppointment::lstAppointment_ColumnClick(int Column)
{
    // Columns are numbered from 1 and sort keys from 0, so a click on SchedDate, column 5, sets
    // key 4.
    lstAppointment->SetSortKey(Column - 1);
    // The direction flips at every click, whichever column was clicked before.
    lstAppointment->SetSortOrder(lstAppointment->SortOrder() == lvwAscending ? lvwDescending : lvwAscending);
}

QString frmEditAppointment::selectedPatientNo()
{
    const int item = lstAppointment->SelectedItem();
    // List rows count from 1, so anything lower means that no row is selected. The callers stop on
    // the empty string without a message of their own, since it has been shown here.
    if (item < 1) {
        MsgBox(QStringLiteral("Please select an appointment."), vbInformation,
               worklist::AppointmentAlertTitle);
        return {};
    }
    return lstAppointment->Text(item);
}

void frmEditAppointment::cmdPresent_Click()
{
    const QString patientNo = selectedPatientNo();
    if (patientNo.isEmpty()) return;
    if (MsgBox(QStringLiteral("Are you sure this Patient is present?"), vbOKCancel | vbCritical,
               worklist::AppointmentAlertTitle) != vbOK)
        return;
    // The status is written only after the user has confirmed. The window then closes, so one
    // opening of the list marks one patient present.
    common::Run(worklist::sql::AppointmentStatus(QStringLiteral("P"), patientNo));
    worklist::AppointmentRemark(QStringLiteral("Click Present; "));
    Unload();
}

void frmEditAppointment::cmdRevoke_Click()
{
    const QString patientNo = selectedPatientNo();
    if (patientNo.isEmpty()) return;
    if (MsgBox(QStringLiteral("Are you sure you want to revoke appointment?"), vbOKCancel | vbCritical,
               worklist::AppointmentAlertTitle) != vbOK)
        return;
    // The administrator is asked only where the section requires a login, and only after the user
    // has confirmed. A refusal leaves before anything is written.
    if (Prog.SetupLoginID && !ModFunc::AuthorizeAdministrator()) return;
    common::Run(worklist::sql::AppointmentStatus(QStringLiteral("R"), patientNo));
    MsgBox(QStringLiteral("Appointment has been revoked."), vbInformation, worklist::AppointmentAlertTitle);
    Init_Grid();
    worklist::AppointmentRemark(QStringLiteral("Click Revoke; "));
}

void frmEditAppointment::cmdEdit_Click()
{
    const int item = lstAppointment->SelectedItem();
    if (item < 1) {
        MsgBox(QStringLiteral("Please select an appointment."), vbInformation,
               worklist::AppointmentAlertTitle);
        return;
    }
    // The row is copied into the shared instance of the entry window before it is shown, using the
    // cell numbers set by the order of Columns.
    frmAppointment &w = frmAppointment::Default();
    w.txtNo->SetText(lstAppointment->Text(item));
    w.txtPatientName->SetText(lstAppointment->SubItem(item, 1));
    w.txtProcedure->SetText(lstAppointment->SubItem(item, 2));
    w.txtDoctor->SetText(lstAppointment->SubItem(item, 3));
    // The server's date is the fallback when the date cell cannot be read as a date, so the picker
    // still gets a valid one.
    const QDate today = StoredProcs::GetServerDate().date();
    w.dtpDate->SetValue(
        platform::WallClock(worklist::AppointmentDateOf(lstAppointment->SubItem(item, 4), today)));
    w.txtTime->SetText(lstAppointment->SubItem(item, 5));
    w.txtContact->SetText(lstAppointment->SubItem(item, 6));
    // New normally enables these two. They are enabled here because pressing New would replace the
    // appointment's date and time with the present ones.
    w.Frame1->SetEnabled(true);
    w.cmdSave->SetEnabled(true);
    w.Show(vbModal);
}

void frmEditAppointment::cmdCancel_Click()
{
    worklist::AppointmentRemark(QStringLiteral("Exit List of Appointment Form"));
    Unload();
}

namespace worklist {

void ShowAppointmentList()
{
    // The mode is set before the window is touched, because Form_Load reads it to choose the
    // listing.
    AppointmentMode = QStringLiteral("SHOW");
    frmEditAppointment &w = frmEditAppointment::Default();
    w.Command1->SetEnabled(false);
    w.cmdEdit->SetVisible(false);
    w.cmdPresent->SetVisible(true);
    w.Show(vbModal);
}

} // namespace worklist
