// A supply typed into a supply line's code: looked up by number or picked
// from the supply list, priced per window, refused for stock where the
// section counts it; and the quantity checked against the line's own stock.
#include "requests/supply_pick.h"

#include "common/state.h"
#include "components/druglist_window.h"

#include "support/ui.h"

#include "entry_fixture.h"

#include <map>

using common::Prog;
using common::RequestKind;
using requests::SupplyRecord;

namespace {

// The supply line as "code|name|price|quantity".
QString line(const EntryRig &rig)
{
    // Reads row 1 only. Empty cells still keep their bars, so a line where only the code was typed
    // reads "syr|X-RAY SUPPLIES||".
    return QStringList{rig.Cell(1, rig.c.code), rig.Cell(1, rig.c.exam), rig.Cell(1, rig.c.price),
                       rig.Cell(1, rig.c.quantity)}
        .join(QLatin1Char('|'));
}

// The drug components as a small stock room: every call recorded.
class StockRoom : public requests::SupplyComponents {
public:
    // The stocks lie on both sides of zero: 500 and 3 are left, 0 is used up, -2 is overdrawn. The
    // tests below rely on these exact numbers, the 3 also in the wording of a message.
    StockRoom()
    {
        add(100203, "Syringe 10 mL", "26.25", "25.00", "500");
        add(100202, "Barium sulfate 200 g", "336.00", "320.00", "0");
        add(100204, "Guide wire", "1200.00", "1100.00", "-2");
        add(100201, "Contrast medium 50 mL", "892.50", "850.00", "3");
    }
    // Opens nothing: it notes the call as "title|text|location" and answers at once with whatever
    // the test put in picked.
    long ShowList(const QString &title, const QString &text, const QString &location) override
    {
        lists << title + QLatin1Char('|') + text + QLatin1Char('|') + location;
        return picked;
    }
    // Ignores the two texts, so the answer is the same at any location; that the stock depends on
    // the location is tested with the program's own components further down. Misses are counted
    // too, so finds tells whether a lookup was made at all.
    std::optional<SupplyRecord> Find(long item, const QString &, const QString &) override
    {
        ++finds;
        const auto it = items.find(item);
        if (it == items.end()) return std::nullopt;
        return it->second;
    }

    std::map<long, SupplyRecord> items;
    // The item the list hands back; 0 means it was closed without a choice.
    long picked = 0;
    QStringList lists;
    int finds = 0;

private:
    // The admitted price comes before the out-patient one. Both are plain texts, so swapping them
    // would compile and show only as wrong prices in the tests.
    void add(long item, const char *name, const char *in, const char *out, const char *stock)
    {
        items[item] = {
            item, QString::fromUtf8(name), platform::Currency::parse(QString::fromLatin1(in)).value(),
            platform::Currency::parse(QString::fromLatin1(out)).value(), QString::fromLatin1(stock)};
    }
};

// Runs the picking against the StockRoom above, so prices, stocks and the choice from the list are
// set by the test. A case first builds its line with supplyLine and then calls pick, or types into
// the grid.
class SupplyPick : public GridTest {
protected:
    // A supply line of the X-ray stock room (location 117) with the code
    // cell current.
    EntryRig &supplyLine(RequestKind kind, const QString &location = QStringLiteral("117"))
    {
        // Every call builds a new rig and destroys the one before, so a reference kept from an
        // earlier call is no longer valid. In return each case starts with a fresh grid.
        rig_ = std::make_unique<EntryRig>(kind);
        rig_->ports.drugs = &room;
        rig_->Fill(
            1, {{rig_->c.department, "CX"}, {rig_->c.exam, "X-RAY SUPPLIES"}, {rig_->c.location, location}});
        // PickSupply is given a code and a location but no row, so the line has to be made current
        // before it is called.
        rig_->grid.SetRow(1);
        rig_->grid.SetCol(rig_->c.code);
        return *rig_;
    }
    // The code is written into the cell first, as if the clerk had typed it. That is why a pick
    // that fails can be checked for leaving the typed text where it was.
    bool pick(EntryRig &rig, const QString &code)
    {
        rig.Fill(1, {{rig.c.code, code}});
        return requests::PickSupply(rig.engine.Context(), code, rig.Cell(1, rig.c.location));
    }

