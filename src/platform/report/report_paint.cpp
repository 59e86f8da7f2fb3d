// Painting laid-out pages, and the document object the viewer and the
// exporters use.
#include "platform/report/report.h"
#include "platform/report/report_layout.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFileInfo>
#include <QPaintEngine>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <climits>

namespace platform::reporting {

namespace {

// Hands what a text layout draws on to another painter, keeping only the
// text items whose baseline lies in one part of the layout and the pictures
// that reach into it. A result cut between pages is drawn through it part
// by part: the layout draws the whole look (table frames and shading, list
// markers, pictures) under the part's clip, and each line of text goes to
// the one part that holds its baseline.
class TextFilterEngine final : public QPaintEngine {
public:
    // top and bottom: the part, in the layout's coordinates.
    TextFilterEngine(QPainter &target, double top, double bottom)
        : QPaintEngine(QPaintEngine::AllFeatures), target_(target), base_(target.transform()), top_(top),
          bottom_(bottom)
    {
    }

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState &state) override
    {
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
        const double baseline = world_.map(p).y();
        if (baseline >= top_ && baseline < bottom_) target_.drawTextItem(p, item);
    }

private:
    // A picture goes only to the parts it reaches into.
    bool shows(const QRectF &r) const
    {
        const QRectF mapped = world_.mapRect(r);
        return mapped.bottom() > top_ && mapped.top() < bottom_;
    }

