// The request windows themselves: layout, the patient pick with its
// refusals, the entry box's place over the grid, complete and new rows,
// removing rows, Save and Cancel.
#include "unitrequests/frmmedentry.h"

#include "common/clsfunction.h"
#include "common/color_scheme.h"
#include "common/messages.h"
#include "common/rights.h"
#include "common/session.h"
#include "common/state.h"
#include "lookups/clsoutpatientsearch.h"
#include "lookups/radiosearch_component.h"
#include "platform/forms/layout.h"
#include "platform/vb/vb.h"
#include "unitrequests/openers.h"
#include "unitrequests/statements.h"

#include <cmath>
#include <optional>

using common::Prog;
using platform::MsgBox;

namespace unitrequests {

namespace {

// A flag column read as a number: "1", "True" and the like; Null reads as
// nothing.
std::optional<double> flagValue(const platform::Recordset &rs, const QString &column)
{
    // Null stays apart from 0 because the callers treat it differently: the out-patient cash basis
    // test refuses on Null, while the confined patient's tests let it pass.
    if (rs.IsNull(column)) return std::nullopt;
    const QString t = rs.Text(column).trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return 1;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return 0;
    return platform::vb::Val(t);
}

} // namespace

void frmMedEntry::Design()
{
    const MedicationKind &kind = Kind();
    platform::FixedDialog(*this, kind.caption, 10400, 7200);
    // Lets the form see keys before the focused control does, which the F3 handling in
    // Form_KeyDown depends on.
    SetKeyPreview(true);

    fraPatientInfo->SetCaption(QStringLiteral("Patient's Info"));
    fraPatientInfo->Move(120, 120, 7400, 1500);
    platform::Place({
        {lblHospNum, fraPatientInfo, 120, 300, 1100, 285, "Hosp. No. "},
        {txtHospNum, fraPatientInfo, 1250, 270, 1500, 315},
        {lblIDNum, fraPatientInfo, 2900, 300, 900, 285, "Adm. No. "},
        {txtIDNum, fraPatientInfo, 3850, 270, 1500, 315},
        {lblRoomNo, fraPatientInfo, 5450, 300, 900, 285, "Room No. "},
        {txtRoomNo, fraPatientInfo, 6350, 270, 900, 315},
        {lblPname, fraPatientInfo, 120, 700, 1100, 285, "Patient Name "},
        {txtPname, fraPatientInfo, 1250, 670, 4100, 315},
        {lblAgeSex, fraPatientInfo, 5450, 700, 900, 285, "Age/ Sex"},
        {txtAgeSex, fraPatientInfo, 6350, 670, 900, 315},
    });
    txtPname->KeepsEscape = true;
    for (platform::TextBox *box : {txtHospNum.get(), txtIDNum.get(), txtAgeSex.get(), txtRoomNo.get()})
        box->SetLocked(true);

    fraPatientType->SetCaption(QStringLiteral("Patient Type"));
    fraPatientType->Move(7650, 120, 2550, 1500);
    platform::Place({{optType(1), fraPatientType, 200, 350, 2200, 315, "&OPD Patients"},
                     {optType(2), fraPatientType, 200, 800, 2200, 315, "&Confined Patients"}});

    // The supply window keeps its grid in a frame that opens with a pick.
    QWidget *gridHost = nullptr;
    // Left and top count from the container: 1800 is measured on the form, while the supply
    // window's 300 is measured inside the frame, which itself starts at 1700.
    double gridLeft = 120, gridTop = 1800;
    if (kind.supply) {
        fmeItemList->SetCaption(QStringLiteral("Item List"));
        fmeItemList->Move(120, 1700, 10080, 4300);
        fmeItemList->SetEnabled(false);
        gridHost = fmeItemList;
        gridLeft = 120;
        gridTop = 300;
    } else {
        fmeItemList->SetVisible(false);
    }
    mshflexEntry->Move(gridLeft, gridTop, 9840, 3850);
    txtEntry->Move(gridLeft, gridTop, 1000, 285);
    txtEntry->KeepsEscape = true;
    if (gridHost) {
        // The grid and the entry box need the same container, because PutTextBox adds the grid's
        // own Left and Top to the cell's position. In different containers the box would stand
        // away from its cell.
        mshflexEntry->SetContainer(gridHost);
        txtEntry->SetContainer(gridHost);
    }
    // The box overlaps the grid and has to be in front of it to be seen.
    txtEntry->ZOrder(0);
    mshflexEntry->SetFixedRows(1);
    mshflexEntry->SetFixedCols(1);

    lblMessage->Move(120, 6150, 5800, 285);
    platform::ButtonRow(
        10200, 6450, {{cmdMedOption(0), "&Save"}, {cmdMedOption(1), "&Cancel"}, {cmdMedOption(2), "&Delete"}},
        1300);
    // No patient is picked yet. enableEntry turns Save on with the first pick that passes.
    if (kind.supply) cmdMedOption(0)->SetEnabled(false);

    txtPname->KeyPress = [this](int &KeyAscii) { txtPname_KeyPress(KeyAscii); };
    mshflexEntry->EnterCell = [this] { mshflexEntry_EnterCell(); };
    mshflexEntry->LeaveCell = [this] { mshflexEntry_LeaveCell(); };
    cmdMedOption.Click = [this](int Index) { cmdMedOption_Click(Index); };
    txtEntry->Change = [this] { txtEntry_Change(); };
    txtEntry->GotFocus = [this] { txtEntry_GotFocus(); };
    txtEntry->KeyPress = [this](int &KeyAscii) { txtEntry_KeyPress(KeyAscii); };
    txtEntry->KeyDown = [this](int &KeyCode, int Shift) { txtEntry_KeyDown(KeyCode, Shift); };
}

void frmMedEntry::Form_Load()
{
    const MedicationKind &kind = Kind();
    common::ApplyColorScheme({this});
    common::FunctionLib().Update_LogFile(Prog.CurrentEmployeeCode, kind.openRemark);

    // The arrays follow the column order of the format string below: a code takes up to 5
    // characters, a description 35, a quantity 3, remarks 30. ExemptCols[2] = 5 keeps the box off
    // the Amount column. The entries left at 0 keep it off column 0, the line number, as well.
    ColMaxLength = {0, 5, 35, 8, 3, 3, 30, 0};
    ExemptCols[2] = 5;
    ColNumeric[4] = ColNumeric[5] = true;
    RowCounter = 1;
    doctor_.clear();
    passedHosp_.clear();
    passedId_.clear();
    passedName_.clear();
    optType(2)->SetValue(true);

    platform::FlexGrid &g = *mshflexEntry;
    g.Clear();
    g.SetFormatString(
        QStringLiteral("<# |<Code |<Item Description    |<Freq.  |<Quantity|<Amount |<Remarks    |"));
    g.SetCols(medcol::Count);
    // clearLines writes to each of the medcol columns, so the column count has to be set first.
    clearLines();

    // The widths, in the order they build on each other.
    const double h3 = g.ColWidth(medcol::Freq);
    // The Freq width is read above before it is overwritten below, since the other widths derive
    // from it. A Freq width of 900, for instance, gives w0 = 350 and w1 = 850, so the description
    // gets 3400, or 4400 in the supply window, where Freq is hidden. With the grid 9840 wide, w4
    // is 894 and Remarks gets 2288.
    const double w4 = std::floor(std::round(g.Width()) / 11);
    const double w0 = std::floor(h3 / 3) + 50;
    const double w1 = w0 + 500;
    g.SetColWidth(medcol::Quantity, w4);
    g.SetColWidth(medcol::Number, w0);
    g.SetColWidth(medcol::Code, w1);
    g.SetColWidth(medcol::Description, kind.supply ? w1 * 4 + 1000 : w1 * 4);
    g.SetColWidth(medcol::Freq, kind.supply ? 0 : w0 + 500);
    g.SetColWidth(medcol::Amount, kind.supply ? 0 : 1);
    g.SetColWidth(medcol::Remarks, w4 * 2 + 500);
    // A width of 1 hides the column but keeps its cells usable for data, and PutTextBox leaves out
    // columns narrower than 100.
    g.SetColWidth(medcol::Generic, 1);
    g.SetColWidth(medcol::UnitPrice, 1);

    g.SetRow(1);
    g.SetCol(medcol::Code);
    lblMessage->SetCaption(
        QStringLiteral("Type Item Code or first 4 letters of Item Name then Press <Enter>...."));
    txtEntry->SetHeight(g.RowHeight(1));
    txtEntry->SetMaxLength(ColMaxLength[medcol::Code]);
    // Comes after the widths and the current row are set, as the box takes its place and width
    // from them.
    PutTextBox(medcol::Code, 1);
    // Entry waits for a patient. In the supply window the disabled frame around the grid does
    // this; the pharmacy window has no such frame, so the grid and the box are disabled
    // themselves.
    if (!kind.supply) {
        g.SetEnabled(false);
        txtEntry->SetEnabled(false);
    }
}

void frmMedEntry::Form_Unload(int &Cancel)
{
    (void)Cancel;
    common::FunctionLib().Update_LogFile(Prog.CurrentEmployeeCode, Kind().exitRemark);
}

void frmMedEntry::Form_KeyDown(int &KeyCode, int Shift)
{
    (void)Shift;
    if (KeyCode == platform::vbKeyF3) DeleteRow(mshflexEntry->Row());
}

// ---- The patient -----------------------------------------------------------

void frmMedEntry::txtPname_KeyPress(int &KeyAscii)
{
    // Setting KeyAscii to 0 uses up the key, so the box does not act on it as well. The same goes
    // for Enter below.
    if (KeyAscii == 27) {
        KeyAscii = 0;
        Unload();
        return;
    }
    if (KeyAscii != 13) return;
    KeyAscii = 0;
    // The lines stand for the patient they were entered for: another pick
    // drops them, once the clerk agrees, and never carries them over.
    if (hasUnsavedLines()) {
        if (MsgBox(QStringLiteral("Abandon current entry?"), platform::vbYesNo + platform::vbQuestion,
                   common::ProgramTitle) != platform::vbYes) {
            // The clerk keeps the lines, so the name typed for a new search gives way to the
            // patient they belong to. The number boxes have not been touched at this point.
            txtPname->SetText(passedName_);
            if (txtEntry->Visible() && txtEntry->Enabled()) txtEntry->SetFocus();
            return;
        }
        clearLines();
        mshflexEntry->SetRow(1);
        mshflexEntry->SetCol(medcol::Code);
        PutTextBox(medcol::Code, 1);
    }
    bool picked = false;
    if (optType(1)->Value())
        picked = PickOutPatient();
    else if (optType(2)->Value())
        picked = PickConfinedPatient();
    else {
        MsgBox(QStringLiteral("Please select Patient Classification."), platform::vbInformation,
               QStringLiteral("Message"));
        return;
    }
    if (picked) {
        // The pick has filled the boxes, so the doctor is looked up by the new admission number.
        // The passed values are what a later refused pick is compared with: if the boxes still
        // match them, as after a search that was given up, entry stays open.
        doctor_ =
            common::FirstText(sql::PatientDoctor(txtIDNum->Text()), QStringLiteral("DoctorID")).trimmed();
        passedHosp_ = txtHospNum->Text();
        passedId_ = txtIDNum->Text();
        passedName_ = txtPname->Text();
        // Has to come before SetFocus, as a disabled control cannot take the focus.
        enableEntry(true);
        txtEntry->SetVisible(true);
        txtEntry->SetFocus();
        return;
    }
    // A refusal that left another patient in the boxes than the one the
    // lines are for: nothing is saved or entered until a patient passes.
    if (txtHospNum->Text() != passedHosp_ || txtIDNum->Text() != passedId_) enableEntry(false);
}

void frmMedEntry::enableEntry(bool on)
{
    // Controls inside a disabled frame take no input whatever their own state, so the frame has to
    // follow too.
    if (Kind().supply) fmeItemList->SetEnabled(on);
    cmdMedOption(0)->SetEnabled(on);
    mshflexEntry->SetEnabled(on);
    txtEntry->SetEnabled(on);
}

bool frmMedEntry::PickOutPatient()
{
    const MedicationKind &kind = Kind();
    lookups::clsOutpatientSearch search;
    if (!search.ValidatePatient(kind.supply ? txtPname->Text() : QString())) return false;
    // A billing date means a closed account. This test runs before the boxes are filled, so a
    // refusal here leaves the previous patient standing and his lines can still be worked on.
    if (!search.BillingDate.isEmpty()) {
        MsgBox(QStringLiteral("Cannot post charges because the patient's account has already been closed. ") +
                   QStringLiteral("\r\n") +
                   QStringLiteral("Please contact BILLING DEPARTMENT for further instructions."),
               platform::vbExclamation, QStringLiteral("Closed Bill"));
        return false;
    }
    // Filled before the cash basis and registration tests. If one of those refuses, the boxes show
    // a patient who did not pass, and txtPname_KeyPress sees the difference and disables entry.
    txtHospNum->SetText(search.HospitalNumber);
    txtIDNum->SetText(search.Idnumber);
    txtPname->SetText(search.LastName + QStringLiteral(" , ") + search.FirstName + QLatin1Char(' ') +
                      search.MiddleName);
    txtRoomNo->SetText(QStringLiteral("OPD"));
    if (kind.supply) {
        platform::Recordset rs = common::Open(sql::OutPatientCashBasis(txtIDNum->Text()));
        if (!rs.Eof()) {
            const auto flag = flagValue(rs, QStringLiteral("AskCashbasis"));
            // Where a row exists, only a flag of 0 passes; Null and other numbers refuse. An
            // admission without a row passes.
            if (!flag || *flag != 0) {
                MsgBox(QStringLiteral(
                           "Cannot post charges because the patient's account has been made under cash "
                           "basis. "),
                       platform::vbInformation, QStringLiteral("Message"));
                return false;
            }
        }
    }
    if (!CheckOPDStatus(search.Idnumber)) {
        MsgBox(QStringLiteral("Patient's Registration is Revoked."), platform::vbInformation,
               QStringLiteral("Message"));
        return false;
    }
    return true;
}

bool frmMedEntry::CheckOPDStatus(const QString &IdNum)
{
    platform::Recordset rs = common::Open(sql::OutPatientStatus(IdNum));
    // No registration row gives the same answer as status R, so the clerk sees the revoked message
    // in both cases.
    if (rs.Eof()) return false;
    // A registration without a status is taken as open.
    return rs.Text(QStringLiteral("OPDStatus")).trimmed() != QLatin1String("R");
}

bool frmMedEntry::PickConfinedPatient()
{
    const MedicationKind &kind = Kind();
    Dunmer::clsRadioSearch &search = Dunmer::ProgramRadioSearch();
    const QString criteria = kind.supply ? txtPname->Text() : txtPname->Text().trimmed();
    if (!search.PatientListing(criteria, 205, true)) return false;
    const Galvet::clsInpatientSearch &patient = search.Inpatient();
    // As with out-patients, the boxes are filled before the supply window's flags are tested, so a
    // refusal below can leave a patient in them who did not pass.
    txtHospNum->SetText(patient.HospitalNumber);
    txtIDNum->SetText(patient.Idnumber);
    txtPname->SetText(patient.LastName + QStringLiteral(", ") + patient.FirstName + patient.MiddleName);
    txtRoomNo->SetText(patient.RoomClassID);
    if (kind.supply) {
        platform::Recordset rs = common::Open(sql::ConfinedPatientFlags(patient.Idnumber));
        if (!rs.Eof()) {
            const auto cashBasis = flagValue(rs, QStringLiteral("Askcashbasis"));
            const auto pharmacy = flagValue(rs, QStringLiteral("OkeyPH"));
            QString refusal;
            // Unlike the out-patient test, only an exact 1 refuses for cash basis and only an
            // exact 0 for OkeyPH, so Null passes both. Cash basis is tested first: a patient with
            // 1 and 0 gets the cash basis message alone.
            if (cashBasis && *cashBasis == 1)
                refusal = QStringLiteral("Patient's account has been placed under cash basis.");
            else if (pharmacy && *pharmacy == 0)
                refusal = QStringLiteral("Patient's account has already been closed.");
            if (!refusal.isEmpty()) {
                MsgBox(refusal, platform::vbInformation, QStringLiteral("Message"));
                txtPname->SetFocus();
                return false;
            }
        }
    }
    return true;
}

// ---- The entry box over the grid -------------------------------------------

void frmMedEntry::mshflexEntry_EnterCell()
{
    const int col = mshflexEntry->Col();
    // ColMaxLength has eight entries and the grid may have more columns, hence the bound; 0 means
    // no limit. The limit is set before PutTextBox loads the cell's text, so that text is not held
    // to the limit of the column just left.
    txtEntry->SetMaxLength(col < 8 ? ColMaxLength[static_cast<size_t>(col)] : 0);
    PutTextBox(col, mshflexEntry->Row());
    // PutTextBox returns early for exempt and narrow columns. The box then stays hidden, as
    // mshflexEntry_LeaveCell left it, and must not be given the focus.
    if (txtEntry->Visible() && txtEntry->Enabled()) txtEntry->SetFocus();
}

void frmMedEntry::mshflexEntry_LeaveCell()
{
    txtEntry->SetVisible(false);
    txtEntry->SetText(QString());
    // Relies on the event coming before the current cell moves, so that Row and Col still name the
    // cell being left. Leaving a complete line from any column up to Remarks is what makes the
    // next empty line appear.
    const int row = mshflexEntry->Row();
    if (mshflexEntry->Col() < 7 && CompleteRow(row)) AddRow(row);
}

void frmMedEntry::PutTextBox(int col, int row)
{
    if (ExcemptCol(col)) return;
    platform::FlexGrid &g = *mshflexEntry;
    // The hidden columns leave no room for the box.
    if (g.ColWidth(col) < 100) return;
    // The box sits 25 units inside the cell's corner and is 20 narrower than the column. Its
    // height was set once from the row height in Form_Load.
    txtEntry->Move(g.Left() + g.ColPos(col) + 25, g.Top() + g.RowPos(row) + 25, g.ColWidth(col) - 20);
    if (!txtEntry->Visible()) txtEntry->SetVisible(true);
    txtEntry->SetText(g.TextMatrix(row, col));
}

bool frmMedEntry::ExcemptCol(int col)
{
    // Looks at the grid's current row, not at a row passed in, so a caller moving the box has to
    // set the current row first, as DeleteRow does. A code of 00 lifts the exemption for the whole
    // line, though PutTextBox still applies its width test.
    const QString code = mshflexEntry->TextMatrix(mshflexEntry->Row(), medcol::Code);
    if (code == QLatin1String("00")) return false;
    // Entries never set hold 0 and so match column 0. With the one value set in Form_Load, columns
    // 0 and 5 are exempt.
    for (int i = 0; i <= 5; ++i)
        if (ExemptCols[static_cast<size_t>(i)] == col) return true;
    return false;
}

QStringList frmMedEntry::rowCells(int row)
{
    QStringList cells;
    // The cells keep the grid's column order, so the list can be indexed by the medcol columns.
    for (int col = 0; col < mshflexEntry->Cols(); ++col)
        cells << mshflexEntry->TextMatrix(row, col);
    return cells;
}

bool frmMedEntry::CompleteRow(int row)
{
    return LineComplete(Kind(), rowCells(row));
}

void frmMedEntry::AddRow(int row)
{
    platform::FlexGrid &g = *mshflexEntry;
    const bool add = g.Rows() < 3 ? CompleteRow(row) : CompleteRow(g.Rows() - 1) && CompleteRow(row);
    if (!add) return;
    // RowCounter counts the lines without the heading. Going from one line to two takes it from 1
    // to 2 and Rows from 2 to 3, and the new line is numbered 2.
    ++RowCounter;
    g.SetRows(g.Rows() + 1);
    g.SetRowData(g.Rows() - 1, 0);
    g.SetTextMatrix(g.Rows() - 1, medcol::Number, QString::number(RowCounter));
}

void frmMedEntry::clearLines()
{
    platform::FlexGrid &g = *mshflexEntry;
    g.SetRows(2);
    for (int col = 0; col < medcol::Count; ++col)
        g.SetTextMatrix(1, col, QString());
    g.SetRowData(1, 0);
    g.SetTextMatrix(1, medcol::Number, QStringLiteral("1"));
    RowCounter = 1;
    txtEntry->SetText(QString());
}

bool frmMedEntry::hasUnsavedLines()
{
    // Row 0 is the heading. A line counts as soon as one cell is filled, so a half-entered line
    // also brings up the question before another patient is picked.
    for (int row = 1; row < mshflexEntry->Rows(); ++row)
        if (QualifiedRow(row)) return true;
    return false;
}

bool frmMedEntry::QualifiedRow(int row)
{
    // Starts at 1 because column 0 holds the line number, which would make an empty line look
    // filled.
    for (int col = 1; col < mshflexEntry->Cols(); ++col)
        if (!mshflexEntry->TextMatrix(row, col).trimmed().isEmpty()) return true;
    return false;
}

// ---- Removing rows ---------------------------------------------------------

void frmMedEntry::DeleteRow(int row)
{
    platform::FlexGrid &g = *mshflexEntry;
    // The first line is emptied instead of removed, so that the grid keeps a line to type in under
    // the heading.
    if (row == g.FixedRows()) {
        for (int col = medcol::Code; col <= medcol::Remarks; ++col)
            g.SetTextMatrix(row, col, QString());
    } else {
        g.RemoveItem(row);
        --RowCounter;
    }
    // The box goes to the last row's code, and the grid's current cell with
    // it, so that what is typed there goes into the cell it stands over.
    const int last = g.Rows() - 1;
    g.SetRow(last);
    g.SetCol(medcol::Code);
    txtEntry->SetText(g.TextMatrix(last, medcol::Code));
    PutTextBox(medcol::Code, last);
    if (txtEntry->Visible() && txtEntry->Enabled()) txtEntry->SetFocus();
}

void frmMedEntry::deleteClicked()
{
    const MedicationKind &kind = Kind();
    // The supply window asks for the administrator before anything else, the pharmacy window only
    // after the clerk has confirmed. Either way a declined approval leaves the lines as they are.
    if (kind.supply && Prog.SetupLoginID && !ModFunc::AuthorizeAdministrator()) return;
    platform::FlexGrid &g = *mshflexEntry;
    const int row = g.Row();
    if (!QualifiedRow(row)) {
        MsgBox(QStringLiteral("Row cannot be deleted because there are no entries yet."),
               platform::vbInformation, QStringLiteral("MESSAGE"));
        return;
    }
    if (MsgBox(QStringLiteral("Are you sure to delete the request?"),
               platform::vbYesNo + platform::vbQuestion, QStringLiteral("MESSAGE")) == platform::vbYes) {
        if (!kind.supply && Prog.SetupLoginID && !ModFunc::AuthorizeAdministrator()) return;
        // More than 2 rows means at least two lines, so one can go. The last remaining line is
        // emptied instead, row data included, to keep a place for entry.
        if (g.Rows() > 2) {
            g.RemoveItem(row);
            --RowCounter;
            // The current cell now shows what the removal left there, and the box over it has to
            // show the same.
            txtEntry->SetText(g.Text());
        } else {
            txtEntry->SetText(QString());
            for (int col = 1; col < g.Cols(); ++col)
                g.SetTextMatrix(row, col, QString());
            g.SetRowData(row, 0);
        }
    }
    for (int r = 1; r < g.Rows(); ++r)
        g.SetTextMatrix(r, medcol::Number, QString::number(r));
    common::FunctionLib().Update_LogFile(Prog.CurrentEmployeeCode, DeleteRemark(kind, txtPname->Text()));
}

// ---- Save and Cancel -------------------------------------------------------

void frmMedEntry::cmdMedOption_Click(int Index)
{
    switch (Index) {
    case 0:
        saveClicked();
        break;
    case 1:
        common::FunctionLib().Update_LogFile(Prog.CurrentEmployeeCode, Kind().exitRemark);
        Unload();
        break;
    case 2:
        deleteClicked();
        break;
    default:
        break;
    }
}

void frmMedEntry::saveClicked()
{
    const MedicationKind &kind = Kind();
    MedicationPatient patient;
    patient.outPatient = optType(1)->Value();
    // Comes before the employee code is chosen below, as the approving administrator's code is the
    // one used when SetupLoginID is set.
    if (Prog.SetupLoginID && !ModFunc::AuthorizeAdministrator()) return;
    patient.hospNum = txtHospNum->Text();
    patient.idNum = txtIDNum->Text();
    // The doctor read when the pick passed, not looked up again here.
    patient.doctor = doctor_;
    patient.employee = Prog.SetupLoginID ? Prog.AuthorizedEmployeeCode : common::UserEmployeeCode();
    patient.section = Prog.CurrentRevenueID;
    std::vector<QStringList> lines;
    // Starts below the heading and hands over each line, the empty one at the end included.
    // Telling complete lines from others is left to SaveMedicationRequest.
    for (int row = 1; row < mshflexEntry->Rows(); ++row)
        lines.push_back(rowCells(row));
    const MedicationSave save = SaveMedicationRequest(kind, patient, lines, txtPname->Text());
    // A failed save keeps the window and its lines. When Save is disabled here, the next pick that
    // passes enables it again, after the clerk has agreed to drop the old lines.
    if (!save.saved) {
        // The lines may be on the server: they stay to be read, not sent.
        if (save.endNotKnown) cmdMedOption(0)->SetEnabled(false);
        MsgBox(QStringLiteral("Error While Saving Pharmacy Requests  ") + save.error, platform::vbOKOnly);
        return;
    }
    Unload();
}

void OpenPharmacyRequest()
{
    // Modal, so the call returns once the window has closed. The window object is kept between
    // openings, which is why Form_Load resets the lines and the passed patient.
    frmPHEntry::Default().Show(platform::vbModal);
}

void OpenSupplyRequest()
{
    frmCSEntry::Default().Show(platform::vbModal);
}

} // namespace unitrequests
