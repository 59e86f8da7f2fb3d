// The exam master's rate sets, supplies and save.
#include "masters/frmexambuild.h"

#include "masters/exam_build_save.h"
#include "masters/statements.h"

#include "common/clsfunction.h"
#include "common/masters.h"
#include "common/money_range.h"
#include "common/rights.h"
#include "common/session.h"
#include "common/state.h"
#include "common/supply_components.h"
#include "lookups/clsradiorevenuecode.h"
#include "lookups/lookup_pattern.h"
#include "platform/forms/layout.h"
#include "platform/vb/vb.h"

using namespace platform;
using common::Prog;

namespace {

// The four sets the build type chooses, by option: column prefix and the
// beginning of the message a failed read shows. Every site, ZORP included,
// loads and saves the fourteen classes A to N of all four sets, so what a
// save sends (twenty-two values) is what the next load shows.
struct RateSet {
    // A column's name is this prefix plus a class letter, so "HMORate" and the third box give
    // "HMORateC".
    const char *prefix;
    const char *failure;
};
// The order is that of the build type options, because loadRates uses the number from
// SelectedClass as the index here. Adding or moving a set means changing the option buttons with
// it.
const RateSet kRateSets[] = {{"Rate", "There was a problem loading rates. ("},
                             {"ReaderFee", "There was a problem loading PFRates. ("},
                             {"HMORate", "There was a problem loading HMORates. ("},
                             {"HMOReaderFee", "There was a problem loading PFRates. ("}};

// The beginnings in kRateSets end with an open parenthesis, which the tail added here closes after
// the error's description.
QString rateFailure(const QString &beginning, const QString &description)
{
    return beginning + description + QStringLiteral("\\RIS_TB_EXAMLISTING_FLD_RATES_A-I)");
}

// A NULL rate shows as "0", so the box holds a number that the numeric check in cmdSave_Click
// accepts.
QString amountText(const Recordset &rs, const QString &column)
{
    return rs.IsNull(column) ? QStringLiteral("0") : vb::CStr(rs.Value(column));
}

// A number the save has accepted, as it is stored: read whole as the
// language reads it ("1,500.00" is 1500, not the 1 before the comma) and
// written plain. An empty box stays empty.
QString storedNumberText(const QString &typed)
{
    // The text must already have passed IsNumeric, as cmdSave_Click ensures for the maximum
    // quantity. Blank text is returned before the conversion, which needs a number.
    const QString text = typed.trimmed();
    return text.isEmpty() ? text : vb::CStr(vb::CDbl(text));
}

// A rate the save has accepted, as money: every digit of it, where a double
// would keep fifteen ("98765432109876.54", not "98765432109876.5").
QString storedAmountText(const QString &typed)
{
    // cmdSave_Click calls this only after its loop has found each rate empty or numeric and within
    // the money range, so the conversion to currency gets text it can hold.
    const QString text = typed.trimmed();
    return text.isEmpty() ? text : vb::CCur(QVariant(text)).toString();
}

// Supplies grid columns.
enum SupplyCol {
    // Column 0 is the fixed margin, so data starts at 1. LoadSupplies fills the cells by position
    // and InitSuppliesGrid sets headings by position, so a change to these numbers has to be made
    // in both as well.
    colDepartment = 1,
    colCode = 2,
    colName = 3,
    colQuantity = 4,
    colLocation = 5,
    colInventory = 6
};

} // namespace

// Gives 0 to 3 for the chosen build type, or -1 when no option is set. Callers must handle -1
// before using it as an index: loadRates falls back to set 1, and cmdSave_Click sends an empty
// letter.
int frmExamBuild::SelectedClass()
{
    for (int i = 0; i < 4; ++i)
        if (optClass(i)->Value()) return i;
    return -1;
}

void frmExamBuild::optClass_Click()
{
    // The result is not needed here, since loadRates shows its own message and records the outcome
    // in ratesLoaded_. The percentage controls belong to option 1, the ReaderFee set, and are
    // hidden for the other three.
    loadRates();
    const bool readerFee = optClass(1)->Value();
    RFratepercentage->SetVisible(readerFee);
    setRFpercentage->SetVisible(readerFee);
}

