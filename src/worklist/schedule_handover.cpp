/*
 * Carries one row of the schedule list into the shared in-patient or out-patient request window.
 * LineOf first copies the cells into plain strings, so the values outlive the list when it is
 * closed. Each transfer then sets the window's Opening fields and syncs them, writes the patient's
 * controls, disables the identifying boxes, closes scheduling and shows the window modally. The
 * Opening fields must be in place before the first control is written, because that write loads
 * the window.
 */
#include "worklist/schedule_handover.h"

#include "worklist/schedule_rules.h"

#include "common/doctors.h"
#include "common/masters.h"
#include "common/state.h"
#include "platform/grid/flexgrid.h"
#include "requests/frminpatient.h"
#include "requests/frmoutpatient.h"

using common::Prog;
using namespace platform;

namespace worklist {

ScheduleLine LineOf(FlexGrid &grid, int row)
{
    // A column the grid does not have yields an empty string: with 17 columns, Gender at position
    // 17 is out of range and stays blank. The row is not checked, so the caller must pass a valid
    // one.
    auto at = [&](int col) { return col < grid.Cols() ? grid.TextMatrix(row, col) : QString(); };
    namespace C = ScheduleColumn;
    ScheduleLine l;
    l.hospNum = at(C::HospNum);
    l.idNum = at(C::IdNum);
    l.examId = at(C::ExamId);
    l.age = at(C::Age);
    l.lastName = at(C::LastName);
    l.firstName = at(C::GivenName);
    l.middleName = at(C::MiddleName);
    l.doctorId = at(C::DoctorId);
    l.gender = at(C::Gender);
    l.houseStreet = at(C::HouseStreet);
    l.town = at(C::Town);
    l.civilStatus = at(C::CivilStatus);
    l.barangay = at(C::Barangay);
    return l;
}

// The line must be the caller's own copy, and both request windows are reused default instances,
// so fields without a value in the line are cleared explicitly where they matter here.
void TransferScheduleToInPatient(const ScheduleLine &line, const std::function<void()> &closeScheduling)
{
    frmInPatient &w = frmInPatient::Default();
    w.Opening.SchedRequest = true;
    w.SetIdNum(line.idNum);
    w.Opening.ItemID.clear();
    // The listed exam's code travels in RequestingNurse.
    w.Opening.RequestingNurse = line.examId;
    w.SyncOpening();
    // The first control written loads the window in scheduled-request mode.
    w.txtHospNo->SetText(line.hospNum);
    w.txtAdmNo->SetText(line.idNum);
    // Set once more after the writes above have loaded the window, so scheduled mode holds for the
    // rest of the fill.
    w.Opening.SchedRequest = true;
    w.txtSname->SetText(line.lastName);
    w.txtFname->SetText(line.firstName);
    w.txtMname->SetText(line.middleName);
    w.txtAge->SetText(line.age);
    w.txtBarangay->SetText(line.barangay);
    w.txtTown->SetText(line.town);
    w.lblItemID->SetCaption(QString());
    // Looks up the account with the number read back from txtAdmNo, so that box has to be filled
    // first.
    w.txtAccountName->SetText(StoredProcs::SearchAccountCompany(w.txtAdmNo->Text()));
    w.txtPhilhealth->SetText(QString());
    w.txtCivil->SetText(line.civilStatus);
    w.txtGender->SetText(line.gender);
    w.txtDoctorID->SetText(line.doctorId);
    w.ComputeTotal();
    w.Opening.RoomClassID.clear();
    w.SyncOpening();
    for (TextBox *box : {w.txtHospNo.get(), w.txtAdmNo.get(), w.txtSname.get(), w.txtFname.get(),
                         w.txtMname.get(), w.txtRoomNo.get(), w.txtAdmDate.get(), w.txtBirth.get(),
                         w.txtAge.get(), w.txtHouse.get(), w.txtBarangay.get(), w.txtTown.get()})
        box->SetEnabled(false);
    // Has to precede Show, which blocks until the request window closes; otherwise the scheduling
    // window would stay open behind it. An empty function is skipped.
    if (closeScheduling) closeScheduling();
    w.Show(vbModal);
}

// Differs from the in-patient transfer in its fixed "OPD" room, its account lookups by
// registration number, the doctor's name and a combined address.
void TransferScheduleToOutPatient(const ScheduleLine &line, const std::function<void()> &closeScheduling)
{
    frmOutPatient &w = frmOutPatient::Default();
    w.Opening.SchedRequest = true;
    w.SetIdNum(line.idNum);
    w.Opening.RequestingNurse = line.examId;
    w.SyncOpening();
    // The first control written loads the window in scheduled-request mode.
    w.txtHospNo->SetText(line.hospNum);
    w.Opening.HospNum = line.hospNum;
    w.txtOPDNo->SetText(line.idNum);
    w.txtSname->SetText(line.lastName);
    w.txtFname->SetText(line.firstName);
    w.txtMname->SetText(line.middleName);
    w.txtRoomNo->SetText(QStringLiteral("OPD"));
    w.txtAge->SetText(line.age);
    w.txtAccountName->SetText(StoredProcs::SearchAccountText(line.idNum));
    w.txtAccountNum->SetText(StoredProcs::SearchAccountNumber(line.idNum));
    const QString company = StoredProcs::SearchAccountCompany(line.idNum);
    w.txtAccount->SetText(company);
    w.lblAccountName->SetCaption(company);
    w.txtPhilhealth->SetText(QString());
    w.txtTown->SetText(line.town);
    w.txtCivil->SetText(line.civilStatus);
    w.txtBarangay->SetText(line.barangay);
    w.txtDoctorID->SetText(line.doctorId);
    // Uses the code just written to txtDoctorID, trimmed so that padding does not enter the
    // lookup.
    w.txtDoctor->SetText(ModFunc::GetDoctorName(w.txtDoctorID->Text().trimmed()));
    w.Opening.Account.clear();
    // Street "12 Elm", barangay "North" and town "Hill" give "12 Elm North Hill". An empty part
    // still leaves its space.
    w.txtAddress->SetText(line.houseStreet + QLatin1Char(' ') + line.barangay + QLatin1Char(' ') + line.town);
    // Of these three request kinds just the scheduled one is left on, and SyncOpening follows so
    // that the window gets the final values.
    w.Opening.CashRequest = false;
    w.Opening.SchedRequest = true;
    w.Opening.NursingRequest = false;
    w.SyncOpening();
    for (TextBox *box : {w.txtHospNo.get(), w.txtOPDNo.get(), w.txtSname.get(), w.txtFname.get(),
                         w.txtMname.get(), w.txtRoomNo.get(), w.txtBirth.get(), w.txtAge.get(),
                         w.txtHouse.get(), w.txtBarangay.get(), w.txtTown.get()})
        box->SetEnabled(false);
    if (closeScheduling) closeScheduling();
    w.Show(vbModal);
}

} // namespace worklist
