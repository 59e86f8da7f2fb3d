// Where Enter takes the clerk in the exam grid: the walk over a line by the
// section's switches and the kind of line, in both windows.
#include "common/state.h"

#include "entry_fixture.h"

#include <gtest/gtest.h>

using common::Prog;
using common::RequestKind;

namespace {

// Checks which cells Enter stops at on a line of the exam grid, and what arriving at a cell does:
// defaults filled, columns shown or hidden, an editor opened or withheld. The main test runs a
// table of window kind, section switches and kind of line; fillLine writes the line, walk presses
// on to the next one, and the recorded stops are compared as text. The other tests place the
// cursor with At and read the cells and the host. Prog is set before the rig wherever the layout
// depends on it.
class EntryWalk : public GridTest {};

// The kinds differ only in the cells fillLine writes, which are what the walk's rules have to go
// by.
enum class Line { Exam, FilmExam, FixedRate, DoctorLine, C2, Supply, OtherSection, ReaderChosen, Contrast };

void fillLine(EntryRig &rig, Line line)
{
    const common::GridColumns &c = rig.c;
    switch (line) {
    case Line::Exam:
        rig.Fill(1, {{c.department, "XR"}, {c.code, "XR001"}, {c.exam, "Chest PA"}});
        break;
    case Line::FilmExam:
        rig.Fill(1, {{c.department, "XR"}, {c.code, "XR001"}, {c.classification, "A"}});
        break;
    case Line::FixedRate:
        // The "Y" opens the amount, column 6, in the in-patient grid; the out-patient walk passes
        // it by all the same.
        rig.Fill(1, {{c.department, "XR"}, {c.code, "XR005"}, {c.canEdit, "Y"}});
        break;
    case Line::DoctorLine:
        // This department makes the price, column 4, a stop. The amount is passed by although the
        // line may be edited.
        rig.Fill(1, {{c.department, "RD"}, {c.code, "D001"}, {c.canEdit, "Y"}});
        break;
    case Line::C2:
        rig.Fill(1, {{c.department, "C2"}, {c.code, "C2001"}});
        break;
    case Line::Supply:
        rig.Fill(1, {{c.department, "CX"}, {c.code, "100201"}, {c.location, "117"}});
        break;
    case Line::OtherSection:
        // CT is not the current section, so the doctor columns are passed by even when their
        // switches are on.
        rig.Fill(1, {{c.department, "CT"}, {c.code, "CT002"}});
        break;
    case Line::ReaderChosen:
        // With both doctors named, the fee columns 36 and 39 become stops beside the doctors' own
        // columns 34 and 37.
        rig.Fill(1, {{c.department, "XR"}, {c.code, "XR001"}, {c.reader, "D001"}, {c.pf, "D002"}});
        break;
    case Line::Contrast:
        rig.Fill(1, {{c.department, "XR"}, {c.code, "XR009"}, {c.exam, "IVP with Contrast "}});
        break;
    }
}

// The stops from the line's Department to the next line's, pressing on.
QString walk(EntryRig &rig)
{
    rig.At(1, rig.c.department);
    // The limit of 60 steps makes a walk that never leaves the line fail on its stops instead of
    // hanging the test.
    for (int step = 0; step < 60 && rig.grid.Row() == 1; ++step)
        rig.engine.MoveOn();
    return rig.Stops();
}

// A stop reads "row:column", with "film" before it for the film button. In "in, exam" the clerk
// passes department 1, code 2, quantity 5, type 40 and the push columns 41 to 43, then reaches the
// next line's department, 2:1.
TEST_F(EntryWalk, StopsBySwitchesAndLineKind)
{
    struct Case {
        const char *name;
        RequestKind kind;
        requests::LayoutSwitches switches;
        Line line;
        const char *stops;
        bool pushColumns = false;
    };
    // By position, the first switch is films, the third the reader and the fourth the professional
    // fee; the second stays off throughout.
    const requests::LayoutSwitches off{}, film{true, false, false, false}, reader{false, false, true, false},
        pf{false, false, false, true}, doctors{false, false, true, true};
    const RequestKind in = RequestKind::InPatient, out = RequestKind::OutPatient;
    const Case cases[] = {
        // In-patient: the amount is passed by unless the line may have it
        // typed; type and push columns are always stops.
        {"in, exam", in, off, Line::Exam, "1:1 1:2 1:5 1:40 1:41 1:42 1:43 2:1"},
        {"in, fixed rate", in, off, Line::FixedRate, "1:1 1:2 1:5 1:6 1:40 1:41 1:42 1:43 2:1"},
        {"in, doctor line", in, off, Line::DoctorLine, "1:1 1:2 1:4 1:5 1:40 1:41 1:42 1:43 2:1"},
        {"in, C2 line", in, off, Line::C2, "1:1 1:2 1:4 1:5 1:40 1:41 1:42 1:43 2:1"},
        {"in, supply", in, off, Line::Supply, "1:1 1:2 1:5 1:40 1:41 1:42 1:43 2:1"},
        {"in, other section", in, off, Line::OtherSection, "1:1 1:2 1:5 1:40 1:41 1:42 1:43 2:1"},
        {"in, film exam", in, film, Line::FilmExam, "1:1 1:2 1:5 film 1:8 1:40 1:41 1:42 1:43 2:1"},
        {"in, no films counted", in, film, Line::Exam, "1:1 1:2 1:5 1:40 1:41 1:42 1:43 2:1"},
        // No reader yet ("0"): the fee is passed by.
        {"in, reader", in, reader, Line::Exam, "1:1 1:2 1:5 1:34 1:40 1:41 1:42 1:43 2:1"},
        {"in, reader of another section", in, reader, Line::OtherSection,
         "1:1 1:2 1:5 1:40 1:41 1:42 1:43 2:1"},
        {"in, professional fee", in, pf, Line::Exam, "1:1 1:2 1:5 1:37 1:40 1:41 1:42 1:43 2:1"},
        {"in, doctors chosen", in, doctors, Line::ReaderChosen,
         "1:1 1:2 1:5 1:34 1:36 1:37 1:39 1:40 1:41 1:42 1:43 2:1"},
        // With contrast pushes on, their columns are stops only on a
        // contrast exam's line.
        {"in, pushes, plain exam", in, off, Line::Exam, "1:1 1:2 1:5 1:40 2:1", true},
        {"in, pushes, contrast exam", in, off, Line::Contrast, "1:1 1:2 1:5 1:40 1:41 1:42 1:43 2:1", true},
        // Out-patient: the type has its own box and is no stop.
        {"out, exam", out, off, Line::Exam, "1:1 1:2 1:5 2:1"},
        {"out, fixed rate", out, off, Line::FixedRate, "1:1 1:2 1:5 2:1"},
        {"out, doctor line", out, off, Line::DoctorLine, "1:1 1:2 1:4 1:5 2:1"},
        {"out, C2 line", out, off, Line::C2, "1:1 1:2 1:4 1:5 2:1"},
        {"out, supply", out, off, Line::Supply, "1:1 1:2 1:5 2:1"},
        {"out, film exam", out, film, Line::FilmExam, "1:1 1:2 1:5 film 1:8 2:1"},
        {"out, reader", out, reader, Line::Exam, "1:1 1:2 1:5 1:34 2:1"},
        // The out-patient moves on past another section's doctor cells,
        // as the in-patient does.
        {"out, reader of another section", out, reader, Line::OtherSection, "1:1 1:2 1:5 2:1"},
        {"out, doctors chosen", out, doctors, Line::ReaderChosen, "1:1 1:2 1:5 1:34 1:36 1:37 1:39 2:1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both settings are written for every case, before the rig is built. The program state is
        // not reset between cases, so a value left from one would change the next one's stops.
        Prog.ClientSwitch1 = c.pushColumns;
        Prog.SetupFilm = c.switches.film;
        EntryRig rig(c.kind, c.switches);
        fillLine(rig, c.line);
        EXPECT_EQ(walk(rig), QString::fromLatin1(c.stops));
    }
}

TEST_F(EntryWalk, PastTheLastLineANewLineBeginsInTheCurrentSection)
{
    EntryRig rig(RequestKind::OutPatient);
    fillLine(rig, Line::Exam);
    // The section changes after the X-ray line is filled, so the new line can only have its CT
    // from the current section and not from the line above.
    Prog.CurrentRevenueID = QStringLiteral("CT");
    const int before = rig.markUpsLoaded;
    walk(rig);
    ASSERT_EQ(rig.grid.Rows(), 3);
    EXPECT_EQ(rig.grid.Row(), 2);
    EXPECT_EQ(rig.Cell(2, rig.c.department), "CT");
    // Starting the line loads mark-ups again; the count is compared with an earlier one because
    // building the rig may already have loaded some.
    EXPECT_GT(rig.markUpsLoaded, before);
    EXPECT_EQ(rig.host.Showing(), "box 2:1");
}

// Defaults are filled on arrival at a cell. The first round finds values and must keep them; the
// second finds blanks and gets quantity 1 and "0" for both doctors.
TEST_F(EntryWalk, DefaultsFillOnlyEmptyCells)
{
    EntryRig rig(RequestKind::InPatient, {false, false, true, true});
    rig.Fill(1,
             {{rig.c.department, "XR"}, {rig.c.quantity, "3"}, {rig.c.reader, "D001"}, {rig.c.pf, "D002"}});
    for (int col : {rig.c.quantity, rig.c.reader, rig.c.pf})
        rig.At(1, col);
    EXPECT_EQ(rig.Cell(1, rig.c.quantity), "3");
    EXPECT_EQ(rig.Cell(1, rig.c.reader), "D001");
    EXPECT_EQ(rig.Cell(1, rig.c.pf), "D002");

    rig.Fill(1, {{rig.c.quantity, ""}, {rig.c.reader, ""}, {rig.c.pf, ""}});
    for (int col : {rig.c.quantity, rig.c.reader, rig.c.pf})
        rig.At(1, col);
    EXPECT_EQ(rig.Cell(1, rig.c.quantity), "1");
    EXPECT_EQ(rig.Cell(1, rig.c.reader), "0");
    EXPECT_EQ(rig.Cell(1, rig.c.pf), "0");

    // At BIMO an empty reader stays empty, for the look-up to fill.
    Prog.ClientCode = QStringLiteral("BIMO");
    // The same rig is used on purpose: the client code is looked at on arrival, so the change
    // works without building a new one.
    rig.Fill(1, {{rig.c.reader, ""}});
    rig.At(1, rig.c.reader);
    EXPECT_EQ(rig.Cell(1, rig.c.reader), "");
}

// The column widths follow the line the cursor is on. Arriving on the contrast line opens the push
// columns, writes their heading in row 0 and puts "0" in the empty push cell.
TEST_F(EntryWalk, TheContrastPushColumnsShowOnlyOnAContrastLine)
{
    Prog.ClientSwitch1 = true;
    EntryRig rig(RequestKind::InPatient, {}, 2);
    fillLine(rig, Line::Contrast);
    rig.Fill(2, {{rig.c.department, "XR"}, {rig.c.exam, "Chest PA"}});
    rig.At(1, rig.c.push);
    EXPECT_EQ(rig.host.Showing(), "box 1:41");
    EXPECT_EQ(rig.Cell(1, rig.c.push), "0");
    EXPECT_EQ(rig.Cell(0, rig.c.perPush), "Per Push Amount");
    EXPECT_EQ(rig.host.widths[rig.c.pushDoctor], 1600);
    // A move to an ordinary cell of the plain line is enough to close the columns again.
    rig.At(2, rig.c.exam);
    EXPECT_EQ(rig.host.widths[rig.c.pushDoctor], 0);
}

// The combo offers a word, not the mark-up held in the cell: "+100" and "* .25" both open as Stat,
// with or without the flag. An empty cell opens as Routine.
TEST_F(EntryWalk, TheTypeComboOpensOnTheLinesOwnType)
{
    struct Case {
        const char *type, *flag, *shown;
    };
    const Case cases[] = {
        {"", "", "Routine"},   {"Routine", "", "Routine"}, {"Stat", "Y", "Stat"},
        {"+100", "Y", "Stat"}, {"stat", "", "Stat"},       {"* .25", "", "Stat"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        EntryRig rig(RequestKind::OutPatient);
        rig.Fill(1, {{rig.c.type, c.type}, {rig.c.statFlag, c.flag}});
        rig.At(1, rig.c.type);
        EXPECT_EQ(rig.host.Showing(), QStringLiteral("combo 1:40 %1").arg(c.shown));
    }
}

// Neither the entry box nor the type combo may open, so a column of each sort is tried.
TEST_F(EntryWalk, ADisabledGridGetsNoEditor)
{
    EntryRig rig(RequestKind::OutPatient);
    rig.host.gridEnabled = false;
    fillLine(rig, Line::Exam);
    rig.At(1, rig.c.code);
    EXPECT_EQ(rig.host.Showing(), "");
    rig.At(1, rig.c.type);
    EXPECT_EQ(rig.host.Showing(), "");
}

TEST_F(EntryWalk, AClickOnACellTheRulesPassByMovesOn)
{
    // The reader switch is on, so only the line's section can rule the cell out.
    EntryRig rig(RequestKind::OutPatient, {false, false, true, false});
    fillLine(rig, Line::OtherSection);
    // The reader of another section's line: the box never opens there.
    rig.At(1, rig.c.reader);
    // The refused cell is not recorded as a stop, and nothing after it on this out-patient line is
    // one, so the next line's department is all that remains.
    EXPECT_EQ(rig.Stops(), "2:1");
}

} // namespace
