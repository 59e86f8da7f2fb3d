/*
 * Loads a picked charge request into the cancellation window and decides whether Proceed is
 * enabled. OpenFor asks CanCancelBilled, puts the slip and the picked numbers into Prog and shows
 * the one default window modally. The load reads the header first, then the exam lines, then the
 * supplies of each exam row, and each step relies on what the one before it put on the window. A
 * failure on the way sets loadRefused_, which keeps the rights check from enabling Proceed again.
 * The posting reads its data back from these text boxes and grids, so they hold working data and
 * not just a display.
 */
#include "unitrequests/frmcancellation.h"

#include "platform/vb/wall_clock.h"
#include "unitrequests/cancellation.h"
#include "unitrequests/statements.h"

#include "common/clsfunction.h"
#include "common/color_scheme.h"
#include "common/messages.h"
#include "common/server_time.h"
#include "common/session.h"
#include "common/state.h"
#include "lookups/lookup_pattern.h"
#include "platform/forms/layout.h"
#include "platform/vb/vb.h"

#include <stdexcept>

using namespace platform;
using common::Prog;

namespace {

// The billing date an open account's request carries.
QDateTime openAccount()
{
    // This day is a marker and not a real closing day: txtSname_GotFocus compares against it and
    // then skips the closed-account refusal.
    return platform::WallClock(QDate(1900, 1, 1));
}

void remark(const QString &text)
{
    common::FunctionLib().Update_LogFile(Prog.CurrentEmployeeCode, text);
}

} // namespace

