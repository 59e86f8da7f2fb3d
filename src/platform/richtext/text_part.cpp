/*
 * Draws a vertical slice of a laid-out document by letting the layout paint through an engine that
 * repeats the work on the caller's painter. drawTextPart opens a second painter on
 * TextFilterDevice, which answers with the layout's resolution and hands out TextFilterEngine. Qt
 * then sends that engine each state change and primitive. Text items and pictures outside the
 * slice are dropped there, while shapes and tiled pixmaps pass unfiltered and rely on the clip of
 * the caller's painter.
 */
#include "platform/richtext/text_part.h"

#include <QAbstractTextDocumentLayout>
#include <QColor>
#include <QPaintEngine>
#include <QPainter>
#include <QTextDocument>

#include <climits>

namespace platform {
namespace {

// Hands what a text layout draws on to another painter, keeping only the
// text items whose baseline lies in one part of the layout and the pictures
// that reach into it.
class TextFilterEngine final : public QPaintEngine {
public:
    // top and bottom: the part, in the layout's coordinates.
    TextFilterEngine(QPainter &target, double top, double bottom)
        : QPaintEngine(QPaintEngine::AllFeatures), target_(target), base_(target.transform()), top_(top),
          bottom_(bottom)
    {
    }

    // There is nothing to open, as the target painter is already active, but false here would make
    // QPainter refuse to start.
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState &state) override
    {
        // Only the attributes flagged as changed are copied. Clip changes are not among those
        // repeated, so the target keeps the clip its caller set.
        const DirtyFlags f = state.state();
        if (f & DirtyPen) target_.setPen(state.pen());
        if (f & DirtyBrush) target_.setBrush(state.brush());
        if (f & DirtyBrushOrigin) target_.setBrushOrigin(state.brushOrigin());
        if (f & DirtyFont) target_.setFont(state.font());
        if (f & DirtyBackground) target_.setBackground(state.backgroundBrush());
        if (f & DirtyBackgroundMode) target_.setBackgroundMode(state.backgroundMode());
        if (f & DirtyHints) target_.setRenderHints(state.renderHints());
        if (f & DirtyCompositionMode) target_.setCompositionMode(state.compositionMode());
        if (f & DirtyOpacity) target_.setOpacity(state.opacity());
        if (f & DirtyTransform) {
            // setTransform replaces the target's transform, so the caller's is multiplied in again
            // each time: the layout's own applies first, then base_. With base_ moving up by 1000,
            // a point the layout puts at y 1200 lands at 200. world_ is kept apart because the
            // slice is tested in layout coordinates.
            world_ = state.transform();
            target_.setTransform(world_ * base_);
        }
    }