// One query brings a row with the columns of all four sets, and the chosen build type decides
// which fourteen reach the boxes. Frame6 stays hidden and the boxes stand at zero until the read
// succeeds. Each way out sets ratesLoaded_, which cmdSave_Click tests before it stores anything.
bool frmExamBuild::loadRates()
{
    Frame6->SetVisible(false);
    for (int i = 0; i < 14; ++i)
        RateBox(i)->SetText(QStringLiteral("0"));
    Recordset rs;
    try {
        rs = common::Open(masters::sql::ExamRateSets(Prog.CurrentRevenueID, txtExamID->Text()));
    } catch (const DbError &e) {
        ratesLoaded_ = false;
        MsgBox(QStringLiteral("There was a problem loading LIST. (") + DbErrorText(e) +
                   QStringLiteral("\\RIS_TB_EXAMLISTING)"),
               vbCritical, lookups::AppTitle);
        return false;
    }
    // An exam without a rate row is not a failure: the boxes keep their zeros, and the load counts
    // as done, so first rates can be typed and saved.
    if (rs.IsOpen() && !rs.Eof()) {
        const int chosen = SelectedClass() < 0 ? 1 : SelectedClass();
        const RateSet &set = kRateSets[chosen];
        try {
            // The letter comes from the box number: box 0 reads column A and box 13 reads column
            // N. With set 1 chosen, box 2 reads "ReaderFeeC".
            for (int i = 0; i < 14; ++i)
                RateBox(i)->SetText(amountText(rs, QLatin1String(set.prefix) + QChar(u'A' + i)));
        } catch (const std::exception &e) {
            // A failure part of the way leaves some boxes filled and the rest at zero. Clearing
            // the flag keeps that mixture from being saved.
            ratesLoaded_ = false;
            MsgBox(rateFailure(QLatin1String(set.failure), ErrorText(e)), vbCritical, lookups::AppTitle);
            return false;
        }
    }
    Frame6->SetVisible(true);
    ratesLoaded_ = true;
    return true;
}

// Fills the boxes with a percentage of the exam's base rates instead of a stored set. Nothing is
// written to the database here; the computed amounts are stored when the user saves, like typed
// ones.
bool frmExamBuild::loadRFRates()
{
    Frame6->SetVisible(false);
    for (int i = 0; i < 14; ++i)
        RateBox(i)->SetText(QStringLiteral("0"));
    // The check comes before CDbl, which needs a number. The boxes are already zero by now, so the
    // flag is cleared to keep those zeros from replacing the stored rates.
    if (!vb::IsNumeric(RFratepercentage->Text())) {
        ratesLoaded_ = false;
        MsgBox(QStringLiteral("Please enter a valid numeric percentage."), vbOKOnly, lookups::AppTitle);
        return false;
    }
    const double percentage = vb::CDbl(RFratepercentage->Text());
    try {
        Recordset rs = common::Open(masters::sql::ExamRates(Prog.CurrentRevenueID, txtExamID->Text()));
        if (rs.IsOpen() && !rs.Eof())
            for (int i = 0; i < 14; ++i) {
                const QString column = QStringLiteral("Rate") + QChar(u'A' + i);
                // With 40 entered and a Rate column of 1500, the box gets 40 / 100 * 1500 = 600. A
                // NULL rate gives "0", as in loadRates.
                RateBox(i)->SetText(rs.IsNull(column)
                                        ? QStringLiteral("0")
                                        : vb::CStr(percentage / 100 * vb::Val(rs.Text(column))));
            }
    } catch (const DbError &e) {
        ratesLoaded_ = false;
        MsgBox(rateFailure(QStringLiteral("There was a problem loading PFRates. ("), DbErrorText(e)),
               vbCritical, lookups::AppTitle);
        return false;
    }
    Frame6->SetVisible(true);
    ratesLoaded_ = true;
    return true;
}

void frmExamBuild::InitSuppliesGrid()
{
    FlexGrid &grid = *grdSupplies;
    grid.SetCols(7);
    // The grid needs a row below its fixed heading row, and that spare row is also where the first
    // supply is typed.
    if (grid.Rows() < 2) grid.SetRows(2);
    grid.SetFixedCols(1);
    grid.SetFixedRows(1);
    // Location and InventoryCode have width 0, so the user does not see them, but their cells
    // still carry the values that FindSupply and the save read.
    SetGridColumns(grid, {{"", 200},
                          {"Department", 1000},
                          {"Code", 1000},
                          {"Exam", 3000},
                          {"Quantity", 1000},
                          {"Location", 0},
                          {"InventoryCode", 0}});
}