void frmCancellation::Design()
{
    FixedDialog(*this, QStringLiteral("Request Cancellation"), 10200, 8400);
    // Each entry gives control, container, left, top, width, height and caption. Positions count
    // from the container where one is named: txtSname at 1440, 210 inside fraPatient at 120, 720
    // stands near 1560, 930 in the window.
    Place({{Shape2, nullptr, 0, 0, 10200, 600},
           {Shape1, nullptr, 60, 660, 10080, 2940},
           {Label6, nullptr, 240, 150, 9000, 360, "Request Cancellation"},
           {fraPatient, nullptr, 120, 720, 9960, 2820, ""},
           {lblSname, fraPatient, 120, 240, 1300, 255, "Last Name "},
           {txtSname, fraPatient, 1440, 210, 1900, 315},
           {lblFname, fraPatient, 3440, 240, 1250, 255, "First Name  "},
           {txtFname, fraPatient, 4700, 210, 1850, 315},
           {lblMname, fraPatient, 6620, 240, 1200, 255, "Middle Name "},
           {txtMname, fraPatient, 7820, 210, 2000, 315},
           {lblHospNo, fraPatient, 120, 600, 1300, 255, "Hospital No."},
           {txtHospNo, fraPatient, 1440, 570, 1900, 315},
           {lblAdmNo, fraPatient, 3440, 600, 1250, 255, "Admission No."},
           {txtAdmNo, fraPatient, 4700, 570, 1850, 315},
           {lblRoomNo, fraPatient, 6620, 600, 1200, 255, "Room No."},
           {txtRoomNo, fraPatient, 7820, 570, 2000, 315},
           {lblTransNo, fraPatient, 120, 960, 1300, 255, "Trans. No."},
           {txtTransNo, fraPatient, 1440, 930, 1900, 315},
           {lblCSlip, fraPatient, 3440, 960, 1250, 255, "Charge Slip No."},
           {txtCSlip, fraPatient, 4700, 930, 1850, 315},
           {lblTransDate, fraPatient, 6620, 960, 1200, 255, "Trans. Date"},
           {txtTransDate, fraPatient, 7820, 930, 2000, 315},
           {lblBirth, fraPatient, 120, 1320, 1300, 255, "Birth Date"},
           {txtBirth, fraPatient, 1440, 1290, 1900, 315},
           {lblAge, fraPatient, 3440, 1320, 1250, 255, "Age"},
           {txtAge, fraPatient, 4700, 1290, 600, 315},
           {lblHouse, fraPatient, 120, 1680, 1300, 255, "House No./Street"},
           {txtHouse, fraPatient, 1440, 1650, 2900, 315},
           {lblBarangay, fraPatient, 4420, 1680, 900, 255, "Barangay"},
           {txtBarangay, fraPatient, 5320, 1650, 1900, 315},
           {lblTown, fraPatient, 120, 2040, 1300, 255, "Province/Town"},
           {txtTown, fraPatient, 1440, 2010, 5780, 315},
           {optSex(0), fraPatient, 5420, 1290, 800, 315, "Male"},
           {optSex(1), fraPatient, 6320, 1290, 900, 315, "Female"},
           {fraCivil, fraPatient, 7400, 1260, 2420, 1440, "Civil Status"},
           {optCivil(0), fraCivil, 120, 240, 1000, 255, "Child"},
           {optCivil(1), fraCivil, 120, 540, 1000, 255, "Single"},
           {optCivil(2), fraCivil, 120, 840, 1000, 255, "Married"},
           {optCivil(3), fraCivil, 1200, 240, 1150, 255, "Widow/er"},
           {optCivil(4), fraCivil, 1200, 540, 1150, 255, "Separated"},
           {optCivil(5), fraCivil, 1200, 840, 1150, 255, "Divorced"},
           {Image2, nullptr, 120, 3660, 300, 300},
           {Label3, nullptr, 480, 3690, 5000, 255, "Click on the item you want to cancel."},
           {grdExams, nullptr, 120, 3990, 9960, 1800},
           {fraSupplies, nullptr, 120, 5850, 9960, 1260, "Supplies"},
           {grdSupplies, fraSupplies, 120, 240, 9720, 900},
           {lblReason, nullptr, 120, 7260, 1000, 255, "Remarks"},
           {txtReason, nullptr, 1200, 7200, 5200, 375},
           {cmdSave, nullptr, 6600, 7170, 1700, 435, "&Proceed Cancel"},
           {cmdClose, nullptr, 8400, 7170, 1600, 435, "&Close"}});
    // The posting takes the slip, admission, hospital, room and transaction numbers back out of
    // these boxes. Locking them keeps the user from redirecting a cancellation to another slip by
    // typing.
    for (TextBox *box : {txtSname.get(), txtFname.get(), txtMname.get(), txtHospNo.get(), txtAdmNo.get(),
                         txtRoomNo.get(), txtTransNo.get(), txtCSlip.get(), txtTransDate.get(),
                         txtBirth.get(), txtAge.get(), txtHouse.get(), txtBarangay.get(), txtTown.get()})
        box->SetLocked(true);
    txtReason->SetMaxLength(200);
    grdExams->SetCols(ExamCols);
    grdExams->SetRows(2);
    grdExams->SetFixedRows(1);
    grdExams->SetFixedCols(1);
    // The order must match the Col constants, which index the same columns. The two columns of
    // width 0 are hidden from the clerk but still filled, because lineOf reads the location and
    // inventory code from them.
    SetGridColumns(*grdExams, {{"", 200},
                               {"Exam Code", 1100},
                               {"Description", 3600},
                               {"Amount", 1000},
                               {"Films Used", 1000},
                               {"No. of Films", 1100},
                               {"RevenueID", 900},
                               {"RequestNum", 1150},
                               {"LocationID", 0},
                               {"InventoryCode", 0}});

    // The closed-account check hangs on this box getting the focus, which Form_Activate gives it.
    txtSname->GotFocus = [this] { txtSname_GotFocus(); };
    txtReason->KeyPress = [](int &KeyAscii) {
        // A key code of 0 discards the keystroke, so a typed apostrophe does not enter the remark.
        if (KeyAscii == '\'') KeyAscii = 0;
    };
    cmdSave->Click = [this] { ValidateCancellation(); };
    cmdClose->Click = [this] { cmdClose_Click(); };
}

void frmCancellation::Form_Load()
{
    remark(QStringLiteral("Open Cancellation Form;"));
    // OpenFor shows the same default window each time, so the state of an earlier request is reset
    // here. A leftover linePosted_ would make the posting skip rows of the new slip that merely
    // share a row number.
    IsBilled = false;
    loadRefused_ = false;
    linePosted_.clear();
    ExamRowCount = 0;
    AccountBillingDate = QDateTime();
    try {
        applyColours();
        loadRequest();
    } catch (const std::exception &e) {
        // The load ends where it failed and the window shows what it filled;
        // Proceed stays off, since the lines may not be whole.
        const QString text = ErrorText(e);
        // The exception also skipped the rights check at the end of loadRequest, so nothing in
        // this load turns Proceed on again.
        loadRefused_ = true;
        cmdSave->SetEnabled(false);
        MsgBox(text + QStringLiteral("(Loading item request details)"), vbOKOnly, lookups::AppTitle);
    }
}

void frmCancellation::applyColours()
{
    const std::optional<common::SchemeColors> scheme = common::ActiveColorScheme();
    // Without an active scheme the controls keep the colours they already have.
    if (!scheme) return;
    common::PaintBand(*Shape2, scheme->band);
    Shape1->SetBorderColor(scheme->band);
    Label6->SetForeColor(scheme->other);
}

