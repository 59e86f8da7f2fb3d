#include "platform/richtext/richtext_render.h"

#include "platform/richtext/rtf_codec.h"
#include "platform/richtext/text_part.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace platform {
namespace {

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

// Longest stretch of background layout between two turns of the event loop.
constexpr int kSliceMs = 4;
// The source is copied into a page layout this many characters at a time
// (about a page of dense text), so the first page waits only for its own.
constexpr int kChunkChars = 2000;

// Keeps Qt's own background layout off a page layout: it would finish the
// document in a few large steps of the event loop, each holding up typing.
// The renderer lays the rest out in small slices itself.
class NoLayoutTimers : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *, QEvent *event) override { return event->type() == QEvent::Timer; }
};

// Gives `to` the pictures of `from` that the blocks from `first` up to
// position `end` show.
void copyPictures(const QTextDocument &from, QTextDocument &to, QTextBlock first, int end)
{
    for (QTextBlock b = first; b.isValid() && b.position() < end; b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFormat f = it.fragment().charFormat();
            if (!f.isImageFormat()) continue;
            const QUrl name(f.toImageFormat().name());
            if (!to.resource(QTextDocument::ImageResource, name).isValid())
                to.addResource(QTextDocument::ImageResource, name,
                               from.resource(QTextDocument::ImageResource, name));
        }
}

// Where the root frame's item at this iterator starts and where the next
// one starts.
std::pair<int, int> itemRange(const QTextFrame::iterator &it)
{
    if (QTextFrame *frame = it.currentFrame()) return {frame->firstPosition() - 1, frame->lastPosition() + 1};
    const QTextBlock block = it.currentBlock();
    return {block.position(), block.position() + block.length()};
}

} // namespace

// One width's layout, measured into breaks item by item of the root frame as
// far as the pages asked for need. The source is copied into the layout's
// own document a few pages at a time, between two paragraphs of the root
// frame (never inside a table or a list), and Qt lays a document out lazily
// up to the block asked about; what was copied and measured never changes,
// so breaks once made never change either.
struct RichTextPageRenderer::Layout {
    const QTextDocument *source = nullptr;
    std::unique_ptr<QTextDocument> doc;
    std::vector<Break> breaks; // ascending positions, y never decreasing
    int end = 0;               // the source's end
    int copied = 0;            // source positions [0, copied) are in doc
    bool complete = false;
    QTextFrame::iterator next; // the source's next item to measure
    QTextFrame::iterator copy; // the source's next item to copy
    qreal lastBottom = 0;      // bottom of the last line measured

    Layout(const QTextDocument &from, int widthTwips)
        : source(&from), doc(std::make_unique<QTextDocument>()), end(from.characterCount() - 1),
          next(from.rootFrame()->begin()), copy(next)
    {
        QAbstractTextDocumentLayout *layout = doc->documentLayout();
        layout->installEventFilter(new NoLayoutTimers(doc.get()));
        layout->setPaintDevice(referenceDevice());
        // What a copy of the whole document would take along besides its text.
        doc->rootFrame()->setFrameFormat(from.rootFrame()->frameFormat());
        doc->setDefaultFont(from.defaultFont());
        doc->setDefaultTextOption(from.defaultTextOption());
        doc->setIndentWidth(from.indentWidth());
        doc->setDocumentMargin(0);
        doc->setTextWidth(widthTwips / rtf::kTwipsPerPixel);
    }

    // Copies the next few pages' worth of the source, up to a paragraph of
    // the root frame that follows another one outside any list.
    void copyMore()
    {
        int to = copied;
        QTextBlock previous;
        while (!copy.atEnd()) {
            const QTextBlock block = copy.currentFrame() ? QTextBlock() : copy.currentBlock();
            if (to - copied >= kChunkChars && block.isValid() && previous.isValid() &&
                !(block.textList() && block.textList() == previous.textList()))
                break;
            to = itemRange(copy).second;
            previous = block;
            ++copy;
        }
        to = std::min(to, end);
        if (copy.atEnd()) to = end;
        QTextCursor from(const_cast<QTextDocument *>(source));
        from.setPosition(copied);
        from.setPosition(to, QTextCursor::KeepAnchor);
        QTextCursor into(doc.get());
        into.movePosition(QTextCursor::End);
        into.insertFragment(QTextDocumentFragment(from));
        copyPictures(*source, *doc, doc->findBlock(copied), to);
        copied = to;
    }

