// "Inventory Adjust Physical Count": the inventory component's window sets
// the stock on hand to the counts typed and posts each difference on the
// item's stock card, all or nothing.
#include "startup_fixture.h"

#include "components/inventory_window.h"
#include "components/program.h"

namespace {

// Finds the row by its item ID. Row 0 is skipped, so a found row is at least 1 and -1 means the
// item is not listed; callers can test for a row above 0.
int rowOf(platform::FlexGrid *grid, const QString &itemId)
{
    for (int row = 1; row < grid->Rows(); ++row)
        if (grid->TextMatrix(row, Lensik::frmPhysicalCount::ColItem) == itemId) return row;
    return -1;
}

// Types a count for an item and presses Enter, as the storekeeper does.
void enterCount(Lensik::frmPhysicalCount &w, const QString &itemId, const QString &value)
{
    const int row = rowOf(w.grdItems, itemId);
    // A fatal assertion in a helper leaves only the helper: the calling test goes on, marked as
    // failed, with the item's ID in the message.
    ASSERT_GT(row, 0) << itemId.toStdString();
    // The click picks the row the count is for; the check at the end proves that Enter put the
    // value into that same row.
    ui::ClickCell(w.grdItems, row, Lensik::frmPhysicalCount::ColName);
    // Emptied first, so that the typed digits are not added to a number already in the box.
    w.txtCount->SetText(QString());
    ui::Type(w.txtCount, value);
    ui::Press(w.txtCount, platform::vbKeyReturn);
    EXPECT_EQ(w.grdItems->TextMatrix(row, Lensik::frmPhysicalCount::ColCount), value);
}

} // namespace

// Types three counts of which two differ from the stock, then checks the window's messages, the
// stock and the cards. The 500 that equals the stock must appear neither in the question's item
// count nor on a card.
TEST_F(StartupTest, PhysicalCountSetsTheStockAndPostsEachDifference)
{
    logInAs(QStringLiteral("1001"), QStringLiteral("admin"));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    ASSERT_TRUE(main.inv->Visible());
    ASSERT_TRUE(main.cmdInventory->Enabled());
    // The demo data may hold cards already, so the test compares against this number and not
    // against zero.
    const long cardsBefore = count(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard"));

    int shown = 0;
    // Registered before the command is clicked, because the window is worked from inside this
    // handler while it is shown.
    dialogs.OnShow<Lensik::frmPhysicalCount>([&](Lensik::frmPhysicalCount &w) {
        ++shown;
        EXPECT_EQ(w.cboLocation->Text(), QStringLiteral("117 - Radiology stock room"));
        // Nothing counted yet: nothing to post.
        dialogs.Answer(QStringLiteral("There is no physical count that differs from the stock on hand."));
        ui::Click(w.cmdSave);
        enterCount(w, QStringLiteral("100201"), QStringLiteral("38"));  // 40 on hand
        enterCount(w, QStringLiteral("100203"), QStringLiteral("500")); // as on hand
        enterCount(w, QStringLiteral("100204"), QStringLiteral("125")); // 120 on hand
        // Both answers are queued before the click, in the order the messages come: the question,
        // then the result. Two items, since 38 differs from 40 and 125 from 120, while 500 is 500.
        dialogs.Answer(QStringLiteral("Post the physical count of 2 item(s) at this location?"),
                       platform::vbYes);
        dialogs.Answer(QStringLiteral("Physical count posted: 2 item(s) adjusted."));
        ui::Click(w.cmdSave);
        // The list is read again: the counts are the stock now.
        EXPECT_EQ(w.grdItems->TextMatrix(rowOf(w.grdItems, QStringLiteral("100201")),
                                         Lensik::frmPhysicalCount::ColOnHand),
                  QStringLiteral("38"));
        ui::Click(w.cmdClose);
    });
    ui::Click(main.cmdInventory);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(dialogs.Pending(), 0u);

    // Here count() reads the stock figure itself, not a number of rows; the location is part of
    // the condition because the counts were made for 117 alone.
    auto onHand = [&](const char *item) {
        return count(QStringLiteral("SELECT OnHand FROM INVENTORY..tbinvent WHERE ItemID = '%1' AND "
                                    "LocationID = '117'")
                         .arg(QLatin1String(item)));
    };
    EXPECT_EQ(onHand("100201"), 38);
    EXPECT_EQ(onHand("100203"), 500);
    EXPECT_EQ(onHand("100204"), 125);
    // Three counts typed, two cards added.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard")), cardsBefore + 2);
    // The card carries the signed difference, not the count: 38 - 40 = -2. The other columns tie
    // it to the user logged in, the location and the kind of entry.
    EXPECT_EQ(count(QStringLiteral(
                  "SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE ItemID = '100201' AND Quantity = -2 "
                  "AND TransType = 'A' AND EmployeeID = '1001' AND LocationID = '117' AND InventoryCode = "
                  "'CS' AND Reference = 'PHYSICAL COUNT' AND Amount = 0")),
              1);
    // A surplus is posted as a positive quantity: 125 - 120 = 5.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE ItemID = '100204' "
                                   "AND Quantity = 5 AND TransType = 'A'")),
              1);
}

// With the stock card table gone the posting must fail as a whole, so neither item may keep its
// new count.
TEST_F(StartupTest, PhysicalCountThatCannotBePostedChangesNoStock)
{
    logInAs(QStringLiteral("1001"), QStringLiteral("admin"));
    frmMain &main = start();
    ASSERT_TRUE(main.IsLoaded());
    // A user granted the inventory right after the start has no component
    // yet: the command makes one.
    components::Program.InventoryDll.reset();
    // Dropped after the start and before the window opens, so that the failure comes at the
    // posting.
    exec(QStringLiteral("DROP TABLE INVENTORY..tbInvStockCard"));

    dialogs.OnShow<Lensik::frmPhysicalCount>([&](Lensik::frmPhysicalCount &w) {
        enterCount(w, QStringLiteral("100201"), QStringLiteral("10"));
        // Zero is a count like any other: against 25 on hand it differs, which makes this the
        // second of the 2 items asked about.
        enterCount(w, QStringLiteral("100202"), QStringLiteral("0"));
        dialogs.Answer(QStringLiteral("Post the physical count of 2 item(s) at this location?"),
                       platform::vbYes);
        dialogs.Answer(QStringLiteral("The physical count was not posted."));
        ui::Click(w.cmdSave);
        ui::Click(w.cmdClose);
    });
    ui::Click(main.cmdInventory);
    EXPECT_EQ(dialogs.Pending(), 0u);
    // The component was reset above, so the one found here was made by the command.
    ASSERT_TRUE(components::Program.InventoryDll);
    // Still 40 and not the 10 typed; the next check likewise finds 25 and not 0.
    EXPECT_EQ(count(QStringLiteral(
                  "SELECT OnHand FROM INVENTORY..tbinvent WHERE ItemID = '100201' AND LocationID = '117'")),
              40);
    EXPECT_EQ(count(QStringLiteral(
                  "SELECT OnHand FROM INVENTORY..tbinvent WHERE ItemID = '100202' AND LocationID = '117'")),
              25);
}