    QPainter &target_;
    QTransform base_, world_;
    double top_, bottom_;
};

// The surface the filtering engine paints on: the measuring device's
// resolution, so that what the layout draws keeps the sizes it was measured at.
class TextFilterDevice final : public QPaintDevice {
public:
    TextFilterDevice(QPainter &target, double top, double bottom) : engine_(target, top, bottom) {}
    QPaintEngine *paintEngine() const override { return &engine_; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        const QPaintDevice &measure = measureDevice();
        switch (m) {
        case PdmWidth:
        case PdmHeight:
            return 1 << 24;
        case PdmWidthMM:
        case PdmHeightMM:
            return int((1 << 24) * 25.4 / measure.logicalDpiX());
        case PdmDpiX:
        case PdmPhysicalDpiX:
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
            return int(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(m);
        }
    }

private:
    mutable TextFilterEngine engine_;
};

} // namespace

void DocumentState::paintPage(int index, QPainter &painter, double k)
{
    const Page &page = pages.at(size_t(index));
    for (const Band &band : page.bands) {
        const Section &s = def.sections[size_t(band.section)];
        // Page footers were placed before their page was finished; their
        // suppression is decided now, with the page's last row.
        if (s.kind == SectionKind::PageFooter && suppressed(s.suppress, band.section, band.row, index))
            continue;
        if (band.height < band.full - 1e-6) {
            // One part of a band cut between pages: only its slice shows.
            painter.save();
            painter.setClipRect(QRectF(0, band.y * k, pageWidth * k, band.height * k));
            Band whole = band;
            whole.y = band.y - band.offset;
            paintBand(painter, whole, QPointF(def.margins.left(), 0), k, index, band.offset,
                      band.offset + band.height);
            painter.restore();
            continue;
        }
        paintBand(painter, band, QPointF(flow ? 0 : def.margins.left(), 0), k, index);
    }
}

void DocumentState::paintBand(QPainter &painter, const Band &band, QPointF origin, double k, int page,
                              double visibleTop, double visibleBottom)
{
    const bool cut = visibleTop > -1e8;
    const Section &s = def.sections[size_t(band.section)];
    const double extra = band.full - s.height; // what grown objects added
    for (size_t i = 0; i < s.objects.size(); ++i) {
        const ReportObject &o = s.objects[i];
        if (suppressed(o.suppress, band.section, band.row, page)) continue;
        const bool growingText = o.grow && (o.kind == ObjectKind::Field || o.kind == ObjectKind::RichText);
        // In a part of a cut band, fixed objects belong to the part their top is in.
        if (cut && !growingText && o.kind != ObjectKind::Subreport &&
            (o.rect.top() < visibleTop - 1e-6 || o.rect.top() >= visibleBottom - 1e-6))
            continue;
        QRectF mm = o.rect.translated(origin.x(), origin.y() + band.y);
        if (o.grow) mm.setHeight(std::max(o.rect.height(), o.rect.height() + extra));
        const QRectF r(mm.x() * k, mm.y() * k, mm.width() * k, mm.height() * k);
        if (growingText) {
            // Laid out as when measured; only the lines of the visible part are drawn.
            const auto doc = textDocument(o, band.section, i, band.row, page);
            const double scale = k / MeasureDotsPerMm;
            painter.save();
            painter.translate(r.topLeft());
            painter.scale(scale, scale);
            painter.setPen(o.color);
            if (!cut) {
                QAbstractTextDocumentLayout::PaintContext context;
                context.palette.setColor(QPalette::Text, o.color);
                doc->documentLayout()->draw(&painter, context);
            } else {
                // The whole look clipped to this part, with the text lines
                // whose baseline lies in it (see TextFilterEngine).
                const double top = (visibleTop - o.rect.top()) * MeasureDotsPerMm;
                const double bottom = (visibleBottom - o.rect.top()) * MeasureDotsPerMm;
                painter.setClipRect(QRectF(0, top, doc->size().width(), bottom - top), Qt::IntersectClip);
                TextFilterDevice part(painter, top, bottom);
                QPainter through(&part);
                through.setPen(o.color);
                QAbstractTextDocumentLayout::PaintContext context;
                context.palette.setColor(QPalette::Text, o.color);
                doc->documentLayout()->draw(&through, context);
                through.end();
            }
            painter.restore();
            continue;
        }
        switch (o.kind) {
        case ObjectKind::Text:
        case ObjectKind::Field: {
            const QString text = objectText(o, band.section, band.row, page);
            if (text.isEmpty()) break;
            painter.setFont(fonts[size_t(band.section)][i]);
            painter.setPen(o.color);
            if (text.contains(QLatin1Char('\n')) || o.align == Qt::AlignJustify) {
                painter.drawText(r, int(o.align | Qt::AlignTop | Qt::TextWordWrap), text);
                break;
            }
            // One line: placed by its baseline, which is far cheaper than a
            // laid-out text box on long reports.
            const QFontMetrics fm = painter.fontMetrics();
            double x = r.x();
            if (o.align & (Qt::AlignRight | Qt::AlignHCenter)) {
                const double w = fm.horizontalAdvance(text);
                x = (o.align & Qt::AlignRight) ? r.right() - w : r.x() + (r.width() - w) / 2;
            }
            painter.drawText(QPointF(x, r.y() + fm.ascent()), text);
            break;
        }
        case ObjectKind::Line: {
            painter.setPen(QPen(o.color, std::max(1.0, o.penWidth * k)));
            painter.drawLine(QPointF(r.left(), r.top()),
                             QPointF(r.left() + o.rect.width() * k, r.top() + o.rect.height() * k));
            break;
        }
        case ObjectKind::Box: {
            painter.setPen(o.penWidth > 0 ? QPen(o.color, std::max(1.0, o.penWidth * k)) : QPen(Qt::NoPen));
            painter.setBrush(o.fill.isValid() ? QBrush(o.fill) : QBrush(Qt::NoBrush));
            painter.drawRect(r);
            painter.setBrush(Qt::NoBrush);
            break;
        }
        case ObjectKind::Picture: {
            const QVariant v = evaluateAt(*o.expr, band.section, band.row, page);
            QImage image;
            if (v.typeId() == QMetaType::QByteArray) {
                image = QImage::fromData(v.toByteArray());
            } else if (!valueIsNull(v)) {
                QString path = valueText(v);
                if (QFileInfo(path).isRelative()) path = QFileInfo(def.file).dir().filePath(path);
                auto cached = imageCache.constFind(path);
                if (cached == imageCache.constEnd()) cached = imageCache.insert(path, QImage(path));
                image = *cached;
            }
            if (image.isNull()) break;
            const QSizeF fitted = QSizeF(image.size()).scaled(r.size(), Qt::KeepAspectRatio);
            painter.drawImage(QRectF(r.topLeft(), fitted), image);
            break;
        }
        case ObjectKind::RichText: // grows always: painted above
            break;
        case ObjectKind::Subreport: {
            DocumentState *sub = subdocument(band.section, band.row, int(i), page);
            if (sub->pages.empty()) break;
            for (const Band &b : sub->pages.front().bands) {
                if (cut &&
                    (o.rect.top() + b.y < visibleTop - 1e-6 || o.rect.top() + b.y >= visibleBottom - 1e-6))
                    continue;
                sub->paintBand(painter, b, mm.topLeft(), k, 0);
            }
            break;
        }
        }
    }
}

} // namespace platform::reporting

