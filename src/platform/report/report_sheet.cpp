// The sheet a report's page is printed on, and where the page goes on it.
#include "platform/report/report_sheet.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextItem>

#include <algorithm>
#include <climits>
#include <cmath>

namespace platform::reporting {

namespace {

// A paper of the printer's own list the same size as `paper` (its own name
// for it), or an invalid size.
QPageSize listedPaper(const QPrinterInfo &info, const QPageSize &paper)
{
    for (const QPageSize &listed : info.supportedPageSizes())
        if (listed.isEquivalentTo(paper)) return listed;
    return {};
}

// The printable margins of the printer's sheet as the page is painted, mm.
// The print device gives them for the sheet as it is fed (portrait), and
// turning the page leaves them as they were; which way a printer turns a
// landscape page is its driver's, so a landscape page keeps clear of the
// wider of the two bands that may come to each side.
QMarginsF printableMargins(const QPrinter &printer)
{
    QPageLayout layout = printer.pageLayout();
    layout.setUnits(QPageLayout::Millimeter);
    const QMarginsF fed = layout.minimumMargins();
    if (layout.orientation() != QPageLayout::Landscape) return fed;
    const double across = std::max(fed.top(), fed.bottom());
    const double down = std::max(fed.left(), fed.right());
    return QMarginsF(across, down, across, down);
}

// How far a page of `page` mm must shrink to lie whole in `area`.
double fitScale(QSizeF page, QSizeF area)
{
    return std::min({1.0, area.width() / page.width(), area.height() / page.height()});
}

// Keeps a span [from, from + length) inside [low, high), moved as little as
// it can be.
double keptInside(double from, double length, double low, double high)
{
    return std::max(low, std::min(from, high - length));
}

} // namespace

PrintSheet PrintSheet::Of(const QPrinter &printer, QSizeF page)
{
    const QSizeF paper = printer.pageLayout().fullRect(QPageLayout::Millimeter).size();
    const QMarginsF m = printableMargins(printer);
    return {
        page, paper,
        QRectF(QPointF(m.left(), m.top()), QPointF(paper.width() - m.right(), paper.height() - m.bottom()))};
}

QPointF PrintSheet::corner() const
{
    // The report's own paper (within a printer's rounding of its size) is
    // printed as laid out; a page on another paper starts where the printer
    // starts printing.
    constexpr double SamePaper = 1.0; // mm
    if (std::abs(paper.width() - page.width()) < SamePaper &&
        std::abs(paper.height() - page.height()) < SamePaper)
        return {};
    return printable.topLeft();
}

bool PrintSheet::takesWholePage() const
{
    return printable.contains(QRectF(corner(), page));
}

SheetPlacement PrintSheet::place(const QRectF &content) const
{
    const QPointF at = corner();
    if (content.isEmpty() || takesWholePage() || printable.contains(content.translated(at))) return {at, 1};
    const double scale = fitScale(content.size(), printable.size());
    // The content's box after scaling, kept as near as it can be to where it
    // stands unscaled.
    const QRectF shown = content.translated(at);
    const double left =
        keptInside(shown.left(), content.width() * scale, printable.left(), printable.right());
    const double top = keptInside(shown.top(), content.height() * scale, printable.top(), printable.bottom());
    return {QPointF(left - content.left() * scale, top - content.top() * scale), scale};
}

void SetPrinterPaper(QPrinter &printer, const QPageLayout &page)
{
    printer.setFullPage(true);
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        printer.setPageLayout(page);
        return;
    }
    const QPrinterInfo info(printer);
    QPageSize paper = listedPaper(info, page.pageSize());
    // A printer that lists no paper takes any.
    if (!paper.isValid() && info.supportedPageSizes().isEmpty()) paper = page.pageSize();
    if (paper.isValid() && printer.setPageSize(paper) && printer.setPageOrientation(page.orientation()) &&
        printer.pageLayout().pageSize().isEquivalentTo(paper) &&
        printer.pageLayout().orientation() == page.orientation())
        return;
    // The printer has not the report's paper: its own, turned the way the
    // page is printed largest (the report's way when both print it whole).
    QPageSize own = info.defaultPageSize();
    if (!own.isValid() || !printer.setPageSize(own)) own = printer.pageLayout().pageSize();
    const QSizeF size = page.fullRect(QPageLayout::Millimeter).size();
    const auto scaleOn = [&](QPageLayout::Orientation o) {
        printer.setPageOrientation(o);
        return fitScale(size, PrintSheet::Of(printer, size).printable.size());
    };
    const QPageLayout::Orientation other =
        page.orientation() == QPageLayout::Portrait ? QPageLayout::Landscape : QPageLayout::Portrait;
    const double turned = scaleOn(other);
    if (scaleOn(page.orientation()) < turned) printer.setPageOrientation(other);
}