void frmCancellation::loadRequest()
{
    {
        // The enclosing block ends the header recordset before loadLines opens its own.
        Recordset header =
            common::Open(unitrequests::sql::LoadRequestHeader(Prog.CancelRefNum, Prog.CancelRequestNumbers));
        if (header.Eof()) {
            MsgBox(QStringLiteral("Request '") + RequestNum + QStringLiteral("' not found."), vbInformation,
                   common::ProgramTitle);
            loadRefused_ = true;
            cmdSave->SetEnabled(false);
        } else {
            fillHeader(header);
        }
    }
    // A refused header skips the lines altogether. The supplies come last because they are looked
    // up by the code and revenue ID standing in each exam row.
    if (!loadRefused_ && loadLines()) {
        InitSuppliesGrid();
        LoadAllExamSupplies();
    }
    // The rights check runs only where the patient is past the billed
    // refusal's reach; it re-enables Proceed only over that refusal.
    if (!CanCancelBilled(txtAdmNo->Text().trimmed())) CheckCancelRight();
}

void frmCancellation::fillHeader(Recordset &rs)
{
    auto text = [&](const char *field) { return rs.Text(QLatin1String(field)); };
    auto date = [&](const char *field) {
        const QDateTime d = unitrequests::DateOf(rs.Value(QLatin1String(field)));
        // A missing or unreadable date shows as an empty box.
        return d.isValid() ? d.toString(QStringLiteral("MM/dd/yyyy")) : QString();
    };
    txtSname->SetText(text("LastName"));
    txtFname->SetText(text("FirstName"));
    txtMname->SetText(text("MiddleName"));
    txtHospNo->SetText(text("HospNum"));
    txtAdmNo->SetText(text("IdNum"));
    txtRoomNo->SetText(text("RoomID"));
    txtTransNo->SetText(text("RequestNum"));
    txtCSlip->SetText(text("RefNum"));
    txtTransDate->SetText(date("TransDate"));
    txtBirth->SetText(date("BirthDate"));
    txtAge->SetText(text("Age"));
    txtHouse->SetText(text("HouseStreet"));
    txtBarangay->SetText(text("Barangay"));
    txtTown->SetText(text("Town") + text("Province"));

    const QVariant billing = rs.Value(QStringLiteral("BillingDate"));
    // The raw value is kept beside the converted date: CountsAsBilled judges the raw one, while
    // the closed-account check uses the date.
    AccountBillingDate = unitrequests::DateOf(billing);
    // A reference number beginning with OR, such as OR123, gets the marker day whatever billing
    // date was read, so the closed-account check passes it over. The billed test below still sees
    // the original value.
    if (text("RefNum").left(2) == QLatin1String("OR")) AccountBillingDate = openAccount();
    // The flag is compared as text, so 1, True and true all count as set, and anything else, an
    // empty field included, counts as not set.
    const QString late = text("OpenLateCharge").trimmed();
    const bool openLateCharge =
        late == QLatin1String("1") || late.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    if (unitrequests::CountsAsBilled(openLateCharge, billing)) {
        // The flag outlives the disabled button: if the rights check enables Proceed again,
        // CancelSelectedCharges asks for confirmation because of it.
        IsBilled = true;
        MsgBox(QStringLiteral("Cannot cancel request if patient is already billed."), vbInformation,
               common::ProgramTitle);
        cmdSave->SetEnabled(false);
    }
    const QString sex = text("Sex");
    if (sex == QLatin1String("M")) optSex(0)->SetValue(true);
    if (sex == QLatin1String("F")) optSex(1)->SetValue(true);
    const int civil = unitrequests::CivilStatusOption(text("CivilStatus"));
    // A negative result means the stored status matches no option, and then none is chosen here.
    if (civil >= 0) optCivil(civil)->SetValue(true);
}

