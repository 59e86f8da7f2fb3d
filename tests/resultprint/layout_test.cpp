// Where the boxes of a composed result land: the preview's and the printed
// placing from one layout row.
#include "resultprint/page_layout.h"

#include <gtest/gtest.h>

using namespace resultprint;

namespace {

struct Edges {
    int left, top, right, bottom;
};
Edges edges(const QRect &r)
{
    return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
}
bool operator==(const Edges &a, const Edges &b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
void PrintTo(const Edges &e, std::ostream *os)
{
    *os << "(" << e.left << ", " << e.top << ", " << e.right << ", " << e.bottom << ")";
}

PageGeometry a4()
{
    PageGeometry p;
    p.paperWidth = 11906;
    p.paperHeight = 16838;
    return p;
}

// Every column a value of its own, so that a column read or applied in the
// wrong place shows.
LayoutRow distinct()
{
    LayoutRow r;
    const auto v = LayoutFields(r);
    int value = 10;
    for (int *p : v)
        *p = (value += 10);
    return r;
}

} // namespace

TEST(ResultLayout, WorkedExampleOfThePreview)
{
    const PageRects r = PreviewRects(LayoutRow(), a4());
    EXPECT_EQ(edges(r.box[Body]), (Edges{1400, 1400, 10506, 15438}));
    for (int box = Header; box < kBoxCount; ++box)
        EXPECT_EQ(edges(r.box[box]), (Edges{1400, 1400, 10506, 15438})) << box;
}

TEST(ResultLayout, DistinctValuesOnBothPaths)
{
    const LayoutRow d = distinct(); // DLeftMargin 20, DTopMargin 30, ... F6Top 320
    // Preview: L = 1400-20, R = 11906-1400+40 = 10546, TB = 1430, BB = 16838-1400-50 = 15388, BOT = 15438.
    const PageRects p = PreviewRects(d, a4());
    EXPECT_EQ(edges(p.box[Body]), (Edges{1380 - 60, 1430 - 70, 10546 - 80, 15388 - 90}));
    EXPECT_EQ(edges(p.box[Header]), (Edges{1380, 1400 - 100, 10546, 15438}));
    EXPECT_EQ(edges(p.box[PatientInfo]), (Edges{1380, 1400 + 110, 10546 - 120, 15438}));
    EXPECT_EQ(edges(p.box[RequestInfo]), (Edges{1380 + 140, 1400 + 130, 10546 - 150, 15438}));
    EXPECT_EQ(edges(p.box[Logo1]), (Edges{1380 + 180, 1400 - 160, 10546 - 190, 15438 - 170}));
    EXPECT_EQ(edges(p.box[Logo2]), (Edges{1380 + 210, 1400 - 200, 10546 - 220, 15438}));
    EXPECT_EQ(edges(p.box[EndOfReport]), (Edges{1380, 1400 + 230, 10546, 15438 - 240}));
    EXPECT_EQ(edges(p.box[Signatories]), (Edges{1380, 1400 + 250, 10546 - 260, 15438}));
    EXPECT_EQ(edges(p.box[CoSignatories]), (Edges{1380 + 280, 1400 + 270, 10546, 15438}));
    EXPECT_EQ(edges(p.box[Disclaimer]), (Edges{1380, 1400 + 290, 10546, 15438 + 300}));
    EXPECT_EQ(edges(p.box[DraftNotice]), (Edges{1380, 1400 + 310, 10546, 15438}));
    EXPECT_EQ(edges(p.box[PrintDate]), (Edges{1380, 1400 + 320, 10546, 15438}));

    // Printing, with physical offsets of 100 and 60: TopLine 1340, BottomLine
    // 15378, FrameLeft 1400-100-20, FrameRight 11906-1400-100+40, FrameTop
    // 1370, FrameBottom 15328; the body widens to the right.
    PageGeometry g = a4();
    g.offsetX = 100;
    g.offsetY = 60;
    const PageRects q = PrintRects(d, g, false);
    EXPECT_EQ(edges(q.box[Body]), (Edges{1280 - 60, 1370 - 70, 10446 + 80, 15328 - 90}));
    EXPECT_EQ(edges(q.box[Header]), (Edges{1280, 1340 - 100, 10446, 15378}));
    EXPECT_EQ(edges(q.box[Logo1]), (Edges{1280 + 180, 1340 - 160, 10446 - 190, 15378 - 170}));
    EXPECT_EQ(edges(q.box[EndOfReport]), (Edges{1280, 1340 + 230, 10446, 15378 - 240}));
    EXPECT_EQ(edges(q.box[Disclaimer]), (Edges{1280, 1340 + 290, 10446, 15378 + 300}));
    EXPECT_EQ(q.frameBottom, 15328);
    EXPECT_EQ(q.frameRight, 10446);
    // A site with an absolute left edge takes DLeftMargin alone.
    EXPECT_EQ(PrintRects(d, g, true).box[Header].x(), 20);
}

TEST(ResultLayout, DefaultLayoutPlacesEveryBox)
{
    PageGeometry letter;
    letter.paperWidth = 12240;
    letter.paperHeight = 15840;
    const PageRects r = PrintRects(DefaultLayout(), letter, false);
    for (int box = 0; box < kBoxCount; ++box) {
        EXPECT_GT(r.box[box].width(), 0) << box;
        EXPECT_GT(r.box[box].height(), 0) << box;
    }
    // The body ends above the closing blocks.
    EXPECT_LE(r.box[Body].y() + r.box[Body].height(), r.box[EndOfReport].y());
}