// Collects the rows first, so that the grid can be sized once: three supplies make four rows with
// the heading, and none makes two, the heading and an empty row for typing. The grid is cleared
// before that, so InitSuppliesGrid runs last to put the headings back.
void frmExamBuild::LoadSupplies()
{
    Recordset rs = common::Open(masters::sql::ExamSupplies(Prog.CurrentRevenueID, txtExamID->Text()));
    FlexGrid &grid = *grdSupplies;
    grid.Clear();
    std::vector<QStringList> rows;
    // The fields are pushed in the order of the SupplyCol columns, because the loop below copies
    // field c to column c + 1.
    for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext())
        rows.push_back({rs.Text(QStringLiteral("RevenueID")), rs.Text(QStringLiteral("ItemID")),
                        rs.Text(QStringLiteral("Itemdesc")), rs.Text(QStringLiteral("Quantity")),
                        rs.Text(QStringLiteral("Location")), rs.Text(QStringLiteral("InventoryCode"))});
    grid.SetCols(7);
    grid.SetRows(rows.empty() ? 2 : int(rows.size()) + 1);
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < 6; ++c)
            grid.SetTextMatrix(r + 1, c + 1, rows[r][c]);
    InitSuppliesGrid();
}

// Looks a department up and, when it is found, copies it both to the text boxes and to the current
// grid row. On failure neither is touched, and AcceptSupplyCell keeps the cell open.
bool frmExamBuild::ValidateRevenueCode(const QString &Criteria)
{
    clsRadioRevenueCode &code = lookups::RadioRevenueCode();
    if (!code.Validate(Criteria)) return false;
    txtRevenueID->SetText(code.RevenueID());
    txtRevenue->SetText(code.Revenue());
    txtLocationID->SetText(code.LocationID());
    txtInventoryCode->SetText(code.InventoryCode());
    // The row is at least 1, so that a grid with no current data row does not have its headings
    // overwritten.
    const int row = std::max(grdSupplies->Row(), 1);
    grdSupplies->SetTextMatrix(row, colDepartment, code.RevenueID());
    // The name column holds the department's name for now. FindSupply uses it for the title of its
    // list and then replaces it with the supply's name.
    grdSupplies->SetTextMatrix(row, colName, code.Revenue());
    grdSupplies->SetTextMatrix(row, colLocation, code.LocationID());
    grdSupplies->SetTextMatrix(row, colInventory, code.InventoryCode());
    return true;
}

// Finds a department for an empty cell. When the section's list has exactly one stock department,
// that one is taken without asking. Otherwise, if the box is still empty, the lookup runs with no
// criterion. A department already in the box is kept, which lets EnterSupplyCell repeat it on the
// next row.
void frmExamBuild::RevenueBoxBehaviour()
{
    static const std::pair<const char *, const char *> kLists[] = {
        {"XRAY", "XRActive"},     {"CTSCAN", "CTActive"},  {"ULTRA", "USActive"},   {"MRI", "MRIActive"},
        {"MAMMO", "MAMMOActive"}, {"OBULTRA", "OBActive"}, {"NUCLEAR", "NUCActive"}};
    for (const auto &[form, column] : kLists) {
        if (Prog.CurrentSectionForm != QLatin1String(form)) continue;
        Recordset rs = common::Open(masters::sql::StockDepartments(QLatin1String(column)));
        if (rs.IsOpen() && rs.RecordCount() == 1) {
            txtRevenueID->SetText(rs.Text(QStringLiteral("RevenueID")));
            txtRevenue->SetText(rs.Text(QStringLiteral("Revenue")));
            if (!txtRevenueID->Text().isEmpty()) ValidateRevenueCode(txtRevenueID->Text());
        }
    }
    if (txtRevenueID->Text().isEmpty()) ValidateRevenueCode(QString());
}