// Fills the exam grid from the database and returns true only when at least one line was loaded.
// The callers load supplies only after a true result.
bool frmCancellation::loadLines(bool noneLeftIsAnAnswer)
{
    QString statement;
    if (Prog.SetupCancelRequestBy) {
        // The slip number comes from the box that fillHeader has just filled, so the header has to
        // be loaded before the lines.
        statement = unitrequests::sql::LoadRequestBySlip(txtCSlip->Text());
        Label6->SetCaption(QStringLiteral("Request Cancellation - Per Chargeslip (") + txtCSlip->Text() +
                           QStringLiteral(")"));
        Label3->SetVisible(false);
        Image2->SetVisible(false);
    } else {
        statement = unitrequests::sql::LoadRequestByItem(Prog.CurrentGtype, Prog.CancelRequestNumbers);
        Label6->SetCaption(QStringLiteral("Request Cancellation - Per Item"));
        Label3->SetVisible(true);
        Image2->SetVisible(true);
    }
    Recordset rs = common::Open(statement);
    // On a reload after another workstation's cancellation an empty result is a normal outcome.
    // Returning here leaves loadRefused_ and the Proceed button alone and lets the caller word the
    // message.
    if (rs.Eof() && noneLeftIsAnAnswer) return false;
    if (rs.Eof()) {
        MsgBox(QStringLiteral("There was a problem loading request detail(s). (") + statement +
                   QStringLiteral(")"),
               vbCritical, common::ProgramTitle);
        loadRefused_ = true;
        cmdSave->SetEnabled(false);
        return false;
    }
    FlexGrid &grid = *grdExams;
    // Drawing is held back while the rows are filled, so the grid repaints once and not for every
    // cell.
    grid.SetRedraw(false);
    ExamRowCount = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        ++ExamRowCount;
        // Row 0 holds the headings, so the grid needs one row more than there are lines: three
        // lines give four rows and an ExamRowCount of 3. The posting per slip runs from row 1 to
        // that count.
        grid.SetRows(ExamRowCount + 1);
        const int r = ExamRowCount;
        grid.SetTextMatrix(r, ColCode, rs.Text(QStringLiteral("Code")));
        grid.SetTextMatrix(r, ColDescription, rs.Text(QStringLiteral("Description")));
        // The amount is normalised to two decimals, so 12.5 becomes 12.50. The posting later reads
        // this formatted text and not the database value.
        grid.SetTextMatrix(r, ColAmount, QString::number(vb::Val(rs.Text(QStringLiteral("Amount"))), 'f', 2));
        grid.SetTextMatrix(r, ColFilms, rs.Text(QStringLiteral("Quantity")));
        grid.SetTextMatrix(r, ColRevenue, rs.Text(QStringLiteral("RevenueID")));
        grid.SetTextMatrix(r, ColRequest, rs.Text(QStringLiteral("RequestNum")));
        grid.SetTextMatrix(r, ColLocation, rs.Text(QStringLiteral("LocationID")));
        grid.SetTextMatrix(r, ColInventory, rs.Text(QStringLiteral("InventoryCode")));
    }
    grid.SetRedraw(true);
    return true;
}

void frmCancellation::InitSuppliesGrid()
{
    // The count must return to 0 here, because LoadExamSupplies keeps adding to it and a reload of
    // the slip would otherwise append below the old rows.
    SupplyRowCount = 0;
    FlexGrid &grid = *grdSupplies;
    grid.SetCols(SupplyCols);
    grid.SetRows(2);
    grid.SetFixedRows(1);
    grid.SetFixedCols(1);
    // Shrinking to two rows keeps the first data row with its old text. It is blanked so that a
    // slip without supplies does not show one from the load before.
    for (int c = 1; c < SupplyCols; ++c)
        grid.SetTextMatrix(1, c, QString());
    // Location, inventory code and exam code have width 0: they are carried for the posting and
    // not shown.
    SetGridColumns(grid, {{"", 200},
                          {"Revenue ID", 1000},
                          {"Code", 1000},
                          {"Description", 3000},
                          {"Quantity", 1000},
                          {"Location", 0},
                          {"Inventory Code", 0},
                          {"Exam Code", 0},
                          {"Exam Row", 900}});
}

void frmCancellation::LoadAllExamSupplies()
{
    for (int r = 1; r < grdExams->Rows(); ++r) {
        grdExams->SetRow(r);
        const QString code = grdExams->TextMatrix(r, ColCode);
        // Rows without an exam code have no supplies to look up. The row number goes along so that
        // each supply stays tied to its exam line, even when the same exam code stands on two
        // lines.
        if (!code.trimmed().isEmpty())
            LoadExamSupplies(code, grdExams->TextMatrix(r, ColRevenue), QString::number(r));
    }
}