    void addLines(const QTextBlock &block)
    {
        QAbstractTextDocumentLayout *documentLayout = doc->documentLayout();
        const qreal top = documentLayout->blockBoundingRect(block).top();
        const QTextLayout *layout = block.layout();
        const bool pageStart = block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            add(block.position() + line.textStart(), top + line.y(), pageStart && i == 0);
            lastBottom = std::max(lastBottom, top + line.y() + line.height());
        }
        if (layout->lineCount() == 0) add(block.position(), top, pageStart);
    }

    void addBlocks(int from, int to)
    {
        for (QTextBlock b = doc->findBlock(from); b.isValid() && b.position() <= to; b = b.next())
            addLines(b);
    }

    // A row starts halfway between the lowest line of the row above and the
    // highest of its own; the first row where the text above it ends, so its
    // top border goes with it.
    void addTable(QTextTable *table)
    {
        QAbstractTextDocumentLayout *layout = doc->documentLayout();
        qreal previousBottom = lastBottom;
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
            add(pos, r == 0 ? previousBottom : (previousBottom + top) / 2);
            previousBottom = bottom;
        }
        lastBottom = std::max(lastBottom, previousBottom);
    }

    void add(int pos, qreal y, bool pageStart = false)
    {
        if (!breaks.empty()) {
            if (pos <= breaks.back().pos) return;
            y = std::max(y, breaks.back().y);
        }
        breaks.push_back({pos, y, pageStart});
    }

    // Measures the root frame's next item (copying and laying it out); after
    // the last one, the document's end closes the breaks.
    void step()
    {
        if (complete) return;
        if (!next.atEnd()) {
            const auto [from, to] = itemRange(next);
            while (copied < std::min(to, end))
                copyMore();
            if (QTextFrame *frame = next.currentFrame()) {
                // The same frame in the copy: the root frame's child there.
                QTextFrame *copy = doc->frameAt(frame->firstPosition());
                while (copy && copy->parentFrame() && copy->parentFrame() != doc->rootFrame())
                    copy = copy->parentFrame();
                if (auto *table = qobject_cast<QTextTable *>(copy))
                    addTable(table);
                else
                    addBlocks(from + 1, to - 1);
            } else {
                addLines(doc->findBlock(from));
            }
            ++next;
        }
        if (!next.atEnd()) return;
        QAbstractTextDocumentLayout *documentLayout = doc->documentLayout();
        qreal bottom = documentLayout->documentSize().height();
        if (!breaks.empty() && breaks.back().pos >= end) {
            // The paragraph that closes the document holds nothing to print
            // (RTF's last \par opens it): the text ends where that paragraph
            // starts, so it takes no room from the last line of a box. Its
            // top, not its line's: a line taller than the paragraph's exact
            // spacing starts above it, inside the line before.
            const qreal closingTop = documentLayout->blockBoundingRect(doc->findBlock(end)).top();
            bottom = std::min(bottom, std::max(breaks.back().y, closingTop));
            breaks.pop_back();
        }
        add(end, bottom);
        complete = true;
    }

    // Measures until a break lies at or after pos.
    void reach(int pos)
    {
        while (!complete && (breaks.empty() || breaks.back().pos < pos))
            step();
    }

    // Measures until there is a break of index i; false when there is none.
    bool has(size_t i)
    {
        while (!complete && breaks.size() <= i)
            step();
        return breaks.size() > i;
    }

    // Index of the break at pos, or -1 (pos must have been reached).
    int indexOf(int pos) const
    {
        auto it = std::lower_bound(breaks.begin(), breaks.end(), pos,
                                   [](const Break &b, int p) { return b.pos < p; });
        return it != breaks.end() && it->pos == pos ? int(it - breaks.begin()) : -1;
    }
};

