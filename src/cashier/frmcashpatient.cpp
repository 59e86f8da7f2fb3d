/*
 * Finds the patient a cash receipt belongs to and opens the out-patient request window with that
 * patient and the receipt's exams. Walk-ins are listed in this window's grid and chosen with
 * Display, while out-patients and in-patients are picked through the shared radio search and
 * handed over at once. Each route fills a CashRow and ends in HandOver, which reads the receipt
 * from the hidden txtAssessNum box, checks its patient and collects the exam lines. The patient's
 * name has to be set before the window loads, because Form_Load takes the surname from it and
 * searches straight away.
 */
#include "cashier/frmcashpatient.h"

#include "cashier/cashpatient_rules.h"
#include "cashier/statements.h"

#include "assessment/frmwalkin.h"
#include "requests/frmoutpatient.h"
#include "requests/openers.h"

#include "common/clsfunction.h"
#include "common/color_scheme.h"
#include "common/session.h"
#include "common/state.h"
#include "lookups/clsloadexam.h"
#include "lookups/radiosearch_component.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/keys.h"
#include "platform/forms/layout.h"
#include "platform/vb/vb.h"

using common::Prog;
using namespace platform;

namespace {

// These texts are both the entries of the search box and the values its choice is compared with,
// so use the constants in both places.
const QString kCashKindWalkIn = QStringLiteral("Walk In");
const QString kCashKindOutPatient = QStringLiteral("Out-Patient");
const QString kCashKindInPatient = QStringLiteral("In-Patient");

void cashPatientRemark(const QString &remark)
{
    common::FunctionLib().Update_LogFile(Prog.CurrentEmployeeCode, remark);
}

// The headings the list shows until a search lists walk-in patients.
const std::vector<GridColumn> CashPatientDesignColumns = {{"", 200},
                                                          {"Hosp. No.", 1000},
                                                          {"OPDNum", 1000},
                                                          {"Lastname", 1500},
                                                          {"Firstname", 1500},
                                                          {"Middlename", 1300},
                                                          {"IDNum", 900},
                                                          {"Birthdate", 1100},
                                                          {"Age", 500},
                                                          {"AdmDate", 1000},
                                                          {"Sex", 500},
                                                          {"CivilStatus", 900},
                                                          {"HouseStreet", 1500},
                                                          {"Barangay", 1200},
                                                          {"Town", 1500},
                                                          {"HospPlan", 900},
                                                          {"AccountNum", 1000},
                                                          {"DoctorID", 900},
                                                          {"Doctor's Name", 1800}};

} // namespace

// Defaulted here, where clsLoadExam is a complete type, as the unique_ptr holding the loader needs
// that to delete it.
frmCashPatient::~frmCashPatient() = default;

void frmCashPatient::Design()
{
    FixedDialog(*this, QStringLiteral("List of Cash Patient"), 10600, 7000);
    common::DesignTitleBand(*this, *Shape2, *Label6, QStringLiteral("Cash Patient"), 700);
    Place({{lblSearchBy, nullptr, 120, 860, 1000, 255, "Search by"},
           {cboSearchBy, nullptr, 1150, 820, 1800, 315},
           {txtName, nullptr, 3050, 820, 5200, 315},
           {cmdSearch, nullptr, 8350, 790, 1050, 375, "Search"},
           {lblPatientName, nullptr, 120, 1300, 10200, 255},
           {grdOutPatient, nullptr, 120, 1650, 10260, 4300},
           // Below the client area: the window keeps the receipt there.
           {txtAssessNum, nullptr, 120, 7600, 1500, 315}});
    ButtonRow(10380, 6200,
              {{cmdAddNew, "&Add Walk-In Patient"}, {cmdDisplay, "&Display"}, {cmdClose, "&Close"}}, 1900);
    cboSearchBy->SetStyle(2);
    grdOutPatient->SetCols(19);
    grdOutPatient->SetRows(2);
    grdOutPatient->SetFixedRows(1);
    grdOutPatient->SetFixedCols(1);
    grdOutPatient->SetSelectionMode(flexSelectionByRow);
    SetGridColumns(*grdOutPatient, CashPatientDesignColumns);
    txtName->SetTabIndex(0);
    grdOutPatient->SetTabIndex(1);

    cboSearchBy->Click = [this] { cboSearchBy_Click(); };
    txtName->KeyPress = [this](int &KeyAscii) {
        if (KeyAscii != vbKeyReturn) return;
        // Zeroing the key consumes Enter, so the text box does not act on it as well as the
        // search.
        KeyAscii = 0;
        cmdSearch_Click();
    };
    cmdSearch->Click = [this] { cmdSearch_Click(); };
    cmdAddNew->Click = [this] { cmdAddNew_Click(); };
    cmdDisplay->Click = [this] { cmdDisplay_Click(); };
    grdOutPatient->DblClick = [this] {
        if (grdOutPatient->MouseRow() != 0) cmdDisplay_Click();
    };
    cmdClose->Click = [this] { cmdClose_Click(); };
}