void frmCancellation::LoadExamSupplies(const QString &ExamCode, const QString &RevenueID,
                                       const QString &ExamRow)
{
    Recordset rs = common::Open(unitrequests::sql::ExamSupplies(RevenueID, ExamCode));
    // An exam without built-in supplies is ordinary and adds no row.
    if (rs.Eof()) return;
    FlexGrid &grid = *grdSupplies;
    // The order follows the supply columns, shifted by one for the fixed column: the first field,
    // RevenueID, goes to column 1 and the seventh, ExamCode, to column 7. A change here needs the
    // same change in the Sup constants and in the loop bound below.
    static const char *const fields[] = {"RevenueID", "ItemID",        "Itemdesc", "Quantity",
                                         "Location",  "InventoryCode", "ExamCode"};
    for (; !rs.Eof(); rs.MoveNext()) {
        ++SupplyRowCount;
        // The count runs on across exams: if the first exam fills rows 1 and 2, the next one
        // starts at row 3. The grid starts with two rows, so the first supply fits without growing
        // it.
        if (grid.Rows() < SupplyRowCount + 1) grid.SetRows(SupplyRowCount + 1);
        for (int c = 0; c < 7; ++c)
            grid.SetTextMatrix(SupplyRowCount, c + 1, rs.Text(QLatin1String(fields[c])));
        grid.SetTextMatrix(SupplyRowCount, SupExamRow, ExamRow);
    }
}

void frmCancellation::CheckCancelRight()
{
    if (unitrequests::HasCancelRight(common::UserEmployeeCode())) {
        // Having the right does not override a refused load, whose lines may be absent or
        // incomplete.
        if (!loadRefused_) cmdSave->SetEnabled(true);
        return;
    }
    // Only posting is blocked; the window stays open and the request can still be read.
    cmdSave->SetEnabled(false);
    MsgBox(QStringLiteral("You do not have right to cancel request! Please notify IT Department."),
           vbCritical, common::ProgramTitle);
}

bool frmCancellation::CanCancelBilled(const QString &strIdNum)
{
    // The namespace must be spelled out: the bare name would find this member again and recurse
    // without end.
    return unitrequests::CanCancelBilled(strIdNum);
}

void frmCancellation::OpenFor(const QString &requestNum, const QString &refNum, const QString &idNum,
                              const QString &pickedNumbers)
{
    // The request number is used in the message shown when the header query finds nothing.
    frmCancellation &w = Default();
    w.RequestNum = requestNum;
    w.chargeslip = refNum;
    w.RequestNums = pickedNumbers;
    // This test comes before Prog is written, so a refused request leaves the slip and numbers in
    // Prog untouched.
    if (!CanCancelBilled(idNum.trimmed())) {
        MsgBox(QStringLiteral("Cannot be cancelled patient is already billed/discharged"), vbCritical,
               common::ProgramTitle);
        return;
    }
    // Both values must be in place before Show, because the load builds its queries from them. The
    // call then returns only after the modal window has closed.
    Prog.CancelRefNum = refNum;
    Prog.CancelRequestNumbers = pickedNumbers;
    w.Show(vbModal);
}

void frmCancellation::Form_Activate()
{
    // Giving the focus also triggers the closed-account check, which may unload the window at
    // once.
    if (txtSname->Visible()) txtSname->SetFocus();
}

void frmCancellation::txtSname_GotFocus()
{
    // No billing date, or the marker day for an open account, means there is no closing to check.
    if (!AccountBillingDate.isValid() || AccountBillingDate.date() == openAccount().date()) return;
    // The account closed on the day billing says: the date as the server
    // writes today against the billing day.
    const QString today = StoredProcs::GetServerToday().toString(QStringLiteral("MM/dd/yyyy"));
    // Both sides are cut to month, day and year, so the hour does not matter: an account billed at
    // 08:30 matches at any time of the same day. A billing date on any other day passes this
    // check.
    if (today != AccountBillingDate.toString(QStringLiteral("MM/dd/yyyy"))) return;
    MsgBox(QStringLiteral("Cannot cancel this request. The patient's account was already closed. ") +
               QStringLiteral("Please contact Billing Department for further instructions."),
           vbCritical, common::ProgramTitle);
    // An empty last name tells Form_Unload that there is no entry to abandon, so the window closes
    // without its question.
    txtSname->SetText(QString());
    Unload();
}

void frmCancellation::cmdClose_Click()
{
    remark(QStringLiteral("Exit Cancellation Form;"));
    // This still passes through Form_Unload, where the user can answer No and keep the window
    // open.
    Unload();
}

void frmCancellation::Form_Unload(int &Cancel)
{
    // Closed for the next user at the workstation, it asks nobody.
    if (UnloadingMode() != platform::UnloadForNextUser && !txtSname->Text().isEmpty() &&
        MsgBox(QStringLiteral("Abandon current entry?"), vbYesNo + vbQuestion, common::ProgramTitle) ==
            vbNo) {
        // The window stays, and so does what it was opened on.
        Cancel = 1;
        return;
    }
    // Reached only when the window really closes. OpenFor sets both values anew for the next
    // request.
    Prog.CancelRefNum.clear();
    Prog.CancelRequestNumbers.clear();
    remark(QStringLiteral("Exit Cancellation Form;"));
}
