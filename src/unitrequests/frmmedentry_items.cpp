// Item entry in the request windows: the entry box's prompts, key filter
// and keys, and what Enter does in each column (the item by code or name,
// the dosage, the quantity priced, the description and remarks).
#include "unitrequests/frmmedentry.h"

#include "common/checks.h"
#include "common/classification.h"
#include "common/fees.h"
#include "common/keyfilters.h"
#include "common/masters.h"
#include "common/section_setup.h"
#include "common/state.h"
#include "common/supply_components.h"
#include "lookups/codesearch_component.h"
#include "platform/vb/vb.h"

using common::Prog;
using platform::MsgBox;
using platform::vb::Val;

namespace unitrequests {

namespace {

// Handles the box that floats over the request grid's current cell. Enter in txtEntry_KeyDown
// sends the text to codeStep, dosageStep or quantityStep, or straight into the cell for the
// description and remarks. The three steps check the text, write the current row and return true
// only when the entry may go on; then moveOn adds a row if needed and chooses the next cell. They
// share the grid's current row and column, ExemptCols, and the in-patient price that codeStep
// keeps in the row data for quantityStep. The code must come before the quantity, which is checked
// and priced from what codeStep left in the row.
QString priceText(platform::Currency price)
{
    return platform::vb::Format(price, QStringLiteral("0.00"));
}

// A selling price as the supply window writes it: the general number form.
QString plainPrice(platform::Currency price)
{
    return PlainAmount(price.toDouble());
}

} // namespace

QString frmMedEntry::patientId()
{
    return txtIDNum->Text();
}

// The prompt follows the grid's column, not the text. A column without a case keeps the prompt
// shown last.
void frmMedEntry::txtEntry_Change()
{
    switch (mshflexEntry->Col()) {
    case medcol::Code:
        lblMessage->SetCaption(
            QStringLiteral("Type Item Code or first 4 letters of Item Name then Press <Enter>...."));
        break;
    case medcol::Freq:
        lblMessage->SetCaption(
            QStringLiteral("Type Dosage Code or first letters of Dosage Name then Press <Enter>...."));
        break;
    case medcol::Quantity:
        lblMessage->SetCaption(QStringLiteral("Type Quantity to request then Press <Enter>...."));
        break;
    case medcol::Remarks:
        lblMessage->SetCaption(QStringLiteral("Type Addition Remarks and then Press <Enter>...."));
        break;
    default:
        break;
    }
}

void frmMedEntry::txtEntry_GotFocus()
{
    const int col = mshflexEntry->Col();
    // The range test keeps the index inside the eight-entry table. A column outside 0 to 7 gets 0,
    // which in a VB text box means no limit.
    txtEntry->SetMaxLength(col >= 0 && col < 8 ? ColMaxLength[static_cast<size_t>(col)] : 0);
}

void frmMedEntry::txtEntry_KeyPress(int &KeyAscii)
{
    const int col = mshflexEntry->Col();
    if (col >= 0 && col < 8 && ColNumeric[static_cast<size_t>(col)]) {
        // Backspace (8) and codes 46 to 57 pass, which are the point, the slash and the digits; a
        // minus sign (45) is dropped. Enter (13) is dropped here as well, which is harmless
        // because txtEntry_KeyDown acts on it.
        if (KeyAscii != 8 && (KeyAscii < 46 || KeyAscii > 57)) KeyAscii = 0;
        return;
    }
    // A typed apostrophe is kept as a backtick, as every entry window does.
    if (KeyAscii == '\'') KeyAscii = '`';
    KeyAscii = ModFunc::UpperCaseKey(KeyAscii);
}

// Sets the length limit along with the position, because a box that moves while it holds the focus
// gets no new GotFocus to set it.
void frmMedEntry::placeBox()
{
    const int col = mshflexEntry->Col();
    txtEntry->SetMaxLength(col >= 0 && col < 8 ? ColMaxLength[static_cast<size_t>(col)] : 0);
    PutTextBox(col, mshflexEntry->Row());
}

void frmMedEntry::txtEntry_KeyDown(int &KeyCode, int Shift)
{
    (void)Shift;
    platform::FlexGrid &g = *mshflexEntry;
    switch (KeyCode) {
    // Home goes one open column to the left, not to the start of the row. From column 5, with 4
    // and 3 exempt, it lands on 2. Column 1 ends the search even if it is exempt.
    case platform::vbKeyHome: {
        int c = g.Col();
        do {
            if (c <= 1) break;
            --c;
        } while (ExcemptCol(c));
        g.SetCol(c);
        placeBox();
        break;
    }
    case platform::vbKeyEnd: {
        int c = g.Col();
        do {
            // The last two columns are out of reach for End: with 10 columns the search stops at
            // 7.
            if (c >= g.Cols() - 3) break;
            ++c;
        } while (ExcemptCol(c));
        g.SetCol(c);
        placeBox();
        break;
    }
    case platform::vbKeyUp:
        if (g.Row() > 1) g.SetRow(g.Row() - 1);
        placeBox();
        break;
    case platform::vbKeyDown:
        if (g.Row() < g.Rows() - 1) g.SetRow(g.Row() + 1);
        placeBox();
        break;
    case platform::vbKeyLeft:
    case platform::vbKeyRight:
        placeBox();
        break;
    // A step that returns false leaves the box on its cell, so the entry can be corrected. Columns
    // without a case write nothing and still move on.
    case platform::vbKeyReturn: {
        const int col = g.Col();
        bool moved = true;
        switch (col) {
        case medcol::Code:
            moved = codeStep();
            break;
        case medcol::Description:
            g.SetTextMatrix(g.Row(), medcol::Description, txtEntry->Text());
            break;
        case medcol::Freq:
            moved = dosageStep();
            break;
        case medcol::Quantity:
            moved = quantityStep();
            break;
        case medcol::Remarks:
            g.SetTextMatrix(g.Row(), medcol::Remarks, txtEntry->Text());
            break;
        default:
            break;
        }
        if (moved) moveOn(col);
        break;
    }
    default:
        break;
    }
}

void frmMedEntry::moveOn(int enteredCol)
{
    platform::FlexGrid &g = *mshflexEntry;
    // Runs before the next cell is chosen, so that a row added here already counts in the row
    // limits below.
    if (enteredCol < 7 && CompleteRow(g.Row())) AddRow(g.Row());
    if (enteredCol == medcol::Remarks) {
        const int next = g.Row() < g.Rows() - 1 ? g.Row() + 1 : g.Row();
        g.SetCol(medcol::Code);
        g.SetRow(next);
    } else {
        // Starts one column to the right and skips exempt ones. The last column ends the search,
        // so it is taken even when exempt.
        int c = enteredCol < g.Cols() ? enteredCol + 1 : enteredCol;
        while (ExcemptCol(c) && c < g.Cols() - 1)
            ++c;
        g.SetCol(c);
    }
    placeBox();
    // A VB control that is hidden or disabled raises an error when given the focus.
    if (txtEntry->Visible() && txtEntry->Enabled()) txtEntry->SetFocus();
}

// Tells whether another row already holds the code, comparing trimmed text. The current row is
// skipped, so entering its own code again is no duplicate, and the last row is not compared: with
// 5 rows, rows 1 to 3 are.
bool frmMedEntry::Check_Code(const QString &Code)
{
    platform::FlexGrid &g = *mshflexEntry;
    for (int i = 1; i <= g.Rows() - 2; ++i)
        if (Code.trimmed() == g.TextMatrix(i, medcol::Code).trimmed() && i != g.Row()) return true;
    return false;
}

bool frmMedEntry::codeStep()
{
    const MedicationKind &kind = Kind();
    platform::FlexGrid &g = *mshflexEntry;
    // "00" passes without a search: the row is left as it is and Enter moves on.
    if (txtEntry->Text().trimmed() == QLatin1String("00")) {
        txtEntry->SetText(QString());
        return true;
    }
    // Entry 0 of the kind's list belongs to column 1, hence the shift by one.
    for (size_t i = 0; i < kind.exemptAfterCode.size(); ++i)
        ExemptCols[i + 1] = kind.exemptAfterCode[i];

    // The item is searched for this window's patient.
    const QString patient = patientId();
    common::SupplyComponents &drugs = common::ProgramSupplies();
    std::optional<common::SupplyRecord> item;
    // Val reads only the leading number: "123" gives 123 and is looked up as a code, while "PARA"
    // or an empty box gives 0 and opens the list.
    const double typed = Val(txtEntry->Text());
    bool byName = false;
    if (typed > 0) {
        item = drugs.Find(static_cast<long>(typed), kind.location, patient);
        if (!item) {
            MsgBox(QStringLiteral("Code Not Exists!"));
            return false;
        }
        if (item->inactive) {
            MsgBox(QStringLiteral("Record is inactive...please reenter..."), platform::vbExclamation,
                   QStringLiteral("Message"));
            return false;
        }
    } else {
        byName = true;
        const long picked = drugs.ShowList(kind.listTitle, txtEntry->Text(), kind.location);
        txtEntry->SetText(picked ? QString::number(picked) : QString());
        // ShowList gives 0 when nothing was picked; the box has just been emptied and stays on the
        // code.
        if (!picked) return false;
        item = drugs.Find(picked, kind.location, patient);
        if (!item) {
            MsgBox(QStringLiteral("Code Not Exists!"));
            return false;
        }
        if (!kind.supply) {
            // The call leaves its answer in Prog.ItemOnHand, which the next line reads. A typed
            // code gets no stock check here; quantityStep makes it.
            StoredProcs::GetItemOnHand(QString::number(picked), kind.location);
            if (!(Prog.ItemOnHand > 0)) {
                MsgBox(QStringLiteral("No stock available for this code!"));
                txtEntry->SetText(QString());
                return false;
            }
            if (item->inactive) {
                MsgBox(QStringLiteral("Record is inactive...please reenter..."), platform::vbExclamation,
                       QStringLiteral("Message"));
                return false;
            }
        } else {
            // Loaded first because the flag tested next belongs to the section's setup. With the
            // flag set, a supply whose stock is zero or less is refused; with it clear, the supply
            // goes on.
            StoredProcs::LoadSectionSetup(Prog.CurrentRevenueID);
            if (Prog.SetupAllowZeroOnHand && Val(item->stockOnHand) <= 0) {
                MsgBox(item->name + QStringLiteral(
                                        " has no stocks left. The system can't process the specified item."),
                       platform::vbCritical, QStringLiteral("Notification"));
                txtEntry->SetText(QString());
                return false;
            }
        }
    }
    // The record's own number replaces the typed text, so "0123" is compared and stored as "123".
    const QString code = QString::number(item->item);
    txtEntry->SetText(code);

    if (Check_Code(code)) {
        MsgBox(kind.duplicateMessage);
        txtEntry->SetText(QString());
        return false;
    }
    const int row = g.Row();
    // The second check runs only when the first finds nothing. Both come before the row is filled,
    // so a refused item leaves no name or price behind.
    if (ModFunc::CheckExamAlreadyRequested(patient, code, kind.requestType) ||
        ModFunc::CheckExamPostedToday(patient, code, kind.requestType)) {
        txtEntry->SetText(QString());
        g.SetTextMatrix(row, medcol::Code, QString());
        return false;
    }

    g.SetTextMatrix(row, medcol::Code, code);
    g.SetTextMatrix(row, medcol::Description, item->name);
    g.SetTextMatrix(row, medcol::Generic, QStringLiteral("0"));
    if (!kind.supply) {
        const platform::Currency price =
            Prog.InventorySwitch89
                ? ModFunc::GetSocializedPrice(code, kind.location, patient, ModFunc::GetRoomClass(patient))
                : item->sellingPriceIn;
        g.SetTextMatrix(row, medcol::Amount, priceText(price));
        g.SetTextMatrix(row, medcol::UnitPrice, priceText(price));
    } else {
        g.SetTextMatrix(row, medcol::Amount, plainPrice(item->sellingPriceIn));
        // A supply entered by its code shows the out-patient price as its unit price. One picked
        // from the list does so only when the flag is set, else the in-patient price.
        const bool outPrice = !byName || Prog.SetupAllowZeroOnHand;
        g.SetTextMatrix(row, medcol::UnitPrice,
                        plainPrice(outPrice ? item->sellingPriceOut : item->sellingPriceIn));
    }
    // The row keeps its own in-patient price for its quantity.
    g.SetRowData(row, static_cast<long>(item->sellingPriceIn.raw()));
    return true;
}

// Looks the dosage up and fills two cells: its code, and its frequency as a proposed quantity. The
// proposal is checked against stock and priced only when Enter is pressed in the quantity column.
bool frmMedEntry::dosageStep()
{
    Sollen::clsCodeSearch &search = lookups::CodeSearchComponent();
    if (!search.SearchListing(txtEntry->Text(), 16)) {
        MsgBox(QStringLiteral("Dosage Code Does not Exist !"));
        return false;
    }
    const int row = mshflexEntry->Row();
    mshflexEntry->SetTextMatrix(row, medcol::Freq, search.DosageRecord().ResultCode);
    mshflexEntry->SetTextMatrix(row, medcol::Quantity,
                                QVariant::fromValue(search.DosageRecord().Frequency).toString());
    return true;
}

// Checks the quantity against stock read afresh, then prices the row. Empty or non-numeric text
// counts as 0 and is refused.
bool frmMedEntry::quantityStep()
{
    const MedicationKind &kind = Kind();
    platform::FlexGrid &g = *mshflexEntry;
    const int row = g.Row();
    StoredProcs::GetItemOnHand(g.TextMatrix(row, medcol::Code), kind.location);
    const double quantity = Val(txtEntry->Text());
    if (quantity > Prog.ItemOnHand) {
        MsgBox(QStringLiteral("Available stockOnhand for this item is : (") + PlainAmount(Prog.ItemOnHand) +
                   QStringLiteral(") ") + QStringLiteral("\r\n") +
                   QStringLiteral(" Please enter quantity not greater than the stock onhand"),
               platform::vbInformation);
        txtEntry->SetText(QString());
        return false;
    }
    if (quantity <= 0) {
        MsgBox(QStringLiteral("Quantity should be greater than zero!"));
        if (!kind.supply) txtEntry->SetText(QString());
        return false;
    }
    g.SetTextMatrix(row, medcol::Quantity, txtEntry->Text());
    // A supply uses the in-patient price kept in the row data unless option 1 is chosen;
    // everything else uses the unit price cell. Starting from a unit price lets a changed quantity
    // be priced again: 12.50 by 3 gives 37.5, then by 2 gives 25.
    const double unit = kind.supply && !optType(1)->Value()
                            ? platform::Currency::fromRaw(g.RowData(row)).toDouble()
                            : Val(g.TextMatrix(row, medcol::UnitPrice));
    g.SetTextMatrix(row, medcol::Amount, PlainAmount(unit * quantity));
    return true;
}

} // namespace unitrequests
