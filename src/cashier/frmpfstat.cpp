/*
 * Runs the census of professional fees and the two lists that hang on it. SearchList fills the
 * census for the chosen period, section and criteria; the row chosen there gives the visit number
 * with which searchVisitList fetches the charges or the payments. The caption of cmdShowDetails
 * records whether the lower half is open, so caption, height and frames have to change together.
 * Design also calls designManualBill, whose frame takes its values from the rows of these lists by
 * column number.
 */
#include "cashier/frmpfstat.h"

#include "cashier/pfstats_rules.h"

#include "common/server_time.h"
#include "common/session.h"
#include "common/state.h"
#include "platform/forms/keys.h"
#include "platform/forms/layout.h"
#include "platform/vb/vb.h"

using namespace platform;
using common::Prog;

namespace {

// A field as a list cell: Null gives an empty text.
QString feeCell(const Recordset &rs, const char *field)
{
    const QVariant value = rs.Value(QString::fromLatin1(field));
    if (value.isNull() || !value.isValid()) return {};
    return vb::CStr(value);
}

// Drops the old columns along with the rows, or a repeated search would add a second set beside
// the first. The columns must come in the order in which the callers number their sub-items, the
// item's own text being column 0.
void newColumns(ListView &list, std::span<const cashier::FeeColumn> columns)
{
    list.Clear();
    list.ClearColumns();
    for (const cashier::FeeColumn &c : columns)
        list.AddColumn(QString::fromLatin1(c.header), c.width);
}

} // namespace

void frmPFStat::Design()
{
    // The heading, the period, the criteria, the buttons and the census in
    // view; the charges and payments below them come into view expanded.
    FixedDialog(*this, QStringLiteral("Professional Fees"), 15600, CollapsedHeight);
    Place({{Label1, nullptr, 120, 60, 6000, 400, "Professional Fees"},
           {lblStart, nullptr, 120, 560, 1100, 255, "Start Date : "},
           {dtStart, nullptr, 1250, 520, 1700, 315},
           {lblEnd, nullptr, 3100, 560, 1100, 255, "End Date : "},
           {dtEnd, nullptr, 4200, 520, 1700, 315},
           {txtCriteria, nullptr, 6100, 520, 3600, 315},
           {lblCriteria, nullptr, 6100, 860, 4600, 255, "Search Criteria Format: Lastname, Firstname M."},
           {cmdSearch, nullptr, 9800, 480, 1200, 400, "SEARCH"},
           {cmdRefresh, nullptr, 11050, 480, 1100, 400, "Refresh"},
           {cmdInsertOR, nullptr, 12200, 480, 1300, 400, "Insert ORNum"},
           {cmdShowDetails, nullptr, 12200, 960, 3200, 400, "Show Detailed Transactions"},
           {lvwRequest, nullptr, 120, 1440, 15300, 2700},
           {fraCharges, nullptr, 120, 4300, 15300, 2150, "Professional Fee Charges"},
           {lvwProfCharge, fraCharges, 60, 240, 15180, 1850},
           {fraPayments, nullptr, 120, 6500, 15300, 2150, "Payments"},
           {lvwProfPayment, fraPayments, 60, 240, 15180, 1850}});
    QFont heading = Label1->font();
    heading.setPointSizeF(14);
    heading.setBold(true);
    Label1->setFont(heading);
    for (ListView *list : {lvwRequest.get(), lvwProfCharge.get(), lvwProfPayment.get()})
        list->SetFullRowSelect(true);
    designManualBill();

    cmdSearch->Click = [this] { cmdSearch_Click(); };
    txtCriteria->KeyDown = [this](int &KeyCode, int) { txtCriteria_KeyDown(KeyCode); };
    cmdRefresh->Click = [this] { cmdRefresh_Click(); };
    cmdShowDetails->Click = [this] { cmdShowDetails_Click(); };
    // A double click on a census row does the same as the button, so a second one closes the
    // details again.
    lvwRequest->DblClick = [this] { cmdShowDetails_Click(); };
    cmdInsertOR->Click = [this] { cmdInsertOR_Click(); };
    lvwProfPayment->DblClick = [this] { lvwProfPayment_DblClick(); };
}

// Puts the window back to its collapsed state at each load. The caption is part of this:
// cmdShowDetails_Click goes by it, and a stale one would make the first click work the wrong way
// round.
void frmPFStat::Form_Load()
{
    const QDateTime now = StoredProcs::GetServerDate();
    dtStart->SetValue(now);
    dtEnd->SetValue(now);
    fraManualBill->Move(150, 420);
    SetHeight(CollapsedHeight);
    showDetailFrames(false);
    cmdShowDetails->SetCaption(QStringLiteral("Show Detailed Transactions"));
}

// Below the collapsed window's edge the frames are out of view; they are
// hidden then, so that nothing reaches them.
void frmPFStat::showDetailFrames(bool on)
{
    fraCharges->SetVisible(on);
    fraPayments->SetVisible(on);
}

void frmPFStat::cmdSearch_Click()
{
    SearchList();
}

void frmPFStat::txtCriteria_KeyDown(int &KeyCode)
{
    if (KeyCode != vbKeyReturn) return;
    SearchList();
    // The charges and payments on show belong to a row of the previous census, which has just been
    // replaced.
    lvwProfCharge->Clear();
    lvwProfPayment->Clear();
}