// A numeric code is used as the item number directly; other text goes to the supply list as a
// search. The row's name and code cells change only when the supply is found.
bool frmExamBuild::FindSupply(const QString &Code, const QString &Location)
{
    common::SupplyComponents &supplies = common::ProgramSupplies();
    const int row = std::max(grdSupplies->Row(), 1);
    long item = 0;
    if (vb::IsNumeric(Code))
        item = long(vb::Val(Code));
    else
        item =
            supplies.ShowList(common::SupplyListTitle(grdSupplies->TextMatrix(row, colName)), Code, Location);
    // Item 0 or an empty location counts as not found without a query. The location comes from the
    // department, so the row's department has to be validated before its code.
    const std::optional<common::SupplyRecord> found =
        Location.isEmpty() || item == 0 ? std::nullopt : supplies.Find(item, Location, Prog.CurrentIdNum);
    if (!found) {
        MsgBox(QStringLiteral("Supply not found on file."), vbInformation, lookups::AppTitle);
        return false;
    }
    grdSupplies->SetTextMatrix(row, colCode, QString::number(item));
    grdSupplies->SetTextMatrix(row, colName, found->name);
    return true;
}

// Places the shared entry box over the current cell and gives it the focus. Department, code and
// quantity can be edited this way; the name and the hidden columns are filled by the lookups.
void frmExamBuild::EnterSupplyCell()
{
    FlexGrid &grid = *grdSupplies;
    const int col = grid.Col();
    if (grid.Row() < 1) return;
    if (col == colDepartment && grid.TextMatrix(grid.Row(), col).trimmed().isEmpty()) {
        RevenueBoxBehaviour();
        grid.SetTextMatrix(grid.Row(), col, txtRevenueID->Text());
    }
    if (col != colDepartment && col != colCode && col != colQuantity) return;
    txtEntry->Move(grid.Left() + grid.ColPos(col), grid.Top() + grid.RowPos(grid.Row()), grid.ColWidth(col),
                   grid.RowHeight(grid.Row()));
    QString text = grid.TextMatrix(grid.Row(), col);
    if (col == colDepartment && text.isEmpty()) text = Prog.CurrentRevenueID;
    if (col == colQuantity) text = QStringLiteral("1");
    txtEntry->SetText(text);
    txtEntry->SetVisible(true);
    txtEntry->SetFocus();
}

// Checks the cell being left and moves on. Department and code are read from the grid, not from
// the entry box, so the typed text must be in the cell before this is called. A failed lookup
// returns early, with the box still open on the same cell.
void frmExamBuild::AcceptSupplyCell()
{
    FlexGrid &grid = *grdSupplies;
    const int row = grid.Row(), col = grid.Col();
    if (col == colQuantity && vb::Val(txtEntry->Text()) == 0) txtEntry->SetText(QStringLiteral("1"));
    if (col == colDepartment && !ValidateRevenueCode(grid.TextMatrix(row, col))) return;
    if (col == colCode && !FindSupply(grid.TextMatrix(row, col), grid.TextMatrix(row, colLocation))) return;
    txtEntry->SetVisible(false);
    MoveToNextSupplyCell();
}

void frmExamBuild::MoveToNextSupplyCell()
{
    FlexGrid &grid = *grdSupplies;
    const int col = grid.Col();
    if (col == colDepartment)
        grid.SetCol(colCode);
    else if (col == colCode)
        grid.SetCol(colQuantity);
    else {
        // Accepting the quantity on the last row adds a new row, so entry can go on without end.
        // The unused row this leaves is skipped on saving, because its code is empty.
        if (grid.Row() == grid.Rows() - 1) grid.SetRows(grid.Rows() + 1);
        grid.SetRow(grid.Row() + 1);
        grid.SetCol(colDepartment);
    }
    EnterSupplyCell();
}

