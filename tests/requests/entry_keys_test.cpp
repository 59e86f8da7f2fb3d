// Typing and Enter in the exam grid's entry box and type combo, by column,
// in both windows.
#include "common/state.h"

#include "requests/films.h"

#include "entry_fixture.h"

#include <gtest/gtest.h>

using common::Prog;
using common::RequestKind;

namespace {

class EntryKeys : public GridTest {};

// One keystroke gives one total, so the total is refreshed while typing and does not wait for
// Enter.
TEST_F(EntryKeys, EveryKeystrokeReachesTheCellAndTheTotal)
{
    EntryRig rig(RequestKind::InPatient);
    rig.At(1, rig.c.quantity);
    rig.Type("3");
    EXPECT_EQ(rig.Cell(1, rig.c.quantity), "3");
    EXPECT_EQ(rig.totalled, 1);
    // Escape hides the box; what was typed stays.
    rig.Type("4");
    EXPECT_EQ(rig.Key(27), 27);
    EXPECT_EQ(rig.host.Showing(), "");
    EXPECT_EQ(rig.Cell(1, rig.c.quantity), "4");
}

// Key gives back the character the box is to take. The code column raises a letter to upper case,
// and the quantity column refuses it with 0 but lets a digit through.
TEST_F(EntryKeys, TheKeyRuleOfTheCurrentColumn)
{
    EntryRig rig(RequestKind::OutPatient);
    rig.At(1, rig.c.code);
    EXPECT_EQ(rig.Key('x'), 'X');
    rig.At(1, rig.c.quantity);
    EXPECT_EQ(rig.Key('x'), 0);
    EXPECT_EQ(rig.Key('2'), '2');
}

TEST_F(EntryKeys, EnterByColumn)
{
    struct Case {
        const char *name;
        RequestKind kind;
        int col;
        const char *price, *quantity, *canEdit;
        const char *amount, *quantityAfter;
        bool reapplied;
    };
    // The cases are built before a rig exists, so the column numbers are written out. They must
    // match the price, quantity and amount columns of both windows' layouts.
    const int price = 4, quantity = 5, amount = 6;
    const RequestKind in = RequestKind::InPatient, out = RequestKind::OutPatient;
    const Case cases[] = {
        {"price, with a quantity", out, price, "1500", "2", "Y", "3000.00", "2", true},
        // The quantity cell reached next gets its 1.
        {"price, no quantity yet", in, price, "1500", "", "Y", "1500.00", "1", true},
        {"quantity", out, quantity, "250.50", "3", "", "751.50", "3", true},
        // Entry turns no quantity into one in the in-patient grid only.
        {"in-patient quantity 0", in, quantity, "250", "0", "", "250.00", "1", true},
        {"out-patient quantity 0", out, quantity, "250", "0", "", "0.00", "0", true},
        {"amount typed over", in, amount, "100", "2", "Y", "200.00", "2", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EntryRig rig(c.kind);
        // The amount starts at 999.00, which no case expects, so a right result shows that Enter
        // worked it out again. For example, 250.50 times 3 gives 751.50, and the amount typed over
        // goes back to 100 times 2.
        rig.Fill(1, {{rig.c.department, "XR"},
                     {rig.c.canEdit, c.canEdit},
                     {rig.c.price, c.price},
                     {rig.c.quantity, c.quantity},
                     {rig.c.amount, "999.00"}});
        rig.session.Rules().SetLocked(c.col, false);
        rig.At(1, c.col);
        rig.Stops();
        rig.Enter();
        EXPECT_EQ(rig.Cell(1, rig.c.amount), c.amount);
        EXPECT_EQ(rig.Cell(1, rig.c.quantity), c.quantityAfter);
        EXPECT_EQ(rig.reapplied > 0, c.reapplied);
        EXPECT_GT(rig.totalled, 0);
        // Enter moves on.
        EXPECT_NE(rig.host.Showing(), QStringLiteral("box 1:%1").arg(c.col));
    }
}

// The reader switch is on and a reader is named, so the fee cell can be typed in. The professional
// fee is switched off, which is why Enter goes straight on to the type combo.
TEST_F(EntryKeys, EnterOnAFeeOrTheTypeRefreshesTheTotal)
{
    EntryRig rig(RequestKind::InPatient, {false, false, true, false});
    rig.Fill(1, {{rig.c.department, "XR"}, {rig.c.reader, "D001"}});
    rig.At(1, rig.c.readerFee);
    rig.Type("500");
    // Typing has already refreshed the total, so the count is taken here to show that Enter
    // refreshes it once more.
    const int before = rig.totalled;
    rig.Enter();
    EXPECT_GT(rig.totalled, before);
    EXPECT_EQ(rig.host.Showing(), "combo 1:40 Routine");
}

TEST_F(EntryKeys, AQuantityChangedTwiceNeverCompoundsTheDiscount)
{
    EntryRig rig(RequestKind::OutPatient);
    rig.Fill(
        1, {{rig.c.department, "XR"}, {rig.c.code, "XR001"}, {rig.c.price, "350.00"}, {rig.c.quantity, "1"}});
    requests::LineMeta &meta = rig.session.Line(1);
    meta.unitDiscount = QStringLiteral("35.00");
    meta.unitNet = QStringLiteral("315.00");
    for (const char *quantity : {"2", "3"}) {
        rig.At(1, rig.c.quantity);
        rig.Type(QString::fromLatin1(quantity));
        rig.Enter();
    }
    EXPECT_EQ(rig.Cell(1, rig.c.amount), "1050.00");
    EXPECT_EQ(rig.Cell(1, rig.c.discount), "105.00");
    EXPECT_EQ(rig.Cell(1, rig.c.net), "945.00");
}

// One STAT mark-up and what confirming it leaves. The type cell takes the operator followed by the
// rate, as in "*1.5"; a rate of 0 keeps the word Stat and applies no price again.
struct StatCase {
    const char *name;
    double rate;
    const char *op;
    const char *typeAfter;
    bool reapplied;
};

TEST_F(EntryKeys, ConfirmingStat)
{
    const StatCase cases[] = {
        {"no STAT mark-up", 0, "+", "Stat", false},
        {"plus 100", 100, "+", "+100", true},
        {"times 1.5", 1.5, "*", "*1.5", true},
    };
    for (const StatCase &c : cases) {
        SCOPED_TRACE(c.name);
        EntryRig rig(RequestKind::InPatient);
        int options = 0;
        rig.ports.refreshMarkUpOption = [&options] { ++options; };
        rig.ports.statMarkUp = [&c] { return charges::MarkUp{c.rate, QString::fromLatin1(c.op)}; };
        rig.Fill(1, {{rig.c.department, "XR"}, {rig.c.code, "XR001"}});
        rig.At(1, rig.c.type);
        int key = 13;
        rig.engine.TypeComboKeyPress(key, "Stat");
        EXPECT_EQ(rig.Cell(1, rig.c.type), c.typeAfter);
        EXPECT_EQ(rig.Cell(1, rig.c.statFlag), "Y");
        // The option is refreshed once for each confirmation, even when there is no mark-up to
        // apply.
        EXPECT_EQ(options, 1);
        EXPECT_EQ(rig.reapplied > 0, c.reapplied);
        EXPECT_GT(rig.totalled, 0);
        EXPECT_EQ(rig.host.Showing(), "box 1:41");
    }
}

TEST_F(EntryKeys, RoutineAfterStatTakesTheStatMarkUpOff)
{
    EntryRig rig(RequestKind::OutPatient);
    rig.Fill(1, {{rig.c.department, "XR"}, {rig.c.type, "+100"}, {rig.c.statFlag, "Y"}});
    // The key handler is given no row or column: the grid's current cell decides which line
    // changes.
    rig.grid.SetRow(1);
    rig.grid.SetCol(rig.c.type);
    int key = 13;
    rig.engine.TypeComboKeyPress(key, "Routine");
    EXPECT_EQ(rig.Cell(1, rig.c.type), "Routine");
    EXPECT_EQ(rig.Cell(1, rig.c.statFlag), "");
    EXPECT_EQ(rig.reapplied, 1);

    // A routine line confirmed routine changes nothing else.
    rig.grid.SetRow(1);
    // Enter may have moved the cursor on, so it is put back on the type cell before the second
    // confirmation.
    rig.grid.SetCol(rig.c.type);
    rig.engine.TypeComboKeyPress(key, "Routine");
    EXPECT_EQ(rig.reapplied, 1);

    // Other keys choose in the list only; Escape leaves the cell as it was.
    rig.Fill(1, {{rig.c.type, "Routine"}});
    key = 'S';
    rig.engine.TypeComboKeyPress(key, "Stat");
    key = 27;
    rig.engine.TypeComboKeyPress(key, "Stat");
    EXPECT_EQ(rig.Cell(1, rig.c.type), "Routine");
    EXPECT_EQ(rig.host.Showing(), "");
}

// Takes the place of the films window: it keeps the counts it was handed and returns the scripted
// answer at once.
class RecordingFilms : public requests::FilmsDialog {
public:
    requests::FilmCounts given{};
    requests::FilmCounts answer{};
    requests::FilmCounts Show(const requests::FilmCounts &counts) override
    {
        given = counts;
        return answer;
    }
};

TEST_F(EntryKeys, FilmsOfALine)
{
    Prog.SetupFilm = true;
    EntryRig rig(RequestKind::OutPatient, {true, false, false, false});
    RecordingFilms films;
    films.answer = {2, 0, 1, 0, 0, 0, 0};
    rig.ports.films = &films;
    // Counts are read as whole numbers with halves going to the even one: 2.5 becomes 2 and 3.5
    // becomes 4. Empty cells and text such as "x" count as 0.
    rig.Fill(1, {{rig.c.department, "XR"},
                 {rig.c.classification, "A"},
                 {rig.c.film1, "2"},
                 {rig.c.film1 + 1, ""},
                 {rig.c.film1 + 2, "x"},
                 {rig.c.film1 + 3, "2.5"},
                 {rig.c.film1 + 4, "3.5"}});
    rig.At(1, rig.c.film);
    EXPECT_EQ(rig.host.Showing(), "film 1:8");
    rig.engine.FilmClick();
    EXPECT_EQ(films.given, (requests::FilmCounts{2, 0, 0, 2, 4, 0, 0}));
    // The answer replaces the line's counts: the "x" becomes 1, and a zero is written as "0"
    // rather than left blank.
    EXPECT_EQ(rig.Cell(1, rig.c.film1), "2");
    EXPECT_EQ(rig.Cell(1, rig.c.film1 + 2), "1");
    EXPECT_EQ(rig.Cell(1, rig.c.film1 + 6), "0");
    EXPECT_EQ(rig.host.Showing(), "box 2:1");
}

// With no films window connected the clerk gets a message and the counts stay. They are still
// written back, so the blank second count turns into "0".
TEST_F(EntryKeys, TheFilmsWindowIsNotThereYet)
{
    EntryRig rig(RequestKind::InPatient, {true, false, false, false});
    rig.Fill(1, {{rig.c.film1, "3"}});
    rig.grid.SetRow(1);
    rig.grid.SetCol(rig.c.film);
    dialogs.Answer("This command is not available yet.");
    rig.engine.FilmClick();
    EXPECT_EQ(rig.Cell(1, rig.c.film1), "3");
    EXPECT_EQ(rig.Cell(1, rig.c.film1 + 1), "0");
}

TEST_F(EntryKeys, ADoubleClickOutsideAWardRequestDoesNothing)
{
    EntryRig rig(RequestKind::InPatient);
    rig.Fill(1, {{rig.c.department, "XR"}, {rig.c.code, "XR001"}, {rig.c.lineRequestRef, "NR0001"}});
    rig.At(1, rig.c.code);
    rig.engine.DoubleClick();
    EXPECT_EQ(rig.grid.Rows(), 2);
    // A line the clerk typed into a ward request has no request to revoke.
    rig.session.Opening().NursingRequest = true;
    rig.Fill(1, {{rig.c.lineRequestRef, ""}});
    rig.engine.DoubleClick();
    EXPECT_EQ(rig.grid.Rows(), 2);
    EXPECT_TRUE(dialogs.Messages().empty());
}

} // namespace
