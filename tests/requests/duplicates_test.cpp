// One rule for a duplicate line: the same department and code on any other
// line, the last line included.
#include "requests/duplicates.h"

#include "common/state.h"

#include "entry_fixture.h"

#include <gtest/gtest.h>

using common::RequestKind;

namespace {

TEST(DuplicateLines, SameDepartmentAndCodeOnAnyOtherLine)
{
    struct Case {
        const char *name;
        int row;
        const char *department, *code;
        bool duplicate;
    };
    // Lines: 1 XR XR001, 2 CT CT002, 3 XR " XR004 " (the last line).
    const Case cases[] = {
        {"same code, same department", 2, "XR", "XR001", true},
        {"held only by the last line", 1, "XR", "XR004", true},
        {"blanks around", 1, " XR", "XR004 ", true},
        {"same code, other department", 1, "CT", "XR004", false},
        {"the line itself", 1, "XR", "XR001", false},
        {"case counts", 2, "XR", "xr001", false},
        {"no code", 2, "XR", " ", false},
    };
    common::TableCells grid = gridcells::Empty(RequestKind::OutPatient, 3);
    const common::GridColumns &c = common::OutPatientColumns();
    gridcells::Fill(grid, 1, {{c.department, "XR"}, {c.code, "XR001"}});
    gridcells::Fill(grid, 2, {{c.department, "CT"}, {c.code, "CT002"}});
    gridcells::Fill(grid, 3, {{c.department, "XR"}, {c.code, " XR004 "}});
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(requests::IsDuplicateLine(grid, c, k.row, k.department, k.code), k.duplicate);
    }
}

class DuplicateRefusal : public GridTest {};

TEST_F(DuplicateRefusal, TheCodeIsRefusedBeforeAnyLookUp)
{
    struct Case {
        RequestKind kind;
        const char *quantityAfter;
    };
    // The refusal empties the code, price and amount for both kinds of request, but the quantity 2
    // survives only on the in-patient line.
    for (const Case &k : {Case{RequestKind::InPatient, "2"}, Case{RequestKind::OutPatient, ""}}) {
        SCOPED_TRACE(k.quantityAfter);
        EntryRig rig(k.kind, {}, 2);
        rig.Fill(1, {{rig.c.department, "XR"}, {rig.c.code, "XR001"}});
        rig.Fill(2, {{rig.c.department, "XR"},
                     {rig.c.price, "350.00"},
                     {rig.c.quantity, "2"},
                     {rig.c.amount, "700.00"}});
        rig.At(2, rig.c.code);
        rig.Type("XR001");
        dialogs.Answer("Exam already selected.");
        rig.Enter();
        EXPECT_EQ(dialogs.Messages().back().icon, platform::MsgIcon::None);
        // Nothing was priced, so the duplicate was caught ahead of pricing.
        EXPECT_TRUE(rig.priced.isEmpty());
        EXPECT_EQ(rig.host.entryText, "");
        EXPECT_EQ(rig.Cell(2, rig.c.code), "");
        EXPECT_EQ(rig.Cell(2, rig.c.price), "");
        EXPECT_EQ(rig.Cell(2, rig.c.amount), "");
        EXPECT_EQ(rig.Cell(2, rig.c.quantity), k.quantityAfter);
        // The box stays on the cell where the code was typed, ready for another one.
        EXPECT_EQ(rig.host.Showing(), "box 2:2");
    }
}

} // namespace
