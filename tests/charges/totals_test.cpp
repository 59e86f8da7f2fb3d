// A request's totals over its grid: amounts with the fees of the reader and
// professional-fee doctors named, out-patient discounts and net amounts,
// summed exactly; the total of the filled lines after a line was made STAT.
#include "charges/totals.h"

#include "support/table_cells.h"

#include <gtest/gtest.h>

using common::RequestKind;

namespace {

// Builds small request grids from literal lines and compares the totals computed over them, as
// text with two decimals. Each Line holds the cells of one row, and Grid() writes them under the
// columns of the request kind, so the same lines can serve in-patient and out-patient layouts.
// ComputeTotals runs over every row, while SumTotal stops at the first row without a code. A last
// test covers the site rule that hides the net amount.
struct Line {
    const char *code, *amount, *readerFee, *pfFee, *discount, *net;
    // The doctors the fees are for; "" and "0" name none.
    const char *reader = "D001", *pf = "D002";
};

// Lines go in from row 1, below the heading. The columns must be those of the same kind as the
// grid, or the values would land in other cells.
common::TableCells Grid(RequestKind kind, std::initializer_list<Line> lines)
{
    common::TableCells grid = gridcells::Empty(kind, static_cast<int>(lines.size()));
    const common::GridColumns &c = common::ColumnsOf(kind);
    int row = 1;
    for (const Line &l : lines) {
        grid.SetText(row, c.code, l.code);
        grid.SetText(row, c.amount, l.amount);
        grid.SetText(row, c.readerFee, l.readerFee);
        grid.SetText(row, c.pfFee, l.pfFee);
        grid.SetText(row, c.discount, l.discount);
        grid.SetText(row, c.net, l.net);
        grid.SetText(row, c.reader, l.reader);
        grid.SetText(row, c.pf, l.pf);
        ++row;
    }
    return grid;
}

TEST(Totals, AmountsWithTheirFeesOverEveryLine)
{
    struct Case {
        const char *what;
        RequestKind kind;
        // An initializer_list only refers to its elements. They live as long as the cases array
        // here, so a Case should not be copied to something that outlives it.
        std::initializer_list<Line> lines;
        charges::Totals expected;
    };
    // Worked sums: 1000 + 150 + 300 + 500 = 1950.00 with both doctors named. Without them the 150,
    // 300 and 50 drop out, leaving 1000 + 500 + 70 = 1570.00. "1,250.00" reads as 1 because
    // reading stops at the comma, "abc" as 0 and " 2.5x" as 2.5, together 3.50. Nine dimes,
    // 1234567.89 and 0.01 give 1234568.80. The out-patient net of 900.00 is the sum of the net
    // cells, not total less discount, which would be 1050.00.
    const Case cases[] = {
        {"an empty grid", RequestKind::OutPatient, {{"", "", "", "", "", ""}}, {"0.00", "0.00", "0.00"}},
        {"fees are part of the total",
         RequestKind::InPatient,
         {{"XR001", "1000.00", "150", "300.00", "", ""}, {"XR002", "500.00", "", "", "", ""}},
         {"1950.00", "0.00", "0.00"}},
        {"a fee without its doctor is not charged, so not totalled",
         RequestKind::InPatient,
         {{"XR001", "1000.00", "150", "300.00", "", "", "0", ""},
          {"XR002", "500.00", "50", "70", "", "", "", "D002"}},
         {"1570.00", "0.00", "0.00"}},
        {"out-patient discount and net",
         RequestKind::OutPatient,
         {{"XR001", "1000.00", "150", "0", "100", "900"}},
         {"1150.00", "100.00", "900.00"}},
        {"cells read as their leading number",
         RequestKind::InPatient,
         {{"XR001", "1,250.00", "", "", "", ""},
          {"XR002", "abc", "", "", "", ""},
          {"XR003", " 2.5x", "", "", "", ""}},
         {"3.50", "0.00", "0.00"}},
        {"a negative amount is added as it is",
         RequestKind::InPatient,
         {{"XR001", "-25.00", "", "", "", ""}},
         {"-25.00", "0.00", "0.00"}},
        {"no cent is lost over many lines",
         RequestKind::InPatient,
         {{"A", "0.10", "0.10", "0.10", "", ""},
          {"B", "0.10", "0.10", "0.10", "", ""},
          {"C", "0.10", "0.10", "0.10", "", ""},
          {"D", "1234567.89", "0.01", "", "", ""}},
         {"1234568.80", "0.00", "0.00"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const charges::Totals t = charges::ComputeTotals(Grid(c.kind, c.lines), common::ColumnsOf(c.kind));
        EXPECT_EQ(t.total, c.expected.total);
        // Discount and net are compared for out-patients only; the "0.00" given for them in the
        // in-patient cases is not checked.
        if (c.kind == RequestKind::OutPatient) {
            EXPECT_EQ(t.discount, c.expected.discount);
            EXPECT_EQ(t.net, c.expected.net);
        }
    }
}

TEST(Totals, TheFilledLinesEndAtTheFirstWithoutACode)
{
    for (RequestKind kind : {RequestKind::InPatient, RequestKind::OutPatient}) {
        // SumTotal adds 100 + 200 + 300 and stops at the empty code, so XR005 behind the gap is
        // left out. ComputeTotals adds all five lines to 1500.00.
        const auto grid = Grid(kind, {{"XR001", "100.00", "", "", "", ""},
                                      {"XR002", "200.00", "", "", "", ""},
                                      {" ", "300.00", "", "", "", ""}, // blanks do not end them
                                      {"", "400.00", "", "", "", ""},
                                      {"XR005", "500.00", "", "", "", ""}});
        EXPECT_EQ(charges::SumTotal(grid, common::ColumnsOf(kind)), "600.00");
        EXPECT_EQ(charges::ComputeTotals(grid, common::ColumnsOf(kind)).total, "1500.00");
    }
}

} // namespace

namespace {

TEST(Totals, OneSiteHidesTheNetAmount)
{
    EXPECT_TRUE(charges::HidesNetAmount("VETRO"));
    // The site code compares exactly: lower case, a trailing blank, another site and an empty code
    // all leave the net amount visible.
    for (const char *site : {"vetro", "VETRO ", "ROX", ""})
        EXPECT_FALSE(charges::HidesNetAmount(site)) << site;
}

} // namespace
