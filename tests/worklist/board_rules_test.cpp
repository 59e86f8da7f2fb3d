// The board's rules apart from its window: the next slip number, the popup's
// charge-slip items, the refusals of a slip print, the commands a click
// turns on and the status colours.
#include "worklist/board_rules.h"

#include <gtest/gtest.h>

using namespace worklist;

// The slip's first and last characters stay and the number between them goes up by one. Leading
// zeros are not kept: C0099X has the middle 0099, which becomes 100 and gives C100X. A middle that
// is empty, has letters (RA12) or is negative (-5) gives no next slip, expressed as nullopt and
// not as an empty string.
TEST(BoardRules, TheReadersFeeSlipFollowsTheRowsSlip)
{
    struct Case {
        const char *code;
        std::optional<QString> next;
    } cases[] = {
        {"C1234X", QString("C1235X")},
        {"C0099X", QString("C100X")},
        {"C123X", QString("C124X")},
        {"C32766X", QString("C32767X")},
        {"C32767X", QString("C32768X")}, // beyond a 16-bit middle
        {"C999999999X", QString("C1000000000X")},
        {"CX", std::nullopt},
        {"", std::nullopt},
        {"XRA12X", std::nullopt}, // no number
        {"C-5X", std::nullopt},
    };
    for (const Case &c : cases) {
        // Names the case in a failure message, as all cases share the same check.
        SCOPED_TRACE(c.code);
        EXPECT_EQ(IncrementCodeNumber(c.code), c.next);
    }
}

// A cancelled row offers nothing, even with both switches on. A slip starting with OR, also after
// a leading blank, follows cashOnRequest: it gets the single item or none, even where separate is
// on. For the C slips separate decides between the two kinds of item, and no case expects both at
// once.
TEST(BoardRules, PopupItemsByStatusSlipAndSwitches)
{
    struct Case {
        const char *name, *status, *slip;
        bool cashOnRequest, separate;
        bool shown, chargeslips, single;
    } cases[] = {
        {"cancelled", "R", "C100X", true, true, false, false, false},
        {"cash, not printed on request", "X", "OR100201", false, false, true, false, false},
        {"cash, printed on request", "X", " OR100201", true, true, true, false, true},
        {"reader's fees apart", "Y", "C100X", false, true, true, true, false},
        {"one slip", "V", "C100X", false, false, true, false, true},
        {"not processed", "S", "C100X", false, false, true, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const PopupItems p = PopupFor(c.status, c.slip, c.cashOnRequest, c.separate);
        EXPECT_EQ(p.shown, c.shown);
        EXPECT_EQ(p.chargeslips, c.chargeslips);
        EXPECT_EQ(p.chargeslipPrinting, c.single);
    }
}

TEST(BoardRules, ChargeSlipRefusals)
{
    EXPECT_EQ(ChargeSlipRefusal("R", "C100X", true), "Can't print cancelled transaction!");
    // This row would also be refused as cash, so it fixes the order: the cancelled check comes
    // first. It also shows that blanks around the status don't matter. An empty text, as in the
    // last two checks, means the slip may be printed.
    EXPECT_EQ(ChargeSlipRefusal(" R ", "OR1", false), "Can't print cancelled transaction!");
    EXPECT_EQ(ChargeSlipRefusal("X", "OR100201", false), "Can't print chargeslip for cash basis!");
    EXPECT_EQ(ChargeSlipRefusal("X", "OR100201", true), "");
    EXPECT_EQ(ChargeSlipRefusal("V", "C100X", false), "");
}

TEST(BoardRules, CommandsAClickTurnsOnByStatus)
{
    struct Case {
        const char *status;
        bool print;
        std::optional<bool> time, item;
        bool edit;
    } cases[] = {
        {"X", true, true, true, true},
        {"Y", true, false, true, false},
        {"V", true, false, true, false},
        {"S", true, false, true, false},
        {"R", false, false, std::nullopt, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.status);
        // One clicked row is both ends of the selection, so its status is passed twice.
        const RowCommands r = CommandsOnClick(c.status, c.status);
        EXPECT_EQ(r.printRequest, c.print);
        EXPECT_EQ(r.timeOfProcedure, c.time);
        // The optionals are compared whole: for "R" the item must have no value, and a plain false
        // would fail.
        EXPECT_EQ(r.dateAndTimeItem, c.item);
        EXPECT_EQ(r.editWithoutResult, c.edit);
    }
    // A selection over several rows: the print by its far end, the edit by
    // the current row.
    const RowCommands mixed = CommandsOnClick("R", "X");
    // The differing statuses show which argument each command reads: "R" first turns the print
    // off, while "X" second still allows the edit. Swapped arguments would reverse both results.
    EXPECT_FALSE(mixed.printRequest);
    EXPECT_TRUE(mixed.editWithoutResult);
}

TEST(BoardRules, StatusColours)
{
    EXPECT_EQ(BoardStatusColor("X"), 0xFF0000);
    EXPECT_EQ(BoardStatusColor("Y"), 0xFF00FF);
    EXPECT_EQ(BoardStatusColor("V"), 0xC000);
    EXPECT_EQ(BoardStatusColor("R"), 0xFF);
    // "S" has no colour of its own, which callers must tell apart from a colour value of 0.
    EXPECT_EQ(BoardStatusColor("S"), std::nullopt);
}
