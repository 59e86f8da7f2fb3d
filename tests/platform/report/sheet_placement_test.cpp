// Where a report's page goes on the printer's sheet, by the rule as the
// report format's notes state it: a page on its own paper stays where it is
// when what it prints lies inside what the printer prints; content in a
// band is moved in, as little as it can be, and scaled down only when it
// cannot lie inside unscaled; a page on another paper starts at the corner
// of the printable area. Sizes in mm.
#include "platform/report/report_sheet.h"

#include <gtest/gtest.h>

namespace sheet_placement {

using platform::reporting::PrintSheet;

const QSizeF A4{210, 297}, A5{148, 210}, Letter{215.9, 279.4};
// A laser's half-inch bands at the top and the bottom.
QRectF bandsOf(QSizeF paper)
{
    return QRectF(QPointF(0, 12.7), QPointF(paper.width(), paper.height() - 12.7));
}

TEST(SheetPlacement, APageIsMovedOnlyAsFarAsItsContentMustBe)
{
    const struct {
        const char *name;
        QSizeF page, paper;
        QRectF printable, content;
        QPointF offset; // where the page's corner goes
        double scale;
    } cases[] = {
        {"A4 on A4, content inside the bands", A4, A4, bandsOf(A4), QRectF(10, 14, 190, 270), {0, 0}, 1},
        {"A4 on A4, a heading 5 mm from the top, room below",
         A4,
         A4,
         bandsOf(A4),
         QRectF(10, 5, 190, 250),
         {0, 7.7},
         1},
        {"A4 on A4, a footer 11 mm from the bottom, room above",
         A4,
         A4,
         bandsOf(A4),
         QRectF(10, 20, 190, 266),
         {0, -1.7},
         1},
        // 271.6 mm printable for 287 mm of content: 271.6 / 287.
        {"A4 on A4, content in both bands",
         A4,
         A4,
         bandsOf(A4),
         QRectF(10, 5, 190, 287),
         {10 - 10 * 271.6 / 287, 12.7 - 5 * 271.6 / 287},
         271.6 / 287},
        {"A4 on A4, a printer printing to the edge",
         A4,
         A4,
         QRectF(0, 0, 210, 297),
         QRectF(0, 0, 210, 297),
         {0, 0},
         1},
        {"A5 on A4, below the top band", A5, A4, bandsOf(A4), QRectF(8, 8, 132, 190), {0, 12.7}, 1},
        // Letter prints 254 mm down; the ledger's 277 mm shrink to it, kept
        // at its left and brought up to the band.
        {"A4 on Letter",
         A4,
         Letter,
         bandsOf(Letter),
         QRectF(10, 10, 190, 277),
         {10 - 10 * 254.0 / 277, 12.7 - 10 * 254.0 / 277},
         254.0 / 277},
        {"a blank page on another paper", A4, Letter, bandsOf(Letter), QRectF(), {0, 12.7}, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const PrintSheet sheet{c.page, c.paper, c.printable};
        const auto at = sheet.place(c.content);
        EXPECT_NEAR(at.offset.x(), c.offset.x(), 1e-9);
        EXPECT_NEAR(at.offset.y(), c.offset.y(), 1e-9);
        EXPECT_NEAR(at.scale, c.scale, 1e-12);
    }
}

} // namespace sheet_placement
