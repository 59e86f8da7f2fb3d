// The exam grid's layout in both windows, its column tables and key rules.
#include "requests/grid_layout.h"

#include "platform/forms/forms.h"
#include "platform/grid/flexgrid.h"

#include "support/forms_fixture.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

using common::RequestKind;
using requests::GridLayout;
using requests::KeyRule;
using requests::LayoutSwitches;

namespace {

// The columns the entry box may open on, as "1 2 5".
QString openColumns(const GridLayout &layout)
{
    QStringList open;
    // Walking the columns from 0 upward puts the numbers in ascending order, so a plain string
    // comparison is enough to check the whole set at once.
    for (int c = 0; c < layout.Cols(); ++c)
        if (!layout.columns[size_t(c)].locked) open << QString::number(c);
    return open.join(QLatin1Char(' '));
}

// Same format for the columns flagged validated. That flag is read on its own, without looking at
// locked, so the two lists are checked separately for each case.
QString validatedColumns(const GridLayout &layout)
{
    QStringList open;
    for (int c = 0; c < layout.Cols(); ++c)
        if (layout.columns[size_t(c)].validated) open << QString::number(c);
    return open.join(QLatin1Char(' '));
}

TEST(ExamGridLayout, OpenAndConfirmedColumnsBySwitches)
{
    struct Case {
        const char *name;
        RequestKind kind;
        LayoutSwitches switches;
        const char *open, *validated;
    };
    // The switches are filled by position, so these values depend on the field order in
    // LayoutSwitches. The four places are film mode, films as stock, reader and professional fee.
    const LayoutSwitches none{}, film{true, false, false, false}, filmStock{true, true, false, false},
        reader{false, false, true, false}, pf{false, false, false, true};
    // Each switch adds to the base list. Reader opens 34 and 36 but marks only 34 as validated,
    // and the fee does the same with 37 and 39. Film mode opens 8, and treating films as stock
    // closes it again.
    const Case cases[] = {
        // The in-patient type and push columns are always open.
        {"in-patient, all off", RequestKind::InPatient, none, "1 2 5 40 41 42 43", "1 2"},
        {"in-patient, film mode", RequestKind::InPatient, film, "1 2 5 8 40 41 42 43", "1 2"},
        {"in-patient, films as stock", RequestKind::InPatient, filmStock, "1 2 5 40 41 42 43", "1 2"},
        {"in-patient, reader", RequestKind::InPatient, reader, "1 2 5 34 36 40 41 42 43", "1 2 34"},
        {"in-patient, professional fee", RequestKind::InPatient, pf, "1 2 5 37 39 40 41 42 43", "1 2 37"},
        // Out-patient: exactly Department, Code and Quantity with all off.
        {"out-patient, all off", RequestKind::OutPatient, none, "1 2 5", "1 2"},
        {"out-patient, film mode", RequestKind::OutPatient, film, "1 2 5 8", "1 2"},
        {"out-patient, reader and fee",
         RequestKind::OutPatient,
         {false, false, true, true},
         "1 2 5 34 36 37 39",
         "1 2 34 37"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A kind other than InPatient takes the out-patient layout, so a case for a third kind
        // would need its own branch here.
        const GridLayout layout = c.kind == RequestKind::InPatient ? requests::InPatientLayout(c.switches)
                                                                   : requests::OutPatientLayout(c.switches);
        EXPECT_EQ(openColumns(layout), QString::fromLatin1(c.open));
        EXPECT_EQ(validatedColumns(layout), QString::fromLatin1(c.validated));
    }
}

TEST(ExamGridLayout, HeadersAndWidthsOfEachWindow)
{
    // Film mode and reader are on, stock and fee are off. The expected headers below depend on
    // this choice: 35 is named while 37 stays blank.
    const GridLayout in = requests::InPatientLayout({true, false, true, false});
    const GridLayout out = requests::OutPatientLayout({true, false, true, false});
    // These are assertions rather than expectations because the lambdas below index the columns
    // with no bounds check. A shorter layout must stop the test here instead of reading past the
    // end.
    ASSERT_EQ(in.Cols(), 44);
    ASSERT_EQ(out.Cols(), 43);
    const auto header = [](const GridLayout &l, int c) { return l.columns[size_t(c)].header; };
    const auto width = [](const GridLayout &l, int c) { return l.columns[size_t(c)].width; };

    EXPECT_EQ(header(in, 7), "");
    EXPECT_EQ(header(out, 7), "Classifiction");
    EXPECT_EQ(header(in, 8), "Enter Film");
    EXPECT_EQ(header(out, 8), "Film?");
    EXPECT_EQ(header(in, 10), "Regular Price");
    EXPECT_EQ(header(out, 11), "Portable");
    EXPECT_EQ(header(in, 19), "FixRate");
    EXPECT_EQ(header(out, 20), "LocationID");
    // The same header stands at 22 in one window and at 23 in the other, so a column number from
    // one layout must not be used with the other.
    EXPECT_EQ(header(in, 22), "Highest Mark-up Limit");
    EXPECT_EQ(header(out, 23), "Highest Mark-up Limit");
    EXPECT_EQ(header(out, 28), "Holiday");
    EXPECT_EQ(header(in, 40), "");
    EXPECT_EQ(header(out, 40), "Routine");
    EXPECT_EQ(header(in, 35), "Reader Name");
    EXPECT_EQ(header(in, 37), ""); // the professional fee is off

    EXPECT_EQ(width(in, 1), 1000);
    EXPECT_EQ(width(out, 1), 1000); // as wide as the in-patient window's
    EXPECT_EQ(width(in, 2), 900);
    EXPECT_EQ(width(out, 2), 1000);
    EXPECT_EQ(width(in, 8), 500);
    EXPECT_EQ(width(in, 35), 2500);
    EXPECT_EQ(width(out, 35), 3000);
    // Column 38 lies between the two fee columns and has width 0 while the fee is off. Column 40
    // below expects -1 instead, so the two values are not interchangeable.
    EXPECT_EQ(width(in, 38), 0);
    EXPECT_EQ(width(in, 40), -1);
    EXPECT_EQ(width(out, 40), 750);
    EXPECT_EQ(in.columns[4].keyRule, KeyRule::Number);
    EXPECT_EQ(out.columns[2].keyRule, KeyRule::UpperCase);
}

// FilterKey returns the key code to use, which may differ from the one typed, or 0 when the column
// refuses the key.
TEST(ExamGridLayout, KeysEachColumnTakes)
{
    requests::ColumnRules rules(requests::OutPatientLayout({}));
    struct Case {
        int col;
        char key;
        int expected;
    };
    // Columns 1 and 2 turn letters into capitals, so 'x' comes back as 'X', while a digit passes
    // as it is. Columns 4 and 5 refuse letters or the minus, but backspace (8), Enter (13) and
    // Escape (27) must still pass or the clerk could not correct or leave an entry. Column 3
    // changes nothing.
    const Case cases[] = {
        {1, 'x', 'X'}, {2, 'a', 'A'}, {2, '7', '7'}, {4, 'a', 0}, {4, '.', '.'}, {4, '+', '+'},
        {5, '-', 0},   {5, '9', '9'}, {5, 8, 8},     {5, 13, 13}, {5, 27, 27},   {3, 'q', 'q'},
    };
    for (const Case &c : cases) {
        // The key is traced as a number because codes such as 8 or 27 would be unreadable as
        // characters.
        SCOPED_TRACE(QStringLiteral("column %1, key %2").arg(c.col).arg(int(c.key)).toStdString());
        EXPECT_EQ(rules.FilterKey(c.col, c.key), c.expected);
    }
    // No column uses the signed-number rule, which lets the minus through.
    rules.Reset(requests::OutPatientLayout({}));
    // Only this copy of the layout is changed. Reset then replaces the rules in use, and column 5,
    // which refused '-' above, now takes it.
    GridLayout signedLayout = requests::OutPatientLayout({});
    signedLayout.columns[5].keyRule = KeyRule::SignedNumber;
    rules.Reset(signedLayout);
    EXPECT_EQ(rules.FilterKey(5, '-'), '-');
    EXPECT_EQ(rules.FilterKey(5, 'x'), 0);
}

// Column 1 is locked and column 4 opened first, the reverse of what is expected afterwards. This
// shows that OpenForAddedLines both opens and locks columns: 1, 2 and 5 end open, 3, 4 and 6
// locked.
TEST(ExamGridLayout, ExamsAddedToALoadedRequest)
{
    requests::ColumnRules rules(requests::InPatientLayout({}));
    rules.SetLocked(1, true);
    rules.SetLocked(4, false);
    rules.OpenForAddedLines();
    EXPECT_FALSE(rules.Locked(1));
    EXPECT_FALSE(rules.Locked(2));
    EXPECT_FALSE(rules.Locked(5));
    EXPECT_TRUE(rules.Locked(3));
    EXPECT_TRUE(rules.Locked(4));
    EXPECT_TRUE(rules.Locked(6));
}

// A bare form with a single grid, so that ApplyLayout can be tried on a real control without
// loading a request window.
class frmLayoutHost : public platform::Form {
    RAD_FORM(frmLayoutHost)
public:
    RAD_CONTROL(FlexGrid, grdTable);

protected:
    void Design() override
    {
        Move(0, 0, 9000, 4000);
        grdTable->Move(0, 0, 8000, 3000);
    }
};

class ExamGridOnAWindow : public FormsTest {};

// The steps share one grid and build on each other, so their order matters.
TEST_F(ExamGridOnAWindow, TheOutPatientGridStartsAgainTheInPatientKeepsItsLines)
{
    platform::FlexGrid &grid = *frmLayoutHost::Default().grdTable;
    requests::ApplyLayout(grid, requests::InPatientLayout({}));
    EXPECT_EQ(grid.Cols(), 44);
    // Two rows are the header row and one empty line.
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.TextMatrix(0, 10), "Regular Price");
    EXPECT_EQ(grid.ColWidth(3), 3000);
    // A second line is added and filled so that applying the same layout again has something to
    // lose.
    grid.SetRows(3);
    grid.SetTextMatrix(2, 2, "XR001");
    requests::ApplyLayout(grid, requests::InPatientLayout({}));
    EXPECT_EQ(grid.TextMatrix(2, 2), "XR001");

    grid.SetTextMatrix(1, 2, "XR004");
    requests::ApplyLayout(grid, requests::OutPatientLayout({}));
    EXPECT_EQ(grid.Cols(), 43);
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.TextMatrix(1, 2), "");
    EXPECT_EQ(grid.TextMatrix(0, 40), "Routine");
    EXPECT_EQ(grid.ColWidth(40), 750);
}

} // namespace