void frmPFStat::SearchList()
{
    SetMousePointer(vbHourglass);
    // Only the dates of the two pickers go into the query; their time of day, set from the
    // server's clock in Form_Load, is dropped.
    Recordset rs = common::Open(cashier::CensusStatement(dtStart->DateTime().date(), dtEnd->DateTime().date(),
                                                         Prog.CurrentRevenueID, txtCriteria->Text()));
    ListView &list = *lvwRequest;
    newColumns(list, cashier::CensusColumns());
    // A recordset that is not open adds no rows; IsOpen is tested first so that Eof is not asked
    // of it.
    for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
        // Other methods read these cells by number: 0 and 1 are the name and visit copied into the
        // fee frame, 3 the date of the charge, and 7 the price by which cmdInsertOR_Click tells a
        // fee taken off. Moving a column means changing those readers too.
        const int item = list.AddItem(feeCell(rs, "Name"));
        list.SetSubItem(item, 1, feeCell(rs, "IdNum"));
        list.SetSubItem(item, 2,
                        cashier::CensusDescription(feeCell(rs, "Description"), feeCell(rs, "DoctorsName")));
        list.SetSubItem(item, 3, feeCell(rs, "TransDate"));
        list.SetSubItem(item, 4, feeCell(rs, "RefNum"));
        list.SetSubItem(item, 5, feeCell(rs, "ORNum"));
        list.SetSubItem(item, 6, cashier::CensusSettledText(feeCell(rs, "DateSettled")));
        list.SetSubItem(item, 7, feeCell(rs, "ItemPrice"));
        list.SetSubItem(item, 8, feeCell(rs, "ProfFee"));
        list.SetSubItem(item, 9, feeCell(rs, "PaymentType"));
        list.SetSubItem(item, 10, cashier::CensusSectionName(feeCell(rs, "SectionID")));
    }
    rs.Close();
    SetMousePointer(vbDefault);
}

QString frmPFStat::chosenVisit()
{
    // Rows count from 1, so 0 or less means that no row is chosen.
    const int row = lvwRequest->SelectedItem();
    return row > 0 ? lvwRequest->SubItem(row, 1) : QString();
}

// The charges or payments of the chosen visit. Any failure, no census row
// chosen among them, is shown and ends the search with the rows added so
// far.
void frmPFStat::searchVisitList(ListView &list, bool payments)
{
    if (lvwRequest->SelectedItem() <= 0) {
        MsgBox(QStringLiteral("Choose a patient of the census first."));
        return;
    }
    SetMousePointer(vbHourglass);
    try {
        const QString visit = chosenVisit();
        Recordset rs =
            common::Open(payments ? cashier::sql::PFPayments(visit) : cashier::sql::PFCharges(visit));
        // The columns are renewed only after the query has succeeded; when Open throws, the list
        // keeps its earlier contents.
        newColumns(list, payments ? cashier::FeePaymentColumns() : cashier::FeeChargeColumns());
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
            const int item = list.AddItem(feeCell(rs, "Name"));
            list.SetSubItem(item, 1, feeCell(rs, "IdNum"));
            // Load_PaymentInfo later takes the doctor's name back out of this text.
            list.SetSubItem(item, 2, cashier::ProfessionalFeeDescription(feeCell(rs, "DoctorsName")));
            list.SetSubItem(item, 3, feeCell(rs, "TransDate"));
            list.SetSubItem(item, 4, feeCell(rs, "RefNum"));
            list.SetSubItem(item, 5, feeCell(rs, "Amount"));
            list.SetSubItem(item, 6, feeCell(rs, "DepartmentName"));
            // Payments carry two more cells, which Load_PaymentInfo needs: 7 identifies the
            // payment when it is corrected or deleted, and 8 goes into the doctor's code box.
            if (payments) {
                list.SetSubItem(item, 7, feeCell(rs, "SequenceNum"));
                list.SetSubItem(item, 8, feeCell(rs, "ItemID"));
            }
        }
        rs.Close();
    } catch (const DbError &e) {
        // The pointer is put back before the message, so that the user does not answer it under an
        // hourglass.
        SetMousePointer(vbDefault);
        MsgBox(DbErrorText(e));
        return;
    }
    SetMousePointer(vbDefault);
}

void frmPFStat::SearchPFCharges()
{
    searchVisitList(*lvwProfCharge, false);
}

void frmPFStat::SearchPFPayments()
{
    searchVisitList(*lvwProfPayment, true);
}

void frmPFStat::cmdRefresh_Click()
{
    // The two searches are independent: a database error in the first is shown there and the
    // second still runs.
    SearchPFCharges();
    SearchPFPayments();
}

void frmPFStat::cmdShowDetails_Click()
{
    // The caption is the only record of the state, compared letter for letter. A change of wording
    // has to be made here, in both branches and in Form_Load, or the button stops toggling.
    if (cmdShowDetails->Caption() == QLatin1String("Show Detailed Transactions")) {
        cmdShowDetails->SetCaption(QStringLiteral("Hide Detailed Transactions"));
        SetHeight(ExpandedHeight);
        showDetailFrames(true);
        // Each opening reads both lists anew for the census row chosen now. Closing only hides
        // them and leaves their rows in place.
        SearchPFCharges();
        SearchPFPayments();
    } else {
        cmdShowDetails->SetCaption(QStringLiteral("Show Detailed Transactions"));
        SetHeight(CollapsedHeight);
        showDetailFrames(false);
    }
}