namespace {

// A paint engine that draws nothing and keeps the box of what it was asked
// to draw, in device pixels, as far as the clip lets it show.
class BoxEngine : public QPaintEngine {
public:
    BoxEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    QRectF box;

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    Type type() const override { return QPaintEngine::User; }

    void drawPath(const QPainterPath &path) override
    {
        if (!whiteFill()) add(path.controlPointRect());
    }
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override
    {
        if (mode != PolylineMode && whiteFill()) return;
        QPolygonF polygon;
        polygon.reserve(count);
        for (int i = 0; i < count; ++i)
            polygon << points[i];
        add(polygon.boundingRect());
    }
    void drawPolygon(const QPoint *points, int count, PolygonDrawMode mode) override
    {
        QPolygonF polygon;
        for (int i = 0; i < count; ++i)
            polygon << QPointF(points[i]);
        drawPolygon(polygon.constData(), count, mode);
    }
    void drawPixmap(const QRectF &r, const QPixmap &, const QRectF &) override { add(r); }
    void drawImage(const QRectF &r, const QImage &, const QRectF &, Qt::ImageConversionFlags) override
    {
        add(r);
    }
    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        add(QRectF(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent()));
    }

private:
    // A fill of white paper on white paper prints nothing.
    bool whiteFill() const
    {
        const QPainter *p = painter();
        return p->pen().style() == Qt::NoPen && p->brush().style() == Qt::SolidPattern &&
               p->brush().color() == QColor(Qt::white);
    }
    void add(const QRectF &logical)
    {
        const QPainter *p = painter();
        QRectF r = p->combinedTransform().mapRect(logical);
        if (p->pen().style() != Qt::NoPen) {
            const double half = p->pen().widthF() / 2;
            r.adjust(-half, -half, half, half);
        }
        if (p->hasClipping()) r &= p->combinedTransform().mapRect(p->clipBoundingRect());
        if (r.width() < 0 || r.height() < 0 || (r.isNull())) return;
        box = box.isNull() ? r : box.united(r);
    }
};

class BoxDevice : public QPaintDevice {
public:
    BoxDevice(QSizeF page, int dpi) : page_(page), dpi_(dpi) {}
    QPaintEngine *paintEngine() const override { return &engine_; }
    QRectF box() const { return engine_.box; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return int(page_.width() * dpi_ / 25.4 + 0.5);
        case PdmHeight:
            return int(page_.height() * dpi_ / 25.4 + 0.5);
        case PdmWidthMM:
            return int(page_.width() + 0.5);
        case PdmHeightMM:
            return int(page_.height() + 0.5);
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return dpi_;
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    QSizeF page_;
    int dpi_;
    mutable BoxEngine engine_;
};

} // namespace

QRectF PaintedBox(const std::function<void(QPainter &, double dotsPerMm)> &paint, QSizeF page, int dpi)
{
    BoxDevice device(page, dpi);
    const double k = dpi / 25.4;
    {
        QPainter painter(&device);
        paint(painter, k);
    }
    const QRectF box = device.box();
    if (box.isNull()) return {};
    return QRectF(box.x() / k, box.y() / k, box.width() / k, box.height() / k);
}

} // namespace platform::reporting
