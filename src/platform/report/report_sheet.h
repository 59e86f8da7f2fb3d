#pragma once
// The sheet a report's page is printed on. A printer refuses a layout with
// margins below its own (a report's page has none), and keeps its own paper
// then; it takes a paper of its list and an orientation given on their own.
// So the report's paper is asked for that way, and each page is placed on
// the sheet the printer has in the end (the report's paper, the paper the
// user chose in the print dialog, or the printer's own paper where it has
// not the report's) so that all it prints lies where the printer can print:
//
//   SetPrinterPaper(printer, doc.pageLayout());   // before the print dialog
//   ... the dialog, where the user may choose another paper ...
//   const PrintSheet sheet = PrintSheet::Of(printer, doc.pageLayout().fullRect(mm).size());
//   const SheetPlacement at = sheet.place(contentBox);  // per page
//
// A page printed on its own paper stays where it is whenever what it prints
// lies inside the printable area (a file laid out for pre-printed stock);
// otherwise it is moved in, and scaled down only as far as it must be to
// print whole. A page on another paper starts at the printable area's
// corner (an A5 slip on A4) and follows the same rule.

#include <QPageLayout>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <functional>

class QPainter;
class QPrinter;

namespace platform::reporting {

// Where a page goes on the sheet: a point of the page (mm) is printed at
// offset + scale * point (mm from the sheet's top-left corner).
struct SheetPlacement {
    QPointF offset;
    double scale = 1;
    bool operator==(const SheetPlacement &) const = default;
};

struct PrintSheet {
    QSizeF page;      // the report's page, mm
    QSizeF paper;     // the printer's sheet as it is painted, mm
    QRectF printable; // the part of it the printer prints on, mm

    // The sheet `printer` has now, for pages of size `page`.
    static PrintSheet Of(const QPrinter &printer, QSizeF page);
    // The page's corner on the sheet before anything is moved.
    QPointF corner() const;
    // Whether a page placed at its corner is printed whole whatever it holds.
    bool takesWholePage() const;
    // Where a page goes whose printed content has the box `content` (mm on
    // the page; an empty box for a blank page).
    SheetPlacement place(const QRectF &content) const;
};

// The printer's sheet: the report's paper and orientation where the printer
// has that paper, else the printer's own paper turned as the page fits it
// best. A printer writing a file takes the report's layout as it is.
void SetPrinterPaper(QPrinter &printer, const QPageLayout &page);

// The box (mm on the page) of what `paint` puts on paper, painted at `dpi`
// on a page of `page` mm: text by its line's height, everything as far as
// its clip lets it show, white fills left out.
QRectF PaintedBox(const std::function<void(QPainter &, double dotsPerMm)> &paint, QSizeF page, int dpi);

} // namespace platform::reporting