    // The rig holds a bare pointer to the room. Members are destroyed in reverse order, so the
    // room has to stay declared ahead of the rig to outlive it.
    StockRoom room;
    std::unique_ptr<EntryRig> rig_;
};

// The typed text decides the path: "100203" goes straight to the record, "syr" goes through the
// list, and both end on the same item. The window decides the price, 26.25 for the in-patient and
// 25.00 for the out-patient. A quantity left empty becomes 1.
TEST_F(SupplyPick, ANumberIsLookedUpAndAWordOpensTheList)
{
    struct Case {
        RequestKind kind;
        const char *typed;
        bool setting28;
        const char *expected;
        int lists;
    };
    const Case cases[] = {
        {In, "100203", false, "100203|Syringe 10 mL|26.25|1", 0},
        {Out, "100203", false, "100203|Syringe 10 mL|25.00|1", 0},
        // The out-patient takes the admitted patients' price by setting 28.
        {Out, "100203", true, "100203|Syringe 10 mL|26.25|1", 0},
        {In, "syr", false, "100203|Syringe 10 mL|26.25|1", 1},
        {Out, "syr", false, "100203|Syringe 10 mL|25.00|1", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // Set anew for each row. Left on after the third row, it would give the last one 26.25
        // where 25.00 is expected.
        Prog.RisSetting28 = c.setting28;
        // The room outlives the rigs, so its list calls would add up from row to row.
        room.lists.clear();
        room.picked = 100203;
        EntryRig &rig = supplyLine(c.kind);
        EXPECT_TRUE(pick(rig, QString::fromLatin1(c.typed)));
        EXPECT_EQ(line(rig), QString::fromLatin1(c.expected));
        EXPECT_EQ(rig.Cell(1, rig.c.location), "117");
        // Stops the test if the count is wrong, so that lists[0] below is not read from an empty
        // list.
        ASSERT_EQ(room.lists.size(), c.lists);
        if (c.lists) {
            EXPECT_EQ(room.lists[0], "X-ray Supplies|syr|117");
        }
        // After a pick the clerk must still be able to type the quantity.
        EXPECT_FALSE(rig.session.Rules().Locked(rig.c.quantity));
    }
    EXPECT_TRUE(dialogs.Messages().empty());
}

// The item's admitted price is 892.50, yet with the switch on the line gets 0.00. The 4 was there
// before the pick and is kept; the 1 is only for an empty cell.
TEST_F(SupplyPick, ATypedQuantityStaysAndNoPriceMeansZero)
{
    Prog.SetupSupplyNoPrice = true;
    EntryRig &rig = supplyLine(In);
    rig.Fill(1, {{rig.c.quantity, "4"}});
    EXPECT_TRUE(pick(rig, "100201"));
    EXPECT_EQ(line(rig), "100201|Contrast medium 50 mL|0.00|4");
}

// Both windows refuse and leave the line alone, but only the out-patient's says so.
TEST_F(SupplyPick, NothingFoundWritesNothing)
{
    struct Case {
        RequestKind kind;
        const char *typed;
        bool message;
    };
    // A list closed without a pick, a number of no supply, a number past
    // any item.
    const Case cases[] = {
        {In, "syr", false}, {In, "999999", false}, {In, "1e12", false},
        {Out, "syr", true}, {Out, "999999", true}, {Out, "0", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        room.picked = 0;
        EntryRig &rig = supplyLine(c.kind);
        // Has to be queued before the pick, because the message comes up during it. Pending() back
        // at 0 then proves that it was shown.
        if (c.message) dialogs.Answer("Supply not found on file.");
        EXPECT_FALSE(pick(rig, QString::fromLatin1(c.typed)));
        EXPECT_EQ(line(rig), QString::fromLatin1(c.typed) + QStringLiteral("|X-RAY SUPPLIES||"));
        EXPECT_EQ(dialogs.Pending(), 0u);
    }
    // Messages gather over the whole test: one from each of the three out-patient rows and none
    // from the in-patient ones.
    EXPECT_EQ(dialogs.Messages().size(), 3u);
}

// SetupAllowZeroOnHand works the other way from how it reads: when it is true, a supply with no
// stock is refused, and when it is false, the same supply is taken. Location 0 is let through even
// with the switch on.
TEST_F(SupplyPick, AStocklessSupplyIsRefusedOnceWhereTheSectionCountsStock)
{
    struct Case {
        const char *name;
        bool counts;
        const char *typed;
        const char *location;
        bool refused;
    };
    const Case cases[] = {
        {"stock 0", true, "100202", "117", true},
        {"stock below 0", true, "100204", "117", true},
        {"picked from the list", true, "bar", "117", true},
        {"location 0", true, "100202", "0", false},
        {"stock not counted", false, "100202", "117", false},
        {"stock left", true, "100201", "117", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Prog.SetupAllowZeroOnHand = c.counts;
        room.lists.clear();
        // Matters only to the row that types "bar": the list then hands back barium, whose stock
        // is 0, so an item chosen from the list is refused just as a typed number is.
        room.picked = 100202;
        EntryRig &rig = supplyLine(In, QString::fromLatin1(c.location));
        const QString name = room.items[room.picked].name;
        if (c.refused)
            dialogs.Answer(
                QStringLiteral(" has no stocks left. The system can't process the specified item."));
        EXPECT_EQ(pick(rig, QString::fromLatin1(c.typed)), !c.refused);
        if (c.refused) {
            // One message, no list opened again, the line as typed.
            EXPECT_EQ(dialogs.Pending(), 0u);
            EXPECT_LE(room.lists.size(), 1);
            EXPECT_EQ(rig.Cell(1, rig.c.code), QString::fromLatin1(c.typed));
            EXPECT_EQ(rig.Cell(1, rig.c.price), "");
        }
    }
    // The first row's message. The queued answers leave the item's name out, so this is where it
    // is checked that the message opens with it.
    EXPECT_TRUE(dialogs.MessageTexts()[0].startsWith(QStringLiteral("Barium sulfate 200 g has")));
    // The name left behind by the last row, which picks 100201. Moving another item to the end of
    // the table changes what is expected here.
    EXPECT_EQ(Prog.SupplyDrugName, "Contrast medium 50 mL");
}

// Enter in a supply's quantity with the stock counted: the line's own
// supply at the line's own location.
TEST_F(SupplyPick, AQuantityAboveTheStock)
{
    // The stock of 100201 is 3. Typing 5 is above it and brings the warning, while 3 is exactly
    // the stock and passes, so only a quantity greater than the stock counts as too much.
    Prog.SetupAllowZeroOnHand = true;
    const QString message =
        QStringLiteral("Available stockOnhand for this item is : (3) \r\n Please enter quantity "
                       "not greater than the stock onhand");
    struct Case {
        RequestKind kind;
        const char *typed;
        bool warned;
        const char *after;
    };
    const Case cases[] = {
        // The in-patient is warned and keeps the quantity; the
        // out-patient's is refused.
        {In, "5", true, "5"},
        {Out, "5", true, ""},
        {In, "3", false, "3"},
        {Out, "2", false, "2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.kind == In ? "in" : "out", c.typed).toStdString());
        EntryRig &rig = supplyLine(c.kind);
        // The line is filled directly and not through PickSupply, so the one lookup of interest is
        // the one that Enter makes in the quantity.
        rig.Fill(1, {{rig.c.code, "100201"}, {rig.c.exam, "Contrast medium 50 mL"}, {rig.c.price, "892.50"}});
        rig.At(1, rig.c.quantity);
        rig.Type(QString::fromLatin1(c.typed));
        if (c.warned) dialogs.Answer(message);
        rig.Enter();
        EXPECT_EQ(dialogs.Pending(), 0u);
        EXPECT_EQ(rig.Cell(1, rig.c.quantity), QString::fromLatin1(c.after));
        // The line's own supply stays, whatever the check read.
        EXPECT_EQ(rig.Cell(1, rig.c.code), "100201");
        // The out-patient price on record is 850.00. Had the check written its record into the
        // line, the out-patient rows would show that instead.
        EXPECT_EQ(rig.Cell(1, rig.c.price), "892.50");
    }
    EXPECT_EQ(Prog.SupplyDrugName, "Contrast medium 50 mL");
}

// 9 is above the stock of 3, and the out-patient window would empty the cell if it checked. The
// quantity staying shows that it did not.
TEST_F(SupplyPick, OnlySupplyLinesAreCountedAndOnlyWithTheSwitchOn)
{
    struct Case {
        const char *name;
        bool counts;
        const char *department;
    };
    const Case cases[] = {
        {"switch off", false, "CX"},
        // X-ray's own revenue code carries a location too: its exams are not
        // stock.
        {"an exam line", true, "XR"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Prog.SetupAllowZeroOnHand = c.counts;
        EntryRig &rig = supplyLine(Out);
        // Writes over the CX that supplyLine put in, so the exam row differs from a supply line by
        // its revenue code alone and keeps the location 117.
        rig.Fill(1, {{rig.c.department, QString::fromLatin1(c.department)}, {rig.c.code, "100201"}});
        rig.At(1, rig.c.quantity);
        rig.Type("9");
        rig.Enter();
        EXPECT_EQ(rig.Cell(1, rig.c.quantity), "9");
        // Not reset between the rows, so it also covers the first. No lookup was made at all,
        // rather than one made and ignored.
        EXPECT_EQ(room.finds, 0);
    }
    EXPECT_TRUE(dialogs.Messages().empty());
}

// With socialized prices (inventory switch 89) the price comes from the
// stock room's list by the patient's class.
class SocializedSupplyPrice : public EntryDbTest {};

// The patient's class picks the row of the price table and the window picks its column. The six
// prices all differ, so a wrong class or a wrong column shows up as a wrong number.
TEST_F(SocializedSupplyPrice, ByRoomClassOrEmergency)
{
    Prog.InventorySwitch89 = true;
    installDrugComponents();
    exec("INSERT INTO BUILD_FILE..tbCoRoom (RoomID, RoomClassID, stationID) VALUES ('201', 'B', '2W')");
    exec("UPDATE PATIENT_DATA..tbPatient SET RoomID = '201' WHERE IDNum = '100001'");
    exec("INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AdmissionType) VALUES ('100002', 'H1', 'ER')");
    exec("INSERT INTO INVENTORY..tbInvSocialize (LocationID, ItemID, RoomClassID, SellingPriceIn, "
         "SellingPriceOut) "
         "VALUES ('117', '100201', 'B', 892.5, 850), ('117', '100201', 'I', 700, 650), "
         "('117', '100201', 'A', 900, 860)");
    struct Case {
        RequestKind kind;
        const char *stay;
        const char *price;
    };
    const Case cases[] = {
        {In, "100001", "892.50"},     // room class B, the admitted price
        {In, "100002", "700.00"},     // emergency: class I
        {Out, "000001OPD", "860.00"}, // a visit: class A, the out-patient price
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stay);
        EntryRig &rig = Rig(c.kind);
        // The stay must be set before the pick, since the price is found through the patient
        // behind it.
        rig.host.stayNumber = QString::fromLatin1(c.stay);
        rig.Fill(1, {{rig.c.department, "CX"},
                     {rig.c.exam, "X-RAY SUPPLIES"},
                     {rig.c.location, "117"},
                     {rig.c.code, "100201"}});
        rig.grid.SetRow(1);
        rig.grid.SetCol(rig.c.code);
        ASSERT_TRUE(
            requests::PickSupply(rig.engine.Context(), QStringLiteral("100201"), QStringLiteral("117")));
        EXPECT_EQ(rig.Cell(1, rig.c.price), QString::fromLatin1(c.price));
    }
}

// The program's drug components: the supply list window and the stock room's
// records behind the grid's supply lines.
class ProgramSupplyList : public EntryDbTest {
protected:
    void SetUp() override
    {
        EntryDbTest::SetUp();
        installDrugComponents();
    }
    // Leaves the code cell empty, unlike the fixture above: these tests hand the code to
    // PickSupply directly.
    EntryRig &supplyLine(RequestKind kind)
    {
        EntryRig &rig = Rig(kind);
        rig.Fill(1, {{rig.c.department, "CX"}, {rig.c.exam, "X-RAY SUPPLIES"}, {rig.c.location, "117"}});
        rig.grid.SetRow(1);
        rig.grid.SetCol(rig.c.code);
        return rig;
    }
};

// The list opens already narrowed to "s". Case does not count: "Syringe 10 mL" has only a capital
// S and is listed, while "Guide wire" has none and is not.
TEST_F(ProgramSupplyList, TheClerkPicksFromTheSuppliesHoldingTheText)
{
    EntryRig &rig = supplyLine(Out);
    QStringList listed;
    QString caption;
    // The handler runs while PickSupply is waiting on the window, so the locals it captures by
    // reference are still alive.
    dialogs.OnShow<Jurrow::frmListDrugs>([&](Jurrow::frmListDrugs &list) {
        caption = list.Caption();
        // Row 0 holds the headings, so the supplies start at row 1.
        for (int r = 1; r < list.grdItems->Rows(); ++r)
            listed << list.grdItems->TextMatrix(r, Jurrow::frmListDrugs::ColItem) + QLatin1Char(' ') +
                          list.grdItems->TextMatrix(r, Jurrow::frmListDrugs::ColOnHand);
        // The clerk narrows the list and picks the syringe.
        list.txtSearch->SetText(QString());
        // Typed into a box just emptied, so the filter is "syr" alone. Two rows are then left, the
        // headings and the syringe, and Select takes the syringe without a row being clicked.
        ui::Type(list.txtSearch, "syr");
        EXPECT_EQ(list.grdItems->Rows(), 2);
        ui::Click(list.cmdSelect);
    });
    ASSERT_TRUE(requests::PickSupply(rig.engine.Context(), QStringLiteral("s"), QStringLiteral("117")));
    EXPECT_EQ(caption, "X-ray Supplies");
    // Every supply holding "s", with its stock at the line's location.
    EXPECT_EQ(listed, (QStringList{"100202 0", "100201 3", "100203 500"}));
    EXPECT_EQ(line(rig), "100203|Syringe 10 mL|25.00|1");
}

TEST_F(ProgramSupplyList, ACancelledListPicksNothing)
{
    EntryRig &rig = supplyLine(In);
    dialogs.OnShow<Jurrow::frmListDrugs>([](Jurrow::frmListDrugs &list) { ui::Click(list.cmdCancel); });
    EXPECT_FALSE(requests::PickSupply(rig.engine.Context(), QStringLiteral("syr"), QStringLiteral("117")));
    EXPECT_EQ(rig.Cell(1, rig.c.exam), "X-RAY SUPPLIES");
}

// The location cell holds 117 in every row, so the refusals at 22 come from the location passed to
// PickSupply. An item not stocked at a location is refused just like one whose stock there is used
// up.
TEST_F(ProgramSupplyList, TheStockIsThatOfTheLinesLocation)
{
    Prog.SetupAllowZeroOnHand = true;
    struct Case {
        const char *item, *location;
        bool taken;
    };
    // Barium: none in the stock room, two short in the CT store; the
    // contrast medium is stocked only in the stock room.
    const Case cases[] = {
        {"100202", "117", false}, {"100202", "22", false}, {"100201", "117", true}, {"100201", "22", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 at %2").arg(c.item, c.location).toStdString());
        EntryRig &rig = supplyLine(In);
        if (!c.taken) dialogs.Answer("has no stocks left.");
        EXPECT_EQ(requests::PickSupply(rig.engine.Context(), QString::fromLatin1(c.item),
                                       QString::fromLatin1(c.location)),
                  c.taken);
        EXPECT_EQ(dialogs.Pending(), 0u);
    }
}

} // namespace