// Refuses bad input step by step, then asks for authorization, then gathers the whole entry and
// hands it over in one call. Nothing is sent to be stored before SaveExamBuild, so any earlier
// return leaves both the data and the boxes as they were.
void frmExamBuild::cmdSave_Click()
{
    if (txtExamID->Text().isEmpty()) {
        MsgBox(QStringLiteral("Please select an exam first."), vbInformation, lookups::AppTitle);
        return;
    }
    if (txtSectionID->Text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Please select Section."), vbInformation, lookups::AppTitle);
        return;
    }
    // Boxes left by a failed load hold no set of this exam.
    if (!ratesLoaded_) {
        MsgBox(QStringLiteral("The rates could not be loaded: choose the build type again before saving."),
               vbExclamation, lookups::AppTitle);
        return;
    }
    for (int i = 0; i < 14; ++i) {
        const QString text = RateBox(i)->Text().trimmed();
        // An empty box is accepted and stored empty. Text that is not a number and a number too
        // large for the money type are both refused, each with its own message.
        if (text.isEmpty() || (vb::IsNumeric(text) && common::AmountFitsMoney(text))) continue;
        const QString rate = QStringLiteral("Rate %1").arg(QChar(u'A' + i));
        MsgBox(vb::IsNumeric(text) ? common::AmountBeyondMoneyMessage(rate)
                                   : rate + " should be of type NUMERIC.",
               vbExclamation, lookups::AppTitle);
        RateBox(i)->SetFocus();
        return;
    }
    if (!vb::IsNumeric(txtMaxQty->Text())) {
        MsgBox(QStringLiteral("Maximum Quantity should be of type NUMERIC."), 112, lookups::AppTitle);
        txtMaxQty->SetFocus();
        return;
    }
    QStringList listed;
    for (int r = 1; r < grdSupplies->Rows(); ++r) {
        const QString code = grdSupplies->TextMatrix(r, colCode).trimmed();
        if (code.isEmpty()) continue;
        // The trimmed codes are compared without regard to case, so "ab1" and "AB1 " count as the
        // same supply.
        if (listed.contains(code, Qt::CaseInsensitive)) {
            MsgBox(QStringLiteral("Supply %1 is listed twice: give it one row with the whole quantity.")
                       .arg(code),
                   vbExclamation, lookups::AppTitle);
            return;
        }
        listed << code;
    }
    // Asked after the checks, so an administrator is not called for an entry that would be refused
    // anyway.
    if (Prog.SetupLoginID && !ModFunc::AuthorizeAdministrator()) return;

    const QString exam = txtExamID->Text();
    const QString status = chkActive->Value() == vbChecked ? QStringLiteral("A") : QStringLiteral("I");
    const int set = SelectedClass();
    // Option 0 is stored as "A" and option 3 as "D".
    const QString letter = set < 0 ? QString() : QString(QChar(u'A' + set));
    const QString openQuantity =
        chkQuantity->Value() == vbChecked ? QStringLiteral("1") : QStringLiteral("0");
    // The values are told apart by position alone: four keys and names, fourteen rates at
    // positions 4 to 17, then status, letter, format and supply, 22 in all.
    QStringList values{Prog.CurrentRevenueID, exam, txtExam->Text(), txtSectionID->Text()};
    for (int i = 0; i < 14; ++i)
        values << storedAmountText(RateBox(i)->Text());
    values << status << letter << txtFormatID->Text() << txtSupplyID->Text().trimmed();
    masters::ExamBuildSave save;
    save.section = Prog.CurrentRevenueID;
    save.sectionForm = Prog.CurrentSectionForm;
    save.exam = exam;
    save.values = values;
    for (int r = 1; r < grdSupplies->Rows(); ++r) {
        const QString code = grdSupplies->TextMatrix(r, colCode);
        if (code.isEmpty()) continue;
        // A stored supply without a location keeps its row all the same.
        const QString quantity = grdSupplies->TextMatrix(r, colQuantity);
        save.supplies.push_back(
            {grdSupplies->TextMatrix(r, colDepartment), code, grdSupplies->TextMatrix(r, colName),
             vb::CStr(vb::Round(vb::IsNumeric(quantity) ? vb::CDbl(quantity) : 0)),
             grdSupplies->TextMatrix(r, colLocation), grdSupplies->TextMatrix(r, colInventory)});
    }
    save.openQuantity = openQuantity;
    save.maxQuantity = storedNumberText(txtMaxQty->Text());
    save.isSupply = chkIsSupply->Value() == vbChecked ? QStringLiteral("1") : QStringLiteral("0");
    save.defaultFilm = {txtSupplyID->Text(), txtRevenueID->Text(), txtInventoryCode->Text(),
                        txtLocationID->Text()};
    save.user = Prog.SetupLoginID ? Prog.AuthorizedEmployeeCode : common::UserEmployeeCode();
    try {
        masters::SaveExamBuild(common::Db(), save);
    } catch (const DbError &e) {
        // Nothing was stored; the entry stays for the user to correct.
        MsgBox(QStringLiteral("The exam was not saved: ") + DbErrorText(e), vbCritical, lookups::AppTitle);
        return;
    }
    common::LogRemark(QStringLiteral("Click Save; "));
    MsgBox(QStringLiteral("The entry has been saved."), vbInformation, lookups::AppTitle);
    // The entry is cleared only after the save has succeeded, and the exam list is read again so
    // that it shows what was stored.
    ClearEntry();
    tabBuild->SetTab(0);
    LoadExamList();
}