void frmCashPatient::Form_Load()
{
    common::ApplyColorScheme({this, Shape2, Label6});
    cashPatientRemark(QStringLiteral("Open Cash Patient Listing; "));
    // This is the loader HandOver later classifies exams with. Form_Unload drops it, so the next
    // loading makes a new one for the section current then.
    ExamLoader().RevenueID = Prog.CurrentRevenueID;
    cboSearchBy->Clear();
    cboSearchBy->AddItem(kCashKindOutPatient);
    cboSearchBy->AddItem(kCashKindWalkIn);
    cboSearchBy->AddItem(kCashKindInPatient);
    cboSearchBy_Click();
    // Index 1 is Walk In, the second entry added above, so the order of the AddItem calls matters
    // here.
    cboSearchBy->SetListIndex(1);
    // Called directly so that the Add button matches the choice whether or not setting the index
    // raises Click.
    cboSearchBy_Click();
    lblPatientName->SetCaption(patientName_.trimmed());
    // Only the surname goes into the box, and the search that follows uses it, so the window opens
    // with the matching walk-ins listed.
    txtName->SetText(cashier::SurnameOf(patientName_));
    cmdSearch_Click();
}

void frmCashPatient::Form_Unload(int &)
{
    cashPatientRemark(QStringLiteral("Exit Cash Patient Listing; "));
    examLoader_.reset();
}

clsLoadExam &frmCashPatient::ExamLoader()
{
    // Made on first use. The reference is good only until Form_Unload resets the pointer, so do
    // not keep it beyond that.
    if (!examLoader_) examLoader_ = std::make_unique<clsLoadExam>();
    return *examLoader_;
}

void frmCashPatient::cboSearchBy_Click()
{
    cmdAddNew->SetEnabled(cboSearchBy->Text() == kCashKindWalkIn);
}

void frmCashPatient::cmdSearch_Click()
{
    const QString kind = cboSearchBy->Text();
    // One search object serves both registered kinds: when PatientListing returns true, the
    // matching Fill method reads the patient from that same object. Neither kind puts rows in this
    // window's grid.
    Dunmer::clsRadioSearch &search = Dunmer::ProgramRadioSearch();
    if (kind == kCashKindOutPatient) {
        if (search.PatientListing(txtName->Text(), 204, true)) FillOutPatientCashRequest();
    } else if (kind == kCashKindInPatient) {
        if (search.PatientListing(txtName->Text(), 205, true)) FillInPatientCashRequest();
    } else {
        // Whatever is not one of the two registered kinds is searched as a walk-in, an empty
        // choice included.
        SearchWalkIn();
    }
    // A hand-over may have unloaded the window by now. The remark depends on Prog alone, and code
    // added here should not count on the window's controls.
    cashPatientRemark(QStringLiteral("Click Display;"));
}

void frmCashPatient::SearchWalkIn()
{
    Recordset rs = common::Open(cashier::sql::CashPatients(txtName->Text()));
    // Without a match the grid keeps what it showed and no message appears.
    if (rs.IsOpen() && rs.RecordCount() > 0) {
        grdOutPatient->SetDataSource(rs);
        // Form_Load also searches, before the window is visible, and a control that is not showing
        // cannot take the focus.
        if (Visible() && grdOutPatient->Visible()) grdOutPatient->SetFocus();
    }
    rs.Close();
}

void frmCashPatient::cmdAddNew_Click()
{
    cashPatientRemark(QStringLiteral("Click Add Walk-In Patient; "));
    frmWalkIn &walkIn = frmWalkIn::Default();
    walkIn.Show(vbModal);
    // Repeats the search for the text still in the name box, and only when the walk-in window
    // reports a new entry.
    if (walkIn.NewEntry()) cmdSearch_Click();
}

void frmCashPatient::cmdDisplay_Click()
{
    FlexGrid &grid = *grdOutPatient;
    const int row = grid.Row();
    // The design grid already has a blank row 1 under its headings, so a valid row number does not
    // prove there is a patient; the empty hospital number gives the blank row away.
    if (grid.Rows() <= 1 || row < 1 || grid.Cols() <= colSex || grid.TextMatrix(row, colHospNum).isEmpty()) {
        MsgBox(QStringLiteral("Select a name first!"), vbExclamation, QStringLiteral("Outpatient Listing"));
        return;
    }
    // The grid's cells come from the walk-in query, so they are read into a CashRow for this kind
    // only.
    if (cboSearchBy->Text() == kCashKindWalkIn) {
        auto cell = [&](int col) { return grid.TextMatrix(row, col); };
        requests::CashRow cash;
        cash.source = requests::CashRow::Source::WalkIn;
        cash.idNum = cell(colIdNum);
        cash.hospNum = cell(colHospNum);
        cash.lastName = cell(colLastName);
        cash.firstName = cell(colFirstName);
        cash.middleName = cell(colMiddleName);
        cash.birthDate = cashier::WalkInBirthDate(cell(colBirthDate));
        cash.age = cell(colAge);
        cash.sex = cell(colSex);
        cash.civilStatus = cell(colCivilStatus);
        cash.house = cell(colHouse);
        cash.barangay = cell(colBarangay);
        cash.town = cell(colTown);
        HandOver(cash);
        return;
    }
    // A registered or admitted patient is picked with Search; Display opens
    // the request window as it stands.
    Unload();
    frmOutPatient::Default().Show(vbModal);
}