RichTextPageRenderer::RichTextPageRenderer(const QTextDocument &source)
    : source_(source), watch_(std::make_unique<QObject>())
{
    // The layouts copy the source as they go: an edit makes them start again.
    QObject::connect(&source, &QTextDocument::contentsChanged, watch_.get(), [this] { invalidate(); });
}

RichTextPageRenderer::~RichTextPageRenderer() = default;

void RichTextPageRenderer::invalidate()
{
    layouts_.clear();
    if (background_) background_->stop();
}

int RichTextPageRenderer::textLength() const
{
    return std::max(0, source_.characterCount() - 1);
}

bool RichTextPageRenderer::isLaidOut() const
{
    return std::all_of(layouts_.begin(), layouts_.end(), [](const auto &l) { return l.second->complete; });
}

RichTextPageRenderer::Layout &RichTextPageRenderer::layoutFor(int widthTwips)
{
    auto &slot = layouts_[widthTwips];
    if (!slot) slot = std::make_unique<Layout>(source_, widthTwips);
    return *slot;
}

void RichTextPageRenderer::continueInBackground()
{
    if (isLaidOut()) return;
    if (!background_) {
        background_ = std::make_unique<QTimer>();
        background_->setInterval(0);
        QObject::connect(background_.get(), &QTimer::timeout, [this] { layOutSlice(); });
    }
    if (!background_->isActive()) background_->start();
}

void RichTextPageRenderer::layOutSlice()
{
    QElapsedTimer clock;
    clock.start();
    for (auto &entry : layouts_) {
        Layout &layout = *entry.second;
        while (!layout.complete && clock.elapsed() < kSliceMs)
            layout.step();
    }
    if (isLaidOut()) background_->stop();
}

int RichTextPageRenderer::formatRange(int from, int to, const QRect &rectTwips, QPainter *painter)
{
    const int width = std::max(1, rectTwips.width());
    Layout &layout = layoutFor(width);
    const int end = layout.end;
    if (to < 0 || to > end) to = end;
    from = std::clamp(from, 0, end);
    if (from >= to) return to == end ? end : to;
    layout.reach(from);
    const int s = from <= layout.breaks.front().pos ? 0 : layout.indexOf(from);
    if (s < 0) return formatSubRange(from, to, rectTwips, painter);

    const std::vector<Break> &breaks = layout.breaks;
    const qreal top = breaks[size_t(s)].y;
    const qreal limit = top + std::max(0, rectTwips.height()) / rtf::kTwipsPerPixel + 1e-6;
    size_t k = size_t(s) + 1; // there is one: `to` or the document's end lies beyond s
    layout.has(k);
    while (breaks[k].pos < to && !breaks[k].pageStart && layout.has(k + 1) && breaks[k + 1].y <= limit)
        ++k;
    // k is now the last break that fits (or the paragraph that must start the
    // next page), or the one after s when even the first line is taller than
    // the rectangle (drawn clipped).
    if (breaks[k].pos > to) return formatSubRange(from, to, rectTwips, painter); // `to` splits a line

    if (painter) {
        const qreal bottom = breaks[k].y;
        QPaintDevice *device = painter->device();
        const qreal sx = (device ? device->logicalDpiX() : 96) / 1440.0;
        const qreal sy = (device ? device->logicalDpiY() : 96) / 1440.0;
        painter->save();
        painter->translate(rectTwips.left() * sx, rectTwips.top() * sy);
        painter->scale(sx * rtf::kTwipsPerPixel, sy * rtf::kTwipsPerPixel);
        painter->translate(0, -top);
        painter->setClipRect(QRectF(0, top, width / rtf::kTwipsPerPixel, bottom - top), Qt::IntersectClip);
        drawTextPart(*layout.doc, *painter, top, bottom, Qt::black);
        painter->restore();
    }
    const int fitted = breaks[k].pos;
    continueInBackground();
    return fitted;
}