    void drawPath(const QPainterPath &path) override { target_.drawPath(path); }
    void drawRects(const QRectF *rects, int count) override { target_.drawRects(rects, count); }
    void drawRects(const QRect *rects, int count) override { target_.drawRects(rects, count); }
    void drawLines(const QLineF *lines, int count) override { target_.drawLines(lines, count); }
    void drawLines(const QLine *lines, int count) override { target_.drawLines(lines, count); }
    void drawEllipse(const QRectF &r) override { target_.drawEllipse(r); }
    void drawEllipse(const QRect &r) override { target_.drawEllipse(r); }
    void drawPoints(const QPointF *points, int count) override { target_.drawPoints(points, count); }
    void drawPoints(const QPoint *points, int count) override { target_.drawPoints(points, count); }
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override
    {
        // A polyline stays open and unfilled. Modes other than winding, the convex one included,
        // take the odd-even rule; for a convex outline both rules fill the same area.
        if (mode == PolylineMode)
            target_.drawPolyline(points, count);
        else
            target_.drawPolygon(points, count, mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
    }
    void drawPolygon(const QPoint *points, int count, PolygonDrawMode mode) override
    {
        if (mode == PolylineMode)
            target_.drawPolyline(points, count);
        else
            target_.drawPolygon(points, count, mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
    }
    void drawPixmap(const QRectF &r, const QPixmap &pixmap, const QRectF &source) override
    {
        if (shows(r)) target_.drawPixmap(r, pixmap, source);
    }
    void drawImage(const QRectF &r, const QImage &image, const QRectF &source,
                   Qt::ImageConversionFlags flags) override
    {
        if (shows(r)) target_.drawImage(r, image, source, flags);
    }
    void drawTiledPixmap(const QRectF &r, const QPixmap &pixmap, const QPointF &offset) override
    {
        target_.drawTiledPixmap(r, pixmap, offset);
    }
    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        // p is the item's baseline origin. Only world_ maps it, since top_ and bottom_ know
        // nothing of the caller's transform.
        const double baseline = world_.map(p).y();
        // The range is half open: with parts 0 to 1000 and 1000 to 2000, a baseline at exactly
        // 1000 is drawn by the second alone.
        if (baseline >= top_ && baseline < bottom_) target_.drawTextItem(p, item);
    }

private:
    // A picture goes only to the parts it reaches into.
    bool shows(const QRectF &r) const
    {
        const QRectF mapped = world_.mapRect(r);
        // A picture from 900 to 1100 passes for both 0 to 1000 and 1000 to 2000, and the clip cuts
        // each copy. One ending at exactly 1000 does not pass for the second part.
        return mapped.bottom() > top_ && mapped.top() < bottom_;
    }

    QPainter &target_;
    // base_ is the caller's transform, taken at construction before updateState overwrites it on
    // the target. world_ is the identity until the layout first changes its transform.
    QTransform base_, world_;
    double top_, bottom_;
};

// The surface the filtering engine paints on: the resolution the text was
// laid out at, so that what the layout draws keeps the sizes it was measured at.
class TextFilterDevice final : public QPaintDevice {
public:
    TextFilterDevice(QPainter &target, double top, double bottom, const QPaintDevice &layoutDevice)
        : engine_(target, top, bottom), layout_(layoutDevice)
    {
    }
    QPaintEngine *paintEngine() const override { return &engine_; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        const QPaintDevice &measure = layout_;
        switch (m) {
        case PdmWidth:
        case PdmHeight:
            // 16,777,216 units a side, so the surface itself sets no practical limit on the
            // layout.
            return 1 << 24;
        case PdmWidthMM:
        case PdmHeightMM:
            // Keeps the size in millimetres in step with the resolution: at 96 dpi the width comes
            // to 4,438,971 mm.
            return int((1 << 24) * 25.4 / measure.logicalDpiX());
        case PdmDpiX:
        case PdmPhysicalDpiX:
            // Fonts sized in points scale by this: 12 points are 16 units at 96 dpi but 200 at
            // 1200, so another figure would no longer fit the measured lines.
            return measure.logicalDpiX();
        case PdmDpiY:
        case PdmPhysicalDpiY:
            return measure.logicalDpiY();
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // Qt reads this metric as the ratio times its fixed scale, so the bare scale means a
            // ratio of 1, matching the case above.
            return int(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(m);
        }
    }

private:
    // Mutable because paintEngine() is const yet must hand out an engine that painting changes.
    mutable TextFilterEngine engine_;
    const QPaintDevice &layout_;
};

} // namespace

void drawTextPart(const QTextDocument &doc, QPainter &painter, double top, double bottom, const QColor &text)
{
    QAbstractTextDocumentLayout *layout = doc.documentLayout();
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, text);
    // Lets the layout skip blocks outside the slice; the width, from -1e6 to 1e6, is meant to
    // exclude nothing sideways. A line straddling an edge still meets the clip of both parts,
    // which is why the engine tests baselines as well.
    context.clip = QRectF(-1e6, top, 2e6, bottom - top);
    const QPaintDevice *laidOutOn = layout->paintDevice();
    if (!laidOutOn) laidOutOn = painter.device(); // laid out for the device it is drawn on
    TextFilterDevice filter(painter, top, bottom, *laidOutOn);
    // Declared after filter so that it is destroyed first: the painter must end while its device
    // and engine still exist.
    QPainter through(&filter);
    through.setPen(text);
    layout->draw(&through, context);
}

} // namespace platform