void frmCashPatient::cmdClose_Click()
{
    cashPatientRemark(QStringLiteral("Exit Cash Patient Listing; "));
    Unload();
}

namespace {

// Copies the fields the two registered kinds have in common. The caller sets the source, and for
// an admission adds the room and doctor.
void cashRowFromRecord(requests::CashRow &cash, const Galvet::PatientFields &p)
{
    cash.idNum = p.Idnumber;
    cash.hospNum = p.HospitalNumber;
    cash.lastName = p.LastName;
    cash.firstName = p.FirstName;
    cash.middleName = p.MiddleName;
    cash.birthDate = p.BirthDate;
    cash.age = p.Age;
    cash.sex = p.Sex;
    cash.civilStatus = p.CivilStatus;
    cash.house = p.HouseStreet;
    cash.barangay = p.Barangay;
    // Town and province travel as one text: "Alpha" and "Beta" become "Alpha, Beta".
    cash.town = p.Town + QStringLiteral(", ") + p.Province;
}

} // namespace

void frmCashPatient::FillOutPatientCashRequest()
{
    requests::CashRow cash;
    cash.source = requests::CashRow::Source::OutPatient;
    cashRowFromRecord(cash, Dunmer::ProgramRadioSearch().Outpatient());
    HandOver(cash);
}

void frmCashPatient::FillInPatientCashRequest()
{
    // A reference into the shared search object, so the values needed are copied into the cash row
    // before the hand-over.
    const Galvet::clsInpatientSearch &admission = Dunmer::ProgramRadioSearch().Inpatient();
    requests::CashRow cash;
    cash.source = requests::CashRow::Source::InPatient;
    cashRowFromRecord(cash, admission);
    cash.room = admission.RoomID;
    cash.attendingDr = admission.AttendingDr;
    cash.attendingDrId = admission.AttendingDrID;
    HandOver(cash);
}

// Returns false when the receipt is another patient's, otherwise the opener's own result. The
// three callers ignore it, as a refusal has already shown its message.
bool frmCashPatient::HandOver(requests::CashRow &cash)
{
    cash.orNumber = txtAssessNum->Text().trimmed();
    // The receipt's exams are read, and its patient checked, before the
    // request window is touched: a receipt of another patient opens nothing.
    std::vector<requests::CashExamLine> lines;
    // With no receipt number the query and the patient check are skipped, and the request opens
    // without exam lines.
    if (!cash.orNumber.isEmpty()) {
        Recordset rs = common::Open(
            cashier::sql::ReceiptExams(cash.orNumber, cashier::GroupTypeNumber(Prog.CurrentGtype)));
        clsLoadExam &loader = ExamLoader();
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
            // Checked on every row, not just the first: a mismatch on the third row abandons the
            // two lines already collected.
            if (const auto refusal =
                    cashier::ReceiptOfAnotherPatient(cash.orNumber, rs.Text(QStringLiteral("HospNum")),
                                                     rs.Text(QStringLiteral("PatientName")), cash.hospNum)) {
                // Closed before the message, which waits for the user, so the recordset is not
                // held open meanwhile.
                rs.Close();
                MsgBox(*refusal, vbExclamation, QStringLiteral("Cash Patient"));
                return false;
            }
            requests::CashExamLine line;
            line.code = rs.Text(QStringLiteral("Code"));
            line.description = rs.Text(QStringLiteral("Description"));
            // Val turns blank text into 0, so an empty price or amount does not stop the loading.
            // The quantity stays as text.
            line.price = platform::vb::Val(rs.Text(QStringLiteral("Price")));
            line.quantity = rs.Text(QStringLiteral("Quantity"));
            line.amount = platform::vb::Val(rs.Text(QStringLiteral("Amount")));
            loader.LoadExam(line.code);
            // A code the section does not know has no classification here
            // (the loader would still hold the line before's).
            line.classification = loader.Found ? loader.Classification : QString();
            lines.push_back(line);
        }
        rs.Close();
    }
    // The lines are captured by value because the callback can run after this function's own
    // vector is gone. Its argument is ignored: the same lines are given for any value.
    cash.examLines = [lines](const QString &) { return lines; };
    // Unloading is left to the opener, after the receipt and grid have been read. A refused
    // receipt never gets this far, so the list stays open for another choice.
    cash.beforeShow = [this] { Unload(); };
    return requests::OpenOutPatientForCashRequest(cash);
}