std::vector<QRect> RichTextPageRenderer::placedLines(int from, int to, const QRect &rectTwips)
{
    std::vector<QRect> out;
    const int width = std::max(1, rectTwips.width());
    Layout &layout = layoutFor(width);
    const int end = layout.end;
    if (to < 0 || to > end) to = end;
    from = std::clamp(from, 0, end);
    if (from >= to) return out;
    layout.reach(from);
    const int s = from <= layout.breaks.front().pos ? 0 : layout.indexOf(from);
    const std::vector<Break> &breaks = layout.breaks;
    qreal top = 0, bottom = 0;
    if (s < 0) {
        // A range inside a line: the whole rectangle stands for it.
        out.push_back(rectTwips);
        return out;
    }
    top = breaks[size_t(s)].y;
    const qreal limit = top + std::max(0, rectTwips.height()) / rtf::kTwipsPerPixel + 1e-6;
    size_t k = size_t(s) + 1;
    layout.has(k);
    while (breaks[k].pos < to && !breaks[k].pageStart && layout.has(k + 1) && breaks[k + 1].y <= limit)
        ++k;
    bottom = std::min(breaks[k].y, limit);
    QAbstractTextDocumentLayout *documentLayout = layout.doc->documentLayout();
    for (QTextBlock b = layout.doc->begin(); b.isValid(); b = b.next()) {
        const QRectF blockRect = documentLayout->blockBoundingRect(b);
        if (blockRect.bottom() < top || blockRect.top() >= bottom) continue;
        const QTextLayout *textLayout = b.layout();
        const Qt::Alignment align = QStyle::visualAlignment(b.textDirection(), b.blockFormat().alignment());
        const QString text = b.text();
        for (int i = 0; i < textLayout->lineCount(); ++i) {
            const QTextLine line = textLayout->lineAt(i);
            const qreal y = blockRect.top() + line.y();
            if (y < top - 1e-6 || y >= bottom - 1e-6) continue;
            const QString shown = text.mid(line.textStart(), line.textLength());
            if (shown.trimmed().isEmpty() && !shown.contains(QChar::ObjectReplacementCharacter)) continue;
            qreal inkWidth = line.naturalTextWidth();
            qreal x = blockRect.left() + line.x();
            if (align & Qt::AlignJustify) {
                if (i + 1 < textLayout->lineCount()) inkWidth = line.width();
            } else if (align & Qt::AlignHCenter) {
                x += (line.width() - inkWidth) / 2;
            } else if (align & Qt::AlignRight) {
                x += line.width() - inkWidth;
            }
            const QRectF ink(rectTwips.left() + x * rtf::kTwipsPerPixel,
                             rectTwips.top() + (y - top) * rtf::kTwipsPerPixel,
                             inkWidth * rtf::kTwipsPerPixel, line.height() * rtf::kTwipsPerPixel);
            out.push_back(ink.toAlignedRect());
        }
    }
    return out;
}

int RichTextPageRenderer::pageCount(const QRect &rectTwips)
{
    int pages = 1;
    for (int at = 0, end = textLength();;) {
        const int next = formatRange(at, -1, rectTwips, nullptr);
        if (next >= end || next <= at) return pages;
        at = next;
        ++pages;
    }
}

// A range that starts or ends inside a line: lay out a copy holding only it.
int RichTextPageRenderer::formatSubRange(int from, int to, const QRect &rectTwips, QPainter *painter)
{
    QTextDocument part;
    {
        QTextCursor c(const_cast<QTextDocument *>(&source_));
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        QTextCursor(&part).insertFragment(c.selection());
        part.setDefaultFont(source_.defaultFont());
        part.setDefaultTextOption(source_.defaultTextOption());
        copyPictures(source_, part, part.begin(), part.characterCount());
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
