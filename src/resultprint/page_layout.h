#pragma once
// Where the twelve boxes of a composed result land on a page, and the page
// loop that draws them: one module for the screen preview and for direct
// printing, whose differences are parameters (the layout row's mode, the
// device's physical offsets, a site whose left edge is absolute, where the
// body's right edge lies, the page footer).
//
// A layout row holds 31 offsets in twips, read by name, around four page
// margins. The body flows from page to page; the header, patient and request
// blocks, logos, disclaimer, draft notice and print date repeat on every
// page; the end-of-report line and the two signatory boxes close the last.

#include "resultprint/result_document.h"

#include <QRect>
#include <QString>

#include <array>
#include <functional>
#include <vector>

class QPainter;

namespace resultprint {

struct LayoutRow {
    int DLeftMargin = 0, DTopMargin = 0, DRightMargin = 0, DBottomMargin = 0;
    int BodyLeftMargin = 0, BodyTopMargin = 0, BodyRightMargin = 0, BodyBottomMargin = 0;
    int HTop = 0, HP1Top = 0, HP1Right = 0, HP2Top = 0, HP2Left = 0, HP2Right = 0;
    int HPL1Top = 0, HPL1Bottom = 0, HPL1Left = 0, HPL1Right = 0;
    int HPL2Top = 0, HPL2Left = 0, HPL2Right = 0;
    int F1Top = 0, F1bottom = 0, F2Top = 0, F2Right = 0, F3Top = 0, F3Left = 0;
    int F4Top = 0, F4Bottom = 0, F5Top = 0, F6Top = 0;
    bool found = false; // false: the section has no layout row (a default stands)
};
// The 31 column names in the order they are read.
const std::array<const char *, 31> &LayoutColumns();
// The row's 31 values, in the order of LayoutColumns.
std::array<int *, 31> LayoutFields(LayoutRow &row);
// The layout row of a section and request; mode "0" preview, "1" printing.
// With no row: the default layout (every block placed, see DefaultLayout).
LayoutRow ReadLayoutRow(const QString &mode, const QString &revenueId, const QString &requestNum);
// The layout used when a section has none: the header on top, the patient
// and request blocks side by side under it, the body below them, the
// closing blocks at the foot of the page.
LayoutRow DefaultLayout();

// The page the layout is worked out for, in twips.
struct PageGeometry {
    double paperWidth = 0, paperHeight = 0;
    double offsetX = 0, offsetY = 0; // the device's physical offsets (printing)
    double left = 1400, top = 1400, right = 1400, bottom = 1400;
};

struct PageRects {
    std::array<QRect, kBoxCount> box; // in twips from the page (preview) or printable area (print)
    int frameRight = 0, frameBottom = 0;
};
// The preview's rectangles (from the page's corner).
PageRects PreviewRects(const LayoutRow &row, const PageGeometry &page);
// The printed rectangles (from the printable area's corner). `absoluteLeft`:
// the site takes DLeftMargin as the frame's left edge.
PageRects PrintRects(const LayoutRow &row, const PageGeometry &page, bool absoluteLeft);

// What a page shows of a box: the ink of each of its lines, in the
// rectangles' twips. The page footer ("Page n of m") counts as a box of its own.
inline constexpr int kPageFooter = kBoxCount;
struct Placement {
    int page = 0;
    int box = 0;
    QRect ink;
};
// What the last layout drawn (preview or print) placed, page by page.
const std::vector<Placement> &LastPlacements();
void RecordPlacement(const Placement &placement);

// How a layout ended: the pages drawn, and whether the whole result text
// found room on them (a layout row that leaves the body no room, or a page
// that places none of what remains, places it only in part).
struct PagesDrawn {
    int pages = 0;
    bool bodyPlaced = false;
};

// Draws the boxes page by page. `surface(n)` gives the painter of page n
// (1-based; called once per page, in order); `afterPage(painter, n, last)`
// runs when page n is drawn. Pages end when the body has been placed or when
// a page places none of it (then the job ends there). Returns the pages
// drawn. A null painter measures only. `pageLimit` (when above 0) stops
// after that page: the first pages of a long result without the rest.
// Records what each page placed (LastPlacements). The closing blocks (end
// of report, signatories, disclaimer, draft notice, print date) are placed
// from the measured height of what they hold: one that a block above it
// would print over starts under that block's last line instead.
PagesDrawn DrawPages(ResultDocument &doc, const PageRects &rects,
                     const std::function<QPainter *(int page)> &surface,
                     const std::function<void(QPainter *, int page, bool last)> &afterPage = {},
                     int pageLimit = 0);
// The pages the body takes in the body's rectangle.
int CountPages(ResultDocument &doc, const PageRects &rects);

} // namespace resultprint
