// The supplies each exam line uses by its build, kept beside the grid for
// saving to post.
#include "requests/supplies.h"

#include "common/state.h"

#include "entry_fixture.h"

using common::Prog;
using common::RequestKind;

namespace {

class Supplies : public EntryDbTest {
protected:
    void SetUp() override
    {
        EntryDbTest::SetUp();
        exec("INSERT INTO RADIOLOGY..tbBuildSupplies (DepartmentID, ExamCode, RevenueID, ItemID, Quantity, "
             "Location, InventoryCode) VALUES "
             "('XR', 'XR008', 'CX', '100202', 1, '117', 'CS'), ('XR', 'XR008', 'CX', '100203', 1, '117', "
             "'CS'), "
             "('CT', 'CT002', 'CY', '100201', 1, '22', 'CS'), ('CT', 'CT002', 'CX', '100203', 2, '117', "
             "'CS')");
    }

    // Each supply as "exam row:item", in order.
    static QString list(const requests::SuppliesList &supplies)
    {
        QStringList out;
        for (const requests::SupplyLine &s : supplies.Lines())
            out << QStringLiteral("%1:%2").arg(s.examRow).arg(s.code);
        return out.join(QLatin1Char(' '));
    }
};

TEST_F(Supplies, EachExamLinesSuppliesInOrder)
{
    EntryRig &rig = Rig(RequestKind::InPatient, {}, 4);
    rig.Fill(1, {{rig.c.department, "XR"}, {rig.c.code, "XR008"}});
    rig.Fill(2, {{rig.c.department, "XR"}, {rig.c.code, "XR001"}}); // no build supplies
    rig.Fill(3, {{rig.c.department, "CT"}, {rig.c.code, "CT002"}});
    requests::SuppliesList &supplies = rig.session.Supplies();
    supplies.LoadSuppliesForAllRows(rig.grid, rig.c);
    EXPECT_EQ(list(supplies), "1:100202 1:100203 3:100201 3:100203");
    const std::vector<requests::SupplyLine> lines = supplies.Lines();
    const requests::SupplyLine &first = lines[2];
    EXPECT_EQ(first.revenueId, "CY");
    EXPECT_EQ(first.description, "Contrast medium 50 mL");
    EXPECT_EQ(first.location, "22");
    EXPECT_EQ(first.inventoryCode, "CS");
    EXPECT_EQ(first.examCode, "CT002");
    EXPECT_EQ(lines[3].quantity, "2");
    ASSERT_EQ(supplies.ForSaving().size(), 4u);

    // A line leaving the grid takes its supplies along; the lines below
    // move up.
    supplies.LineRemoved(1);
    EXPECT_EQ(list(supplies), "2:100201 2:100203");
    supplies.Init();
    EXPECT_TRUE(supplies.Lines().empty());
}

TEST_F(Supplies, WithFilmsAsStockAFinishedExamsSuppliesAreTakenAnew)
{
    Prog.SetupFilmStockCard = true;
    EntryRig &rig = Rig(RequestKind::OutPatient);
    rig.Fill(1, {{rig.c.department, "XR"}, {rig.c.code, "XR008"}});
    rig.At(1, rig.c.quantity);
    rig.engine.MoveOn();
    EXPECT_EQ(rig.host.Showing(), "box 2:1");
    EXPECT_EQ(list(rig.session.Supplies()), "1:100202 1:100203");
    // Back to the line and on again: its supplies once, not twice.
    rig.At(1, rig.c.quantity);
    rig.engine.MoveOn();
    EXPECT_EQ(list(rig.session.Supplies()), "1:100202 1:100203");

    // Without the switch nothing is loaded while entering.
    Prog.SetupFilmStockCard = false;
    rig.session.Supplies().Init();
    rig.At(1, rig.c.quantity);
    rig.engine.MoveOn();
    EXPECT_TRUE(rig.session.Supplies().Lines().empty());
}

} // namespace
