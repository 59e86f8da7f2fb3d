/*
 * Fills and shows the in-patient and out-patient request windows for a plain command, a ward's
 * request, a schedule or a paid receipt. The patient's texts come either from an admission or
 * visit found by number or from the row handed in, and gaps such as the account or the attending
 * doctor are looked up by registration number. The openers work on the shared Default() window and
 * pass request settings through its Opening member; those that change Opening call SyncOpening()
 * after the last change and before Show(). Ward and cash rows may carry a beforeShow callback,
 * which runs between the filling and the modal Show().
 */
#include "requests/openers.h"

#include "requests/frminpatient.h"
#include "requests/frmoutpatient.h"
#include "requests/patient_header.h"

#include "common/doctors.h"
#include "common/institution.h"
#include "common/masters.h"
#include "common/request_grid.h"
#include "common/state.h"
#include "components/galvet.h"
#include "platform/vb/vb.h"

#include <cmath>

using common::Prog;
using namespace platform;

namespace requests {

namespace {

// Copies the texts HeaderOf() prepared from the admission, then shuts the identity boxes. House,
// barangay, town and the account stay as they were, unlike inPatientFromList(), which shuts the
// address boxes too.
void fillInPatientHeader(frmInPatient &w, const Galvet::clsInpatientSearch &admission)
{
    const AdmissionHeader h = HeaderOf(admission);
    w.txtHospNo->SetText(h.hospNo);
    w.txtAdmNo->SetText(h.admNo);
    w.txtSname->SetText(h.lastName);
    w.txtFname->SetText(h.firstName);
    w.txtMname->SetText(h.middleName);
    w.txtRoomNo->SetText(h.roomNo);
    w.txtAdmDate->SetText(h.admDate);
    w.txtBirth->SetText(h.birth);
    w.txtAge->SetText(h.age);
    w.txtHouse->SetText(h.house);
    w.txtBarangay->SetText(h.barangay);
    w.txtTown->SetText(h.town);
    // The account goes to two places, the window's own PatientAccount and the box, and both must
    // hold the same text.
    w.PatientAccount = h.account;
    w.txtAccountName->SetText(h.account);
    w.txtCivil->SetText(h.civil);
    w.optSex(h.sexIndex)->SetValue(true);
    w.txtGender->SetText(h.gender);
    for (TextBox *box :
         {w.txtHospNo.get(), w.txtAdmNo.get(), w.txtSname.get(), w.txtFname.get(), w.txtMname.get(),
          w.txtRoomNo.get(), w.txtAdmDate.get(), w.txtBirth.get(), w.txtAge.get()})
        box->SetEnabled(false);
}

// The header of a visit, as the main window and the lists fill it.
void fillOutPatientHeader(frmOutPatient &w, const Galvet::PatientFields &visit)
{
    // The registration number is the key of the three account look-ups below; the rest of the
    // header comes straight from the visit.
    const QString reg = visit.Idnumber;
    w.txtHospNo->SetText(visit.HospitalNumber);
    w.txtOPDNo->SetText(reg);
    w.txtSname->SetText(visit.LastName);
    w.txtFname->SetText(visit.FirstName);
    w.txtMname->SetText(visit.MiddleName);
    w.txtRoomNo->SetText(QStringLiteral("OPD"));
    w.txtBirth->SetText(visit.BirthDate);
    w.txtAge->SetText(visit.Age);
    w.txtAccountName->SetText(StoredProcs::SearchAccountText(reg));
    w.txtAccountNum->SetText(StoredProcs::SearchAccountNumber(reg));
    // Looked up once and used for both the box and the caption, so the two cannot differ.
    const QString company = StoredProcs::SearchAccountCompany(reg);
    w.txtAccount->SetText(company);
    w.lblAccountName->SetCaption(company);
    w.txtPhilhealth->SetText(QString());
    w.optSex(SexIndex(visit.Sex))->SetValue(true);
    w.txtGender->SetText(GenderText(visit.Sex));
    w.txtCivil->SetText(ModFunc::GetCivilStatus(visit.CivilStatus));
    w.txtHouse->SetText(visit.HouseStreet);
    w.txtBarangay->SetText(visit.Barangay);
    w.txtTown->SetText(visit.Town + QStringLiteral(", ") + visit.Province);
    // These two joined texts are read back from the boxes, so they must follow the lines that fill
    // them: age 34 and gender Female give "34/Female".
    w.txtAgeSex->SetText(w.txtAge->Text() + QStringLiteral("/") + w.txtGender->Text());
    w.txtAddress->SetText(w.txtHouse->Text() + QStringLiteral(" ") + w.txtBarangay->Text() +
                          QStringLiteral(" ") + w.txtTown->Text());
}

// Shuts the identity and address boxes but not the account or doctor boxes. The ward and schedule
// openers call it; OpenOutPatient() and the cash request do not.
void disableOutPatientHeader(frmOutPatient &w)
{
    for (TextBox *box : {w.txtHospNo.get(), w.txtOPDNo.get(), w.txtSname.get(), w.txtFname.get(),
                         w.txtMname.get(), w.txtRoomNo.get(), w.txtBirth.get(), w.txtAge.get(),
                         w.txtHouse.get(), w.txtBarangay.get(), w.txtTown.get()})
        box->SetEnabled(false);
}

// A ward row may name no doctor: the registration's attending doctor then.
void attendingWhenNoDoctor(frmOutPatient &w, const QString &reg)
{
    // Blanks count as no doctor, but the "0" that OpenOutPatient() writes under
    // SetupOutsideDoctors counts as one, so no attending doctor is looked up then.
    if (!w.txtDoctorID->Text().trimmed().isEmpty()) return;
    w.txtDoctorID->SetText(ModFunc::GetAttendingDoctor(reg));
    const QString doctor = w.txtDoctorID->Text().trimmed();
    // When the registration has no attending doctor either, the name box keeps the text it had.
    if (!doctor.isEmpty()) w.txtDoctor->SetText(ModFunc::GetDoctorName(doctor));
}

// What the ward-request list sets before the window loads, and the load:
// the list's own rule on Send for Payment touches the window.
void openForWardRequest(frmRequestWindow &w, const WardRow &row)
{
    w.Opening.NursingRequest = true;
    w.SetIdNum(row.idNum);
    w.Opening.ItemID = row.itemId;
    w.Opening.RequestingNurse = row.requestingNurse;
    w.SyncOpening();
    // The test asks whether the list gave a rule, not what it says: a rule of false still enters
    // here and hides the button.
    if (row.showSendPayment) w.cmdSendPayment->SetVisible(*row.showSendPayment);
}

// A date of the list row as the header boxes show it.
QString rowDate(const QString &text)
{
    // Blank text is answered before Format() sees it, so a missing date shows as an empty box. 5
    // March 1980 shows as 03/05/1980.
    return text.trimmed().isEmpty() ? QString() : platform::vb::Format(text, QStringLiteral("mm/dd/yyyy"));
}

// The boxes both windows fill alike from the list row.
void fillFromWardHeader(frmRequestWindow &w, const WardHeader &h)
{
    w.txtSname->SetText(h.lastName);
    w.txtFname->SetText(h.firstName);
    w.txtMname->SetText(h.middleName);
    w.txtBirth->SetText(rowDate(h.birthDate));
    w.txtAge->SetText(h.age);
    w.txtHouse->SetText(h.house);
    w.txtBarangay->SetText(h.barangay);
    w.txtTown->SetText(h.town);
}

// Sets the option button and the gender text from one comparison so that they agree. The
// comparison is exact: a lower-case "m" or an empty text selects option 1, Female.
void sexAndCivilStatus(frmRequestWindow &w, const WardHeader &h)
{
    w.txtCivil->SetText(h.civilStatus);
    const bool male = h.sex == QLatin1String("M");
    w.optSex(male ? 0 : 1)->SetValue(true);
    w.txtGender->SetText(male ? QStringLiteral("Male") : QStringLiteral("Female"));
}

// The ward's exam priced on its line as the clerk's code entry would; only
// a priced exam may be saved.
void priceWardExam(frmInPatient &w, const QString &itemId)
{
    // Stays true when the ward's amounts stand: no line is looked for, and both buttons are opened
    // at the end.
    bool priced = true;
    if (!common::WardAmountsStand()) {
        // An empty code (numbered setting 51 neither 0 nor 1) prices nothing.
        // Only the ward's own line is priced: a request the load did not
        // find gets no line made up from its code.
        int line = -1;
        // Without a session there is no grid to search; line stays -1 and the exam counts as not
        // priced.
        if (RequestSession *session = w.Session()) {
            common::GridCells &grid = session->Grid();
            const common::GridColumns &cols = session->Cols();
            // Row 0 is skipped as the header row. The search stops at the first match, so if the
            // code stands on two lines the upper one is priced. Codes are compared without
            // surrounding blanks.
            for (int r = 1; r < grid.Rows() && line < 0; ++r)
                if (!itemId.trimmed().isEmpty() && grid.Text(r, cols.code).trimmed() == itemId.trimmed())
                    line = r;
            if (line > 0) {
                // ValidateExams() is handed only the code, so the current cell is first put on the
                // ward's line and its code column.
                grid.SetRow(line);
                grid.SetCol(cols.code);
            }
        }
        // With no line found, the && stops before ValidateExams(), and the result is false.
        priced = line > 0 && w.ValidateExams(itemId);
    }
    // Both buttons are set either way, so this overrides whatever state the loading gave them.
    w.cmdSave->SetEnabled(priced);
    w.cmdPrint->SetEnabled(priced);
}

// The same for the scheduling window: the hospital-number box touches it.
void openForSchedule(frmRequestWindow &w, const ScheduleRow &row)
{
    w.Opening.SchedRequest = true;
    w.SetIdNum(row.idNum);
    w.Opening.RequestingNurse = row.requestingPerson;
    w.SyncOpening();
    // The empty text is only the touch; the real number arrives when the caller finds the
    // admission or visit, and the box stays empty otherwise.
    w.txtHospNo->SetText(QString());
}

} // namespace

void OpenInPatient()
{
    frmInPatient::Default().Show(vbModal);
}

void OpenOutPatient(const Galvet::clsOutpatientSearch &visit)
{
    frmOutPatient &w = frmOutPatient::Default();
    // The number and HospNum go in before the first box is touched, because that touch loads the
    // window with them.
    w.SetIdNum(visit.Idnumber);
    w.Opening.HospNum = visit.HospitalNumber;
    w.txtHospNo->SetText(QString()); // loads the window
    fillOutPatientHeader(w, visit);
    if (Prog.SetupOutsideDoctors) w.txtDoctorID->SetText(QStringLiteral("0"));
    // Cleared before the attending doctor is looked for, so a name appears only if that look-up
    // supplies one.
    w.txtDoctor->SetText(QString());
    w.txtFileNumber->SetText(ModFunc::SearchFileNumber(visit.HospitalNumber.trimmed()));
    attendingWhenNoDoctor(w, visit.Idnumber);
    // The visit's own company is kept here, while the ward and schedule openers of this window
    // clear Account.
    w.Opening.Account = visit.company;
    w.Opening.CompanyClassID = visit.CompanyClassID;
    w.SyncOpening();
    w.Show(vbModal);
}

namespace {

// Shows the texts of the list row instead of reading the admission; only the account is looked up.
// The boxes are shut after filling, address included.
void inPatientFromList(const WardRow &row, const WardHeader &h)
{
    frmInPatient &w = frmInPatient::Default();
    openForWardRequest(w, row);
    w.txtHospNo->SetText(h.hospNum);
    w.txtAdmNo->SetText(row.idNum);
    fillFromWardHeader(w, h);
    w.txtRoomNo->SetText(h.room);
    w.txtAdmDate->SetText(rowDate(h.admDate));
    w.lblItemID->SetCaption(row.itemId);
    // Reads the number back from the box, so txtAdmNo must be filled first.
    w.txtAccountName->SetText(StoredProcs::SearchAccountText(w.txtAdmNo->Text()));
    w.txtPhilhealth->SetText(StoredProcs::ReturnEmptyText2(QString()));
    sexAndCivilStatus(w, h);
    // Numbered setting 51 read as a number: 0 prices the ward's exam, 1
    // leaves it as the ward priced it; another value prices nothing.
    const bool priceIt = platform::vb::Val(Prog.RisSetting51) == 0;
    w.ValidateStat();
    w.ComputeTotal();
    w.GetDiagnosis();
    w.Opening.NursingRemarks = row.remarks;
    w.Opening.RoomClassID = h.roomClass;
    w.SyncOpening();
    for (TextBox *box : {w.txtHospNo.get(), w.txtAdmNo.get(), w.txtSname.get(), w.txtFname.get(),
                         w.txtMname.get(), w.txtRoomNo.get(), w.txtAdmDate.get(), w.txtBirth.get(),
                         w.txtAge.get(), w.txtHouse.get(), w.txtBarangay.get(), w.txtTown.get()})
        box->SetEnabled(false);
    w.txtPReason->SetText(row.remarks);
    // An empty code matches no line. With setting 51 at 2, priceIt is false, the code passed is
    // empty, and Save and Print are shut unless WardAmountsStand() holds; at 0 the row's exam is
    // passed and priced.
    priceWardExam(w, priceIt ? row.itemId : QString());
    // The callback is optional, and calling an empty std::function would throw, hence the test.
    if (row.beforeShow) row.beforeShow();
    w.Show(vbModal);
}

// Counterpart of inPatientFromList() for a registration: no exam is priced, but the requesting
// doctor and the account number and company are filled in.
void outPatientFromList(const WardRow &row, const WardHeader &h)
{
    frmOutPatient &w = frmOutPatient::Default();
    openForWardRequest(w, row);
    w.txtHospNo->SetText(h.hospNum);
    w.Opening.HospNum = h.hospNum;
    w.txtOPDNo->SetText(row.idNum);
    fillFromWardHeader(w, h);
    w.txtRoomNo->SetText(QStringLiteral("OPD"));
    w.txtAccountName->SetText(StoredProcs::SearchAccountText(row.idNum));
    w.txtAccountNum->SetText(StoredProcs::SearchAccountNumber(row.idNum));
    w.txtAccount->SetText(StoredProcs::SearchAccountCompany(row.idNum));
    w.lblAccountName->SetCaption(StoredProcs::SearchAccountCompany(row.idNum));
    w.txtPhilhealth->SetText(StoredProcs::ReturnEmptyText(QString()));
    sexAndCivilStatus(w, h);
    // A doctor the row names keeps the row's name, even an empty one.
    w.txtDoctorID->SetText(h.doctorId);
    w.txtDoctor->SetText(h.doctorName);
    // Must follow the row's doctor: it acts only if the ID just written is blank, and then may
    // replace the name as well.
    attendingWhenNoDoctor(w, row.idNum);
    w.txtAgeSex->SetText(w.txtAge->Text() + QStringLiteral("/") + w.txtGender->Text());
    w.txtAddress->SetText(w.txtHouse->Text() + QStringLiteral(" ") + w.txtBarangay->Text() +
                          QStringLiteral(" ") + w.txtTown->Text());
    w.Opening.Account.clear();
    w.Opening.CashRequest = false;
    w.Opening.NursingRequest = true;
    w.SyncOpening();
    disableOutPatientHeader(w);
    w.Opening.NursingRemarks = row.remarks;
    // Needed a second time because NursingRemarks was set after the previous call.
    w.SyncOpening();
    w.txtPReason->SetText(row.remarks);
    w.GetDiagnosis();
    if (row.beforeShow) row.beforeShow();
    w.Show(vbModal);
}

} // namespace

void OpenInPatientForWardRequest(const WardRow &row)
{
    // A row with its own header takes the other path and ends there; below, the header comes from
    // the admission itself.
    if (row.header) {
        inPatientFromList(row, *row.header);
        return;
    }
    frmInPatient &w = frmInPatient::Default();
    openForWardRequest(w, row);
    Galvet::clsInpatientSearch admission;
    // If the admission is not found, the header boxes and RoomClassID stay as they are, and the
    // window still opens.
    if (admission.FillUpProperty(row.idNum)) {
        fillInPatientHeader(w, admission);
        w.Opening.RoomClassID = admission.RoomClassID;
    }
    w.ValidateStat();
    w.ComputeTotal();
    w.GetDiagnosis();
    w.Opening.NursingRemarks = row.remarks;
    w.SyncOpening();
    w.txtPReason->SetText(row.remarks);
    // The code is passed whatever setting 51 holds, so on this path WardAmountsStand() alone
    // decides whether pricing is skipped.
    priceWardExam(w, row.itemId);
    if (row.beforeShow) row.beforeShow();
    w.Show(vbModal);
}

void OpenOutPatientForWardRequest(const WardRow &row)
{
    if (row.header) {
        outPatientFromList(row, *row.header);
        return;
    }
    frmOutPatient &w = frmOutPatient::Default();
    openForWardRequest(w, row);
    Galvet::clsOutpatientSearch visit;
    if (visit.FillUpProperty(row.idNum)) {
        fillOutPatientHeader(w, visit);
        w.Opening.HospNum = visit.HospitalNumber;
    }
    // Runs even when the visit was not found, since it needs only the row's registration number.
    attendingWhenNoDoctor(w, row.idNum);
    w.Opening.Account.clear();
    w.Opening.CashRequest = false;
    w.Opening.NursingRemarks = row.remarks;
    w.SyncOpening();
    w.txtPReason->SetText(row.remarks);
    w.GetDiagnosis();
    // Comes after the header is filled, and shuts the boxes even if no visit was found.
    disableOutPatientHeader(w);
    if (row.beforeShow) row.beforeShow();
    w.Show(vbModal);
}

void OpenInPatientForSchedule(const ScheduleRow &row)
{
    frmInPatient &w = frmInPatient::Default();
    // Set ahead of openForSchedule(), which syncs Opening and loads the window; later it would
    // miss that load.
    w.Opening.ItemID = row.itemId;
    openForSchedule(w, row);
    Galvet::clsInpatientSearch admission;
    if (admission.FillUpProperty(row.idNum)) {
        fillInPatientHeader(w, admission);
        w.Opening.RoomClassID = admission.RoomClassID;
    }
    w.lblItemID->SetCaption(row.itemId);
    w.txtDoctorID->SetText(row.doctorId);
    w.ComputeTotal();
    // openForSchedule() synced before RoomClassID was known, so the values are passed on once
    // more.
    w.SyncOpening();
    w.Show(vbModal);
}

void OpenOutPatientForSchedule(const ScheduleRow &row)
{
    frmOutPatient &w = frmOutPatient::Default();
    openForSchedule(w, row);
    Galvet::clsOutpatientSearch visit;
    if (visit.FillUpProperty(row.idNum)) {
        fillOutPatientHeader(w, visit);
        w.Opening.HospNum = visit.HospitalNumber;
    }
    w.Opening.Account.clear();
    w.Opening.CashRequest = false;
    // Marks the request as not coming from a ward; the SchedRequest set by openForSchedule() stays
    // on.
    w.Opening.NursingRequest = false;
    w.SyncOpening();
    disableOutPatientHeader(w);
    w.Show(vbModal);
}

namespace {

// The civil-status option of a code: none for no code; a whole number 0 to
// 5 names its option; any other text, or a number no option has, is
// "Single".
std::optional<int> cashCivilIndex(const QString &code)
{
    if (code.isEmpty()) return std::nullopt;
    // Checked before Val(), which reads leading digits and would take "3x" as 3. A text of blanks
    // is not empty, so it also ends here as 1.
    if (!platform::vb::IsNumeric(code)) return 1;
    const double value = platform::vb::Val(code);
    // "3" passes and gives 3; "2.5" differs from its floor 2 and gives 1; "7" is above 5 and gives
    // 1.
    if (value != std::floor(value) || value < 0 || value > 5) return 1;
    return static_cast<int>(value);
}

// The receipt's exams into the grid from row 1, each in the current section.
void fillCashLines(frmOutPatient &w, const std::vector<CashExamLine> &lines)
{
    // The caller must already have set the grid to one row more than there are exams; no rows are
    // added here.
    FlexGrid &grid = *w.grdTable;
    for (int i = 1; i <= static_cast<int>(lines.size()); ++i) {
        // Grid rows count from 1 below the header while the vector counts from 0, so row 1 takes
        // lines[0].
        const CashExamLine &line = lines[static_cast<size_t>(i - 1)];
        grid.SetTextMatrix(i, 1, Prog.CurrentRevenueID);
        grid.SetTextMatrix(i, 2, line.code);
        grid.SetTextMatrix(i, 3, line.description);
        // Price and amount are numbers and get two decimals, 350 becoming "350.00"; the quantity
        // is already text and goes in unchanged.
        grid.SetTextMatrix(i, 4, platform::vb::Format(line.price, QStringLiteral("0.00")));
        grid.SetTextMatrix(i, 5, line.quantity);
        grid.SetTextMatrix(i, 6, platform::vb::Format(line.amount, QStringLiteral("0.00")));
        grid.SetTextMatrix(i, 7, line.classification);
    }
    // The lines stand as looked up: saving takes them as they are, and
    // charges each paid line of the receipt only while it is still waiting.
    if (RequestSession *session = w.Session()) {
        session->ConfirmLoadedLines();
        // Ties grid row i to the receipt's exam by its trimmed code; the row numbers must match
        // those filled above.
        for (int i = 1; i <= static_cast<int>(lines.size()); ++i)
            session->Line(i).receiptItem = lines[static_cast<size_t>(i - 1)].code.trimmed();
    }
}

// Fills the window for the row; false when a walk-in's receipt lists no
// exam (nothing is to be shown).
bool fillForCashRequest(frmOutPatient &w, const CashRow &row)
{
    using Source = CashRow::Source;
    const QString reg = row.idNum;
    w.SetIdNum(reg);
    if (row.source == Source::InPatient)
        w.lblRequestCaption->SetCaption(QStringLiteral("In-Patient Cash Request Entry"));
    w.txtHospNo->SetText(row.hospNum); // loads the window
    w.Opening.HospNum = row.hospNum;
    w.SyncOpening();
    w.txtOPDNo->SetText(reg);
    w.txtSname->SetText(row.lastName);
    w.txtFname->SetText(row.firstName);
    w.txtMname->SetText(row.middleName);
    w.txtRoomNo->SetText(row.source == Source::InPatient ? row.room : QStringLiteral("OPD"));
    w.txtBirth->SetText(row.birthDate);
    w.txtAge->SetText(row.age);
    w.txtAccountName->SetText(StoredProcs::SearchAccountText(reg));
    w.txtAccountNum->SetText(StoredProcs::SearchAccountNumber(reg));
    w.txtAccount->SetText(StoredProcs::SearchAccountCompany(reg));
    w.lblAccountName->SetCaption(StoredProcs::SearchAccountCompany(reg));
    w.txtPhilhealth->SetText(StoredProcs::ReturnEmptyText(reg));
    const bool male = row.sex == QLatin1String("M");
    w.optSex(male ? 0 : 1)->SetValue(true);
    w.txtGender->SetText(male ? QStringLiteral("Male") : QStringLiteral("Female"));
    // Tests whether there is a status, not its value, so code 0 still selects option 0. Without a
    // code, option 1 is selected but txtCivil is not written.
    if (const std::optional<int> civil = cashCivilIndex(row.civilStatus)) {
        w.optCivil(*civil)->SetValue(true);
        w.txtCivil->SetText(w.optCivil(*civil)->Caption());
    } else {
        w.optCivil(1)->SetValue(true);
    }
    w.txtHouse->SetText(row.house);
    w.txtBarangay->SetText(row.barangay);
    w.txtTown->SetText(row.town);
    // Only admitted patients bring a doctor in the row; for the others, or if that ID is blank,
    // attendingWhenNoDoctor() below asks the registration.
    if (row.source == Source::InPatient) {
        w.txtDoctor->SetText(row.attendingDr);
        w.txtDoctorID->SetText(row.attendingDrId);
    }
    w.txtAgeSex->SetText(w.txtAge->Text() + QStringLiteral("/") + w.txtGender->Text());
    w.txtAddress->SetText(w.txtHouse->Text() + QStringLiteral(" ") + w.txtBarangay->Text() +
                          QStringLiteral(" ") + w.txtTown->Text());
    attendingWhenNoDoctor(w, reg);

    const QString receipt = row.orNumber.trimmed();
    // Without a receipt the header alone is enough: the window is shown, and neither the grid nor
    // CashRequest is touched.
    if (receipt.isEmpty()) return true;
    w.txtORNo->SetText(receipt);
    const std::vector<CashExamLine> lines =
        row.examLines ? row.examLines(receipt) : std::vector<CashExamLine>{};
    if (lines.empty() && row.source == Source::WalkIn) return false;
    // One extra row for the header: three exams need four rows, and a receipt without exams leaves
    // the header row alone.
    w.grdTable->SetRows(static_cast<int>(lines.size()) + 1);
    fillCashLines(w, lines);
    // An out-patient's NursingRequest is left as it stands. A walk-in reaches this point only with
    // exams, so CashRequest is then set for it below.
    if (row.source != Source::OutPatient) w.Opening.NursingRequest = false;
    // A registered out-patient's receipt without exams opens as a plain
    // request.
    if (!lines.empty() || row.source == Source::InPatient) w.Opening.CashRequest = true;
    w.SyncOpening();
    return true;
}

} // namespace

bool OpenOutPatientForCashRequest(const CashRow &row)
{
    frmOutPatient &w = frmOutPatient::Default();
    bool show = false;
    // Covers the filling only; an exception from beforeShow or Show() passes through without this
    // unloading.
    try {
        show = fillForCashRequest(w, row);
    } catch (...) {
        // A request window filled halfway is never left for the next opener.
        if (w.IsLoaded()) w.Unload();
        // Passes the same exception on, so the caller still learns why nothing opened.
        throw;
    }
    if (!show) {
        if (w.IsLoaded()) w.Unload();
        return false;
    }
    // Runs only once it is settled that the window will show, so the caller's own window is not
    // closed when the result is false.
    if (row.beforeShow) row.beforeShow();
    w.Show(vbModal);
    return true;
}

} // namespace requests