namespace platform {

using namespace reporting;

ReportDocument::ReportDocument(Report &report)
{
    std::function<std::shared_ptr<Inputs>(Report &)> snapshot = [&](Report &r) {
        auto in = std::make_shared<Inputs>();
        in->def = r.definition_;
        in->connection = r.connection_;
        in->fileName = QFileInfo(r.definition_->file).fileName();
        for (const ParameterField &p : r.parameters_)
            in->parameters.push_back(p.Value());
        for (const FormulaField &f : r.formulas_)
            in->formulas.push_back(parseExpression(f.Text()));
        for (const DatabaseTable &t : r.tables_)
            in->tableLocations.push_back(t.Location());
        in->hospitalName = r.hospitalName_;
        in->hospitalAddress = r.hospitalAddress_;
        for (auto &sub : r.subreports_)
            in->subreports.push_back(snapshot(*sub));
        return in;
    };
    d_ = std::make_unique<DocumentState>(snapshot(report), false);
}

ReportDocument::~ReportDocument() = default;

bool ReportDocument::paginate(int pages)
{
    if (fault_) throw ReportError(*fault_);
    const bool wasComplete = d_->complete;
    const int before = d_->finishedPages();
    bool done = false;
    try {
        done = d_->layoutPages(pages);
    } catch (const ReportError &e) {
        fault_ = std::make_unique<ReportError>(e);
        throw;
    }
    if (d_->finishedPages() != before) emit pagesAdded(d_->finishedPages());
    emit progress(rowsLaidOut(), rowCount());
    if (done && !wasComplete) emit completed();
    return done;
}

void ReportDocument::paginateAll()
{
    while (!paginate(50)) {
    }
}

bool ReportDocument::isComplete() const
{
    return d_->complete;
}

int ReportDocument::pageCount() const
{
    return d_->finishedPages();
}

int ReportDocument::rowCount() const
{
    return int(d_->rows.size());
}

int ReportDocument::rowsLaidOut() const
{
    return d_->complete ? rowCount() : std::max(0, d_->nextRow);
}

QPageLayout ReportDocument::pageLayout() const
{
    return QPageLayout(d_->def.paper, d_->def.orientation, QMarginsF());
}

void ReportDocument::paintPage(int index, QPainter &painter, double dotsPerMm)
{
    if (index < 0 || index >= pageCount())
        throw ReportError(QStringLiteral("page %1 is not laid out").arg(index + 1));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    d_->paintPage(index, painter, dotsPerMm);
    painter.restore();
}

QImage ReportDocument::pageImage(int index, double dpi)
{
    const double k = dpi / 25.4;
    QImage image(QSize(int(d_->pageWidth * k + 0.5), int(d_->pageHeight * k + 0.5)),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(int(dpi / 0.0254 + 0.5));
    image.setDotsPerMeterY(int(dpi / 0.0254 + 0.5));
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(index, painter, k);
    return image;
}

const std::vector<ReportDocument::GroupEntry> &ReportDocument::groupTree() const
{
    return d_->tree;
}

ReportDocument::Table ReportDocument::detailTable() const
{
    Table table;
    const Definition &def = d_->def;
    struct Column {
        int section;
        const ReportObject *object;
    };
    std::vector<Column> columns;
    for (int s : d_->details) {
        for (const ReportObject &o : def.sections[size_t(s)].objects) {
            if (o.kind == ObjectKind::Field || o.kind == ObjectKind::RichText) columns.push_back({s, &o});
        }
    }
    std::stable_sort(columns.begin(), columns.end(), [](const Column &a, const Column &b) {
        return a.section == b.section ? a.object->rect.x() < b.object->rect.x() : a.section < b.section;
    });
    for (const Column &c : columns) {
        const ReportObject &o = *c.object;
        QString heading = o.heading;
        if (heading.isEmpty()) {
            // The page-header text standing over the column names it.
            double best = 0;
            for (int s : d_->pageHeaders) {
                for (const ReportObject &h : def.sections[size_t(s)].objects) {
                    if (h.kind != ObjectKind::Text) continue;
                    const double overlap =
                        std::min(h.rect.right(), o.rect.right()) - std::max(h.rect.left(), o.rect.left());
                    if (overlap > best) {
                        best = overlap;
                        heading = h.text;
                    }
                }
            }
        }
        if (heading.isEmpty())
            heading = QString(o.exprText).remove(QLatin1Char('{')).remove(QLatin1Char('}'));
        table.headings << heading;
        QString format;
        if (o.format.kind == ValueFormat::Numeric) {
            format = o.format.thousands ? QStringLiteral("#,##0") : QStringLiteral("0");
            if (o.format.decimals > 0)
                format += QLatin1Char('.') + QString(o.format.decimals, QLatin1Char('0'));
        } else if (o.format.kind == ValueFormat::DateTime) {
            format = o.format.datePattern.contains(QLatin1Char('h'), Qt::CaseInsensitive)
                         ? QStringLiteral("mm/dd/yyyy hh:mm AM/PM")
                         : QStringLiteral("mm/dd/yyyy");
        }
        table.formats.push_back(format);
    }
    for (int r = 0; r < int(d_->rows.size()); ++r) {
        bool shown = false;
        for (int s : d_->details)
            shown = shown || !d_->suppressed(def.sections[size_t(s)].suppress, s, r, 0);
        if (!shown) continue;
        std::vector<QVariant> row;
        for (const Column &c : columns) {
            const ReportObject &o = *c.object;
            if (d_->suppressed(o.suppress, c.section, r, 0)) {
                row.emplace_back();
                continue;
            }
            QVariant v = d_->evaluateAt(*o.expr, c.section, r, 0);
            if (o.kind == ObjectKind::RichText) v = richTextToPlain(valueText(v));
            row.push_back(v);
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}

} // namespace platform
