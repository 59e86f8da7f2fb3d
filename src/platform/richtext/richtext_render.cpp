#include "platform/richtext/richtext_render.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QUrl>

#include <algorithm>

namespace platform {
namespace {

constexpr qreal kTwipsPerPixel = 15.0;

// The device every page layout is made on: 96 dpi whatever the screen.
QPaintDevice *referenceDevice()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        image.setDotsPerMeterX(3780); // 96 dpi
        image.setDotsPerMeterY(3780);
        return image;
    }();
    return &device;
}

struct Break {
    int pos;
    qreal y;
    bool pageStart = false; // a paragraph that must begin a page
};

} // namespace

struct RichTextPageRenderer::Layout {
    std::unique_ptr<QTextDocument> doc;
    std::vector<Break> breaks; // ascending positions, y never decreasing
    int end = 0;

    void addLines(const QTextBlock &block)
    {
        const QTextLayout *layout = block.layout();
        const qreal top = doc->documentLayout()->blockBoundingRect(block).top();
        const bool pageStart = block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            add(block.position() + line.textStart(), top + line.y(), pageStart && i == 0);
        }
        if (layout->lineCount() == 0) add(block.position(), top, pageStart);
    }

    void addBlocks(int from, int to)
    {
        for (QTextBlock b = doc->findBlock(from); b.isValid() && b.position() <= to; b = b.next())
            addLines(b);
    }

    void addTable(QTextTable *table)
    {
        QAbstractTextDocumentLayout *layout = doc->documentLayout();
        qreal previousBottom = layout->frameBoundingRect(table).top();
        for (int r = 0; r < table->rows(); ++r) {
            int pos = -1;
            qreal top = 1e300, bottom = previousBottom;
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                if (cell.row() != r || cell.column() != c) continue;
                if (pos < 0) pos = cell.firstPosition();
                top = std::min(top, layout->blockBoundingRect(cell.firstCursorPosition().block()).top());
                bottom =
                    std::max(bottom, layout->blockBoundingRect(cell.lastCursorPosition().block()).bottom());
            }
            if (pos < 0) continue; // every cell of the row is spanned from above
            add(pos, r == 0 ? layout->frameBoundingRect(table).top() : (previousBottom + top) / 2);
            previousBottom = bottom;
        }
    }

    void add(int pos, qreal y, bool pageStart = false)
    {
        if (!breaks.empty()) {
            if (pos <= breaks.back().pos) return;
            y = std::max(y, breaks.back().y);
        }
        breaks.push_back({pos, y, pageStart});
    }

    void build()
    {
        QTextFrame *root = doc->rootFrame();
        for (auto it = root->begin(); !it.atEnd(); ++it) {
            if (QTextFrame *frame = it.currentFrame()) {
                if (auto *table = qobject_cast<QTextTable *>(frame))
                    addTable(table);
                else
                    addBlocks(frame->firstPosition(), frame->lastPosition());
            } else if (it.currentBlock().isValid()) {
                addLines(it.currentBlock());
            }
        }
        end = doc->characterCount() - 1;
        const qreal height = doc->documentLayout()->documentSize().height();
        if (!breaks.empty() && breaks.back().pos >= end) breaks.pop_back();
        add(end, height);
    }

    // Index of the break at pos, or -1.
    int indexOf(int pos) const
    {
        auto it = std::lower_bound(breaks.begin(), breaks.end(), pos,
                                   [](const Break &b, int p) { return b.pos < p; });
        return it != breaks.end() && it->pos == pos ? int(it - breaks.begin()) : -1;
    }
};

RichTextPageRenderer::RichTextPageRenderer(const QTextDocument &source) : source_(source) {}

RichTextPageRenderer::~RichTextPageRenderer() = default;

void RichTextPageRenderer::invalidate()
{
    layouts_.clear();
}

int RichTextPageRenderer::textLength() const
{
    return std::max(0, source_.characterCount() - 1);
}

RichTextPageRenderer::Layout &RichTextPageRenderer::layoutFor(int widthTwips)
{
    auto &slot = layouts_[widthTwips];
    if (!slot) {
        slot = std::make_unique<Layout>();
        slot->doc.reset(source_.clone());
        slot->doc->documentLayout()->setPaintDevice(referenceDevice());
        slot->doc->setDocumentMargin(0);
        slot->doc->setTextWidth(widthTwips / kTwipsPerPixel);
        slot->build();
    }
    return *slot;
}

int RichTextPageRenderer::formatRange(int from, int to, const QRect &rectTwips, QPainter *painter)
{
    const int width = std::max(1, rectTwips.width());
    Layout &layout = layoutFor(width);
    const int end = layout.end;
    if (to < 0 || to > end) to = end;
    from = std::clamp(from, 0, end);
    if (from >= to) return to == end ? end : to;
    const int s = from <= layout.breaks.front().pos ? 0 : layout.indexOf(from);
    const int e = layout.indexOf(to);
    if (s < 0 || e < 0) return formatSubRange(from, to, rectTwips, painter);

    const qreal top = layout.breaks[size_t(s)].y;
    const qreal limit = top + std::max(0, rectTwips.height()) / kTwipsPerPixel + 1e-6;
    int k = s + 1;
    while (k < e && !layout.breaks[size_t(k)].pageStart && layout.breaks[size_t(k + 1)].y <= limit)
        ++k;
    // k is now the last break that fits (or the paragraph that must start the
    // next page), or the one after s when even the first line is taller than
    // the rectangle (drawn clipped).

    if (painter) {
        const qreal bottom = layout.breaks[size_t(k)].y;
        QPaintDevice *device = painter->device();
        const qreal sx = (device ? device->logicalDpiX() : 96) / 1440.0;
        const qreal sy = (device ? device->logicalDpiY() : 96) / 1440.0;
        painter->save();
        painter->translate(rectTwips.left() * sx, rectTwips.top() * sy);
        painter->scale(sx * kTwipsPerPixel, sy * kTwipsPerPixel);
        painter->translate(0, -top);
        const QRectF clip(0, top, width / kTwipsPerPixel, bottom - top);
        painter->setClipRect(clip, Qt::IntersectClip);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = clip;
        context.palette.setColor(QPalette::Text, Qt::black);
        layout.doc->documentLayout()->draw(painter, context);
        painter->restore();
    }
    return layout.breaks[size_t(k)].pos;
}

// A range that starts or ends inside a line: lay out a copy holding only it.
int RichTextPageRenderer::formatSubRange(int from, int to, const QRect &rectTwips, QPainter *painter)
{
    QTextDocument part;
    {
        std::unique_ptr<QTextDocument> copy(source_.clone());
        QTextCursor c(copy.get());
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        QTextCursor(&part).insertFragment(c.selection());
        part.setDefaultFont(copy->defaultFont());
        part.setDefaultTextOption(copy->defaultTextOption());
        for (QTextBlock b = part.begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFormat f = it.fragment().charFormat();
                if (!f.isImageFormat()) continue;
                const QUrl name(f.toImageFormat().name());
                part.addResource(QTextDocument::ImageResource, name,
                                 copy->resource(QTextDocument::ImageResource, name));
            }
    }
    RichTextPageRenderer renderer(part);
    const int fitted = renderer.formatRange(0, -1, rectTwips, painter);
    return std::min(to, from + fitted);
}

int formatRange(const QTextDocument &doc, int from, int to, const QRect &rectTwips, QPainter *painter)
{
    return RichTextPageRenderer(doc).formatRange(from, to, rectTwips, painter);
}

} // namespace platform
