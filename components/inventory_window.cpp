/*
 * Lets the user enter physical counts for the stock of one location and posts the differences.
 * Choosing a location fills the grid, Return moves a typed count into the current row, and Save
 * gathers the counted rows and hands them to PostPhysicalCount. That function reads the stock
 * again under lock, sets it to the count and writes a stock card for each change, all in one
 * transaction. The grid is then reloaded, so it shows the stock after posting.
 */
#include "components/inventory_window.h"

#include "platform/database/save_runs.h"
#include "platform/session/server_clock.h"
#include "platform/session/session.h"

#include <algorithm>
#include <cmath>

using namespace platform;

namespace Lensik {

namespace {

const QString Title = QStringLiteral("Inventory Adjustment");

// Counts are typed as plain decimal numbers.
bool readCount(const QString &text, double &value)
{
    bool ok = false;
    value = text.trimmed().toDouble(&ok);
    // An empty text fails the conversion too, so a blank cell means not counted, while 0 is a
    // valid count.
    return ok && value >= 0;
}

// Whole numbers show no decimals, others two: 12 gives 12 and 12.5 gives 12.50.
QString countText(double value)
{
    return QString::number(value, 'f', value == std::floor(value) ? 0 : 2);
}

} // namespace

int PostPhysicalCount(const QString &locationId, const std::vector<CountedItem> &items,
                      const QString &reference, const QString &employeeCode)
{
    return PostPhysicalCount(platform::Db(), locationId, items, reference, employeeCode);
}

// Sets each counted item's stock at the location to its count and writes one stock card per
// change. Returns the number of changes, which is smaller than the list when an item is no longer
// stocked here or its quantity already agrees.
int PostPhysicalCount(Connection &db, const QString &locationId, const std::vector<CountedItem> &items,
                      const QString &reference, const QString &employeeCode)
{
    // Taken once, before the transaction, so that all cards of the count carry the same minute,
    // even when the work is run again.
    const QString postingTime = platform::ServerNow(db).toString(QStringLiteral("MM/dd/yyyy HH:mm"));
    QString inventoryCode;
    {
        Recordset rs = db.Execute(
            QStringLiteral("SELECT ISNULL(InventoryType,'') AS InventoryType FROM INVENTORY..tbInvLocation "
                           "WHERE LocationID = ") +
            SqlLiteral(locationId));
        if (!rs.Eof()) inventoryCode = rs.Text(QStringLiteral("InventoryType"));
    }
    const auto where = [&](const CountedItem &item) {
        return QStringLiteral(" WHERE ItemID = ") + SqlLiteral(item.itemId) +
               QStringLiteral(" AND LocationID = ") + SqlLiteral(locationId);
    };
    // Every stock row of the count is held before any is read, in the order
    // of the items' codes: on the department server a read does not wait
    // for a count or an issue under way at another workstation, and the
    // difference posted would be taken from a quantity that no longer
    // stands; one begun meanwhile waits for the commit and then reads the
    // stock this count leaves. Two counts of the same items take their rows
    // in one order, whatever order the grids list them in.
    std::vector<const CountedItem *> byCode;
    // The pointers refer into items, so sorting them leaves the caller's order alone for the
    // posting loop below.
    for (const CountedItem &item : items)
        byCode.push_back(&item);
    std::sort(byCode.begin(), byCode.end(),
              [](const CountedItem *a, const CountedItem *b) { return a->itemId < b->itemId; });
    int posted = 0;
    RunAgainWhenRolledBack(
        [&] {
            // This block can run more than once, so the counter starts over; otherwise changes
            // that were rolled back would still be counted.
            posted = 0;
            Transaction transaction(db);
            // Writes the quantity back unchanged, just to take the row's lock, so it must stay
            // inside the transaction and ahead of the reads below. An item with no row here
            // matches nothing and is skipped later.
            for (const CountedItem *item : byCode)
                db.Execute(QStringLiteral("UPDATE INVENTORY..tbinvent SET OnHand = OnHand") + where(*item));
            for (const CountedItem &item : items) {
                double onHand = 0;
                {
                    Recordset rs = db.Execute(
                        QStringLiteral("SELECT ISNULL(OnHand,0) AS OnHand FROM INVENTORY..tbinvent") +
                        where(item));
                    if (rs.Eof()) continue; // no longer stocked here
                    onHand = rs.Value(QStringLiteral("OnHand")).toDouble();
                }
                // Taken from the stock as it stands under the lock, not from what the grid showed:
                // 10 on hand and 7.5 counted give -2.5. If an item is listed twice, the second
                // pass starts from the first count, so 5 and then 8 post a second card of 3 and
                // leave 8.
                const double difference = item.counted - onHand;
                // Quantities are doubles, so a gap below 1e-9 counts as equal and gets neither
                // update nor card.
                if (std::abs(difference) < 1e-9) continue;
                db.Execute(QStringLiteral("UPDATE INVENTORY..tbinvent SET OnHand = ") +
                           SqlNumber(item.counted) + where(item));
                // Quantity carries the signed change, not the count, and the text keeps both
                // figures, such as On hand 10, counted 7.50. PostedAt is the server's clock at the
                // insert, while PostingTime was fixed at the start.
                db.Execute(QStringLiteral(
                               "INSERT INTO INVENTORY..tbInvStockCard (HospNum, IdNum, ItemID, PostingTime, "
                               "Reference, Quantity, Amount, EmployeeID, RequestedBy, LocationID, RoomID, "
                               "InventoryCode, RevenueID, RequestNum, TransType, Extra, PostedAt) VALUES "
                               "('', '', ") +
                           SqlLiteral(item.itemId) + QStringLiteral(", ") + SqlLiteral(postingTime) +
                           QStringLiteral(", ") + SqlLiteral(reference) + QStringLiteral(", ") +
                           SqlNumber(difference) + QStringLiteral(", 0, ") + SqlLiteral(employeeCode) +
                           QStringLiteral(", '', ") + SqlLiteral(locationId) + QStringLiteral(", '', ") +
                           SqlLiteral(inventoryCode) + QStringLiteral(", '', '', 'A', ") +
                           SqlLiteral(QStringLiteral("On hand %1, counted %2")
                                          .arg(countText(onHand), countText(item.counted))) +
                           QStringLiteral(", GETDATE())"));
                ++posted;
            }
            // An error above leaves the block before this line, so stock and cards change together
            // or not at all.
            transaction.Commit();
        },
        &db);
    return posted;
}

void frmPhysicalCount::Design()
{
    SetCaption(QStringLiteral("Inventory Adjust Physical Count"));
    SetBorderStyle(3);
    SetStartUpPosition(2);
    Move(0, 0, 9600, 7200);

    lblLocation->Move(200, 260, 1300, 255);
    lblLocation->SetCaption(QStringLiteral("Location :"));
    cboLocation->Move(1500, 200, 4200, 315);
    cboLocation->SetStyle(2);
    lblReference->Move(5900, 260, 1100, 255);
    lblReference->SetCaption(QStringLiteral("Reference :"));
    txtReference->Move(7000, 200, 2300, 315);
    txtReference->SetMaxLength(30);

    grdItems->Move(200, 700, 9100, 4700);
    grdItems->SetFixedRows(1);
    grdItems->SetFixedCols(0);
    grdItems->SetSelectionMode(flexSelectionByRow);
    grdItems->SetCols(4);
    grdItems->SetRows(1);
    grdItems->SetFormatString(QStringLiteral("<Item Code |<Description |>On Hand |>Physical Count"));
    grdItems->SetColWidth(ColItem, 1400);
    grdItems->SetColWidth(ColName, 4300);
    grdItems->SetColWidth(ColOnHand, 1400);
    grdItems->SetColWidth(ColCount, 1600);

    lblItem->Move(200, 5560, 5400, 255);
    lblCount->Move(5700, 5560, 1500, 255);
    lblCount->SetCaption(QStringLiteral("Physical Count :"));
    txtCount->Move(7200, 5500, 2100, 315);
    txtCount->SetAlignment(vbRightJustify);

    cmdSave->Move(5900, 6150, 1600, 435);
    cmdSave->SetCaption(QStringLiteral("&Save"));
    cmdClose->Move(7700, 6150, 1600, 435);
    cmdClose->SetCaption(QStringLiteral("&Close"));
    cmdClose->SetCancel(true);

    cboLocation->Click = [this] { loadItems(); };
    grdItems->RowColChange = [this] { showCurrentRow(); };
    // Setting KeyAscii to 0 swallows the key. Besides Return, only digits, one decimal point and
    // Backspace are let through, so a minus sign cannot be typed.
    txtCount->KeyPress = [this](int &KeyAscii) {
        if (KeyAscii == vbKeyReturn) {
            KeyAscii = 0;
            applyCount();
            return;
        }
        const bool digit = KeyAscii >= '0' && KeyAscii <= '9';
        const bool point = KeyAscii == '.' && !txtCount->Text().contains(QLatin1Char('.'));
        if (!digit && !point && KeyAscii != vbKeyBack) KeyAscii = 0;
    };
    cmdSave->Click = [this] { cmdSave_Click(); };
    cmdClose->Click = [this] { Unload(); };
}

void frmPhysicalCount::Form_Load()
{
    txtReference->SetText(QStringLiteral("PHYSICAL COUNT"));
    locations_.clear();
    Recordset rs = platform::Open(QStringLiteral(
        "SELECT LocationID, ISNULL(Description,'') AS Description FROM INVENTORY..tbInvLocation ORDER BY "
        "LocationID"));
    for (; !rs.Eof(); rs.MoveNext()) {
        // Kept in step with the combo box, entry for entry, so that the list index finds the bare
        // code without cutting it out of the display text.
        locations_.push_back(rs.Text(QStringLiteral("LocationID")));
        cboLocation->AddItem(rs.Text(QStringLiteral("LocationID")) + QStringLiteral(" - ") +
                             rs.Text(QStringLiteral("Description")));
    }
    // Choosing an entry fills the grid through the Click handler wired in Design. With no
    // locations there is nothing to choose, so loadItems runs directly and leaves the headings and
    // blank entry boxes.
    if (!locations_.empty())
        cboLocation->SetListIndex(0);
    else
        loadItems();
}

QString frmPhysicalCount::currentLocation()
{
    const int index = cboLocation->ListIndex();
    return index >= 0 && index < int(locations_.size()) ? locations_[index] : QString();
}

void frmPhysicalCount::loadItems()
{
    // Only the heading row stays, so counts entered but not posted are dropped when another
    // location is loaded.
    grdItems->SetRows(1);
    const QString location = currentLocation();
    if (!location.isEmpty()) {
        // The left join keeps stock rows that have no master record; they show with an empty name.
        // ColCount is left blank, meaning not yet counted.
        Recordset rs = platform::Open(
            QStringLiteral("SELECT i.ItemID, ISNULL(m.ItemName,'') AS ItemName, ISNULL(i.OnHand,0) AS OnHand "
                           "FROM INVENTORY..tbinvent i LEFT JOIN INVENTORY..tbinvmaster m ON m.ItemID = "
                           "i.ItemID WHERE i.LocationID = ") +
            SqlLiteral(location) + QStringLiteral(" ORDER BY m.ItemName"));
        for (; !rs.Eof(); rs.MoveNext()) {
            const int row = grdItems->Rows();
            grdItems->SetRows(row + 1);
            grdItems->SetTextMatrix(row, ColItem, rs.Text(QStringLiteral("ItemID")));
            grdItems->SetTextMatrix(row, ColName, rs.Text(QStringLiteral("ItemName")));
            grdItems->SetTextMatrix(row, ColOnHand, countText(rs.Value(QStringLiteral("OnHand")).toDouble()));
        }
    }
    if (grdItems->Rows() > 1) grdItems->SetRow(1);
    showCurrentRow();
}

void frmPhysicalCount::showCurrentRow()
{
    const int row = grdItems->Row();
    if (row < 1 || row >= grdItems->Rows()) {
        lblItem->SetCaption(QString());
        txtCount->SetText(QString());
        return;
    }
    lblItem->SetCaption(grdItems->TextMatrix(row, ColItem) + QStringLiteral(" - ") +
                        grdItems->TextMatrix(row, ColName));
    txtCount->SetText(grdItems->TextMatrix(row, ColCount));
}

// Moves the typed count into the current row, then steps to the next, so a list can be keyed in
// with Return alone; on the last row it stays put. Blank text clears the count, which differs from
// entering 0. Text that is no number leaves the grid and the row as they were.
void frmPhysicalCount::applyCount()
{
    const int row = grdItems->Row();
    if (row < 1 || row >= grdItems->Rows()) return;
    const QString text = txtCount->Text().trimmed();
    double value = 0;
    if (!text.isEmpty() && !readCount(text, value)) {
        MsgBox(QStringLiteral("Please enter the physical count as a number."), vbInformation, Title);
        return;
    }
    grdItems->SetTextMatrix(row, ColCount, text.isEmpty() ? QString() : countText(value));
    if (row + 1 < grdItems->Rows()) grdItems->SetRow(row + 1);
    showCurrentRow();
    txtCount->SetFocus();
}

// Works from the grid's count column, so a figure is included only once applyCount has put it
// there. Blank cells and counts equal to the listed stock are skipped. PostPhysicalCount compares
// again with the stock of that moment, so the number reported can be lower than the number
// confirmed.
void frmPhysicalCount::cmdSave_Click()
{
    std::vector<CountedItem> counted;
    for (int row = 1; row < grdItems->Rows(); ++row) {
        double value = 0;
        if (!readCount(grdItems->TextMatrix(row, ColCount), value)) continue;
        double onHand = grdItems->TextMatrix(row, ColOnHand).toDouble();
        if (std::abs(value - onHand) < 1e-9) continue;
        counted.push_back({grdItems->TextMatrix(row, ColItem), value});
    }
    if (counted.empty()) {
        MsgBox(QStringLiteral("There is no physical count that differs from the stock on hand."),
               vbInformation, Title);
        return;
    }
    if (MsgBox(QStringLiteral("Post the physical count of %1 item(s) at this location?").arg(counted.size()),
               vbYesNo + vbQuestion, Title) != vbYes)
        return;
    try {
        const int posted = PostPhysicalCount(currentLocation(), counted, txtReference->Text().trimmed(),
                                             platform::UserEmployeeCode());
        MsgBox(QStringLiteral("Physical count posted: %1 item(s) adjusted.").arg(posted), vbInformation,
               Title);
    } catch (const DbError &e) {
        // The grid is not reloaded on this path, so the entered counts are still there for another
        // try.
        MsgBox(QStringLiteral("The physical count was not posted. ") + DbErrorText(e), vbCritical, Title);
        return;
    }
    loadItems();
}

} // namespace Lensik
