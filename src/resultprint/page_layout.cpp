#include "resultprint/page_layout.h"

#include "resultprint/statements.h"

#include "common/session.h"
#include "platform/richtext/richtext_render.h"

#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <memory>

namespace resultprint {

namespace {

// Halves to even, as the layout's edges are rounded.
int round(double value)
{
    return int(std::nearbyint(value));
}

QRect edges(double left, double top, double right, double bottom)
{
    return QRect(QPoint(round(left), round(top)), QPoint(round(right) - 1, round(bottom) - 1));
}

} // namespace

std::array<int *, 31> LayoutFields(LayoutRow &r)
{
    return {&r.DLeftMargin,
            &r.DTopMargin,
            &r.DRightMargin,
            &r.DBottomMargin,
            &r.BodyLeftMargin,
            &r.BodyTopMargin,
            &r.BodyRightMargin,
            &r.BodyBottomMargin,
            &r.HTop,
            &r.HP1Top,
            &r.HP1Right,
            &r.HP2Top,
            &r.HP2Left,
            &r.HP2Right,
            &r.HPL1Top,
            &r.HPL1Bottom,
            &r.HPL1Left,
            &r.HPL1Right,
            &r.HPL2Top,
            &r.HPL2Left,
            &r.HPL2Right,
            &r.F1Top,
            &r.F1bottom,
            &r.F2Top,
            &r.F2Right,
            &r.F3Top,
            &r.F3Left,
            &r.F4Top,
            &r.F4Bottom,
            &r.F5Top,
            &r.F6Top};
}

const std::array<const char *, 31> &LayoutColumns()
{
    static const std::array<const char *, 31> names = {"DLeftMargin",
                                                       "DTopMargin",
                                                       "DRightMargin",
                                                       "DBottomMargin",
                                                       "BodyLeftMargin",
                                                       "BodyTopMargin",
                                                       "BodyRightMargin",
                                                       "BodyBottomMargin",
                                                       "HTop",
                                                       "HP1Top",
                                                       "HP1Right",
                                                       "HP2Top",
                                                       "HP2Left",
                                                       "HP2Right",
                                                       "HPL1Top",
                                                       "HPL1Bottom",
                                                       "HPL1Left",
                                                       "HPL1Right",
                                                       "HPL2Top",
                                                       "HPL2Left",
                                                       "HPL2Right",
                                                       "F1Top",
                                                       "F1bottom",
                                                       "F2Top",
                                                       "F2Right",
                                                       "F3Top",
                                                       "F3Left",
                                                       "F4Top",
                                                       "F4Bottom",
                                                       "F5Top",
                                                       "F6Top"};
    return names;
}

LayoutRow DefaultLayout()
{
    // For a Letter or an A4 page with margins of 1400: the header's rules
    // frame the patient and request blocks, the body runs under them, and
    // the closing blocks sit below the body of either paper, clear of the
    // page footer that printing puts 2450 to 2500 twips under the body's
    // bottom edge; the disclaimer may reach into the bottom margin.
    LayoutRow r;
    r.DTopMargin = 3000;    // the body under the header's lower rule
    r.DBottomMargin = 3700; // and above the closing blocks
    r.HTop = 900;
    r.HP1Top = 1100;
    r.HP1Right = 4940;
    r.HP2Top = 1100;
    r.HP2Left = 4700;
    r.HPL1Top = 900;
    r.HPL1Left = 100;
    r.HPL1Right = 7800;
    r.HPL2Top = 900;
    r.HPL2Left = 7600;
    r.F1Top = 10438;
    r.F2Top = 10920;
    r.F2Right = 4840;
    r.F3Top = 10920;
    r.F3Left = 4700;
    r.F5Top = 12150;
    r.F6Top = 12430;
    r.F4Top = 13150;
    r.F4Bottom = 900;
    return r;
}

LayoutRow ReadLayoutRow(const QString &mode, const QString &revenueId, const QString &requestNum)
{
    platform::Recordset rs = common::Open(sql::PrintAlignment(mode, revenueId, requestNum));
    if (rs.Eof()) return DefaultLayout();
    LayoutRow row;
    const auto names = LayoutColumns();
    const auto targets = LayoutFields(row);
    for (size_t i = 0; i < names.size(); ++i)
        *targets[i] = round(rs.Text(QLatin1String(names[i])).toDouble());
    row.found = true;
    return row;
}

PageRects PreviewRects(const LayoutRow &r, const PageGeometry &p)
{
    const double L = p.left - r.DLeftMargin;
    const double R = p.paperWidth - p.right + r.DRightMargin;
    const double TB = p.top + r.DTopMargin;
    const double BB = p.paperHeight - p.bottom - r.DBottomMargin;
    const double BOT = p.paperHeight - p.bottom;
    const double MT = p.top;
    PageRects out;
    out.box[Body] =
        edges(L - r.BodyLeftMargin, TB - r.BodyTopMargin, R - r.BodyRightMargin, BB - r.BodyBottomMargin);
    out.box[Header] = edges(L, MT - r.HTop, R, BOT);
    out.box[PatientInfo] = edges(L, MT + r.HP1Top, R - r.HP1Right, BOT);
    out.box[RequestInfo] = edges(L + r.HP2Left, MT + r.HP2Top, R - r.HP2Right, BOT);
    out.box[Logo1] = edges(L + r.HPL1Left, MT - r.HPL1Top, R - r.HPL1Right, BOT - r.HPL1Bottom);
    out.box[Logo2] = edges(L + r.HPL2Left, MT - r.HPL2Top, R - r.HPL2Right, BOT);
    out.box[EndOfReport] = edges(L, MT + r.F1Top, R, BOT - r.F1bottom);
    out.box[Signatories] = edges(L, MT + r.F2Top, R - r.F2Right, BOT);
    out.box[CoSignatories] = edges(L + r.F3Left, MT + r.F3Top, R, BOT);
    out.box[Disclaimer] = edges(L, MT + r.F4Top, R, BOT + r.F4Bottom);
    out.box[DraftNotice] = edges(L, MT + r.F5Top, R, BOT);
    out.box[PrintDate] = edges(L, MT + r.F6Top, R, BOT);
    out.frameRight = round(R);
    out.frameBottom = round(BB);
    return out;
}

PageRects PrintRects(const LayoutRow &r, const PageGeometry &p, bool absoluteLeft)
{
    const double topLine = round(p.top - p.offsetY);
    const double bottomLine = round(p.paperHeight - p.bottom - p.offsetY);
    const double frameLeft = round(absoluteLeft ? r.DLeftMargin : p.left - p.offsetX - r.DLeftMargin);
    const double frameTop = topLine + r.DTopMargin;
    const double frameRight = round(p.paperWidth - p.right - p.offsetX + r.DRightMargin);
    const double frameBottom = bottomLine - r.DBottomMargin;
    PageRects out;
    // Printing widens the body to the right by its offset, where the preview
    // narrows it: each path keeps its own placing.
    out.box[Body] = edges(frameLeft - r.BodyLeftMargin, frameTop - r.BodyTopMargin,
                          frameRight + r.BodyRightMargin, frameBottom - r.BodyBottomMargin);
    out.box[Header] = edges(frameLeft, topLine - r.HTop, frameRight, bottomLine);
    out.box[PatientInfo] = edges(frameLeft, topLine + r.HP1Top, frameRight - r.HP1Right, bottomLine);
    out.box[RequestInfo] =
        edges(frameLeft + r.HP2Left, topLine + r.HP2Top, frameRight - r.HP2Right, bottomLine);
    out.box[Logo1] = edges(frameLeft + r.HPL1Left, topLine - r.HPL1Top, frameRight - r.HPL1Right,
                           bottomLine - r.HPL1Bottom);
    out.box[Logo2] = edges(frameLeft + r.HPL2Left, topLine - r.HPL2Top, frameRight - r.HPL2Right, bottomLine);
    out.box[EndOfReport] = edges(frameLeft, topLine + r.F1Top, frameRight, bottomLine - r.F1bottom);
    out.box[Signatories] = edges(frameLeft, topLine + r.F2Top, frameRight - r.F2Right, bottomLine);
    out.box[CoSignatories] = edges(frameLeft + r.F3Left, topLine + r.F3Top, frameRight, bottomLine);
    out.box[Disclaimer] = edges(frameLeft, topLine + r.F4Top, frameRight, bottomLine + r.F4Bottom);
    out.box[DraftNotice] = edges(frameLeft, topLine + r.F5Top, frameRight, bottomLine);
    out.box[PrintDate] = edges(frameLeft, topLine + r.F6Top, frameRight, bottomLine);
    out.frameRight = round(frameRight);
    out.frameBottom = round(frameBottom);
    return out;
}

namespace {

struct Renderers {
    explicit Renderers(ResultDocument &doc)
    {
        for (int i = 0; i < kBoxCount; ++i)
            r[i] = std::make_unique<platform::RichTextPageRenderer>(doc.document(i));
    }
    std::array<std::unique_ptr<platform::RichTextPageRenderer>, kBoxCount> r;
};

} // namespace

int CountPages(ResultDocument &doc, const PageRects &rects)
{
    platform::RichTextPageRenderer body(doc.document(Body));
    const QRect rect = rects.box[Body];
    if (rect.width() <= 0 || rect.height() <= 0) return 1;
    const int length = body.textLength();
    int pages = 1;
    int from = 0;
    for (;;) {
        const int next = body.formatRange(from, -1, rect, nullptr);
        if (next >= length || next <= from) break;
        from = next;
        ++pages;
    }
    return pages;
}

namespace {
std::vector<Placement> &placements()
{
    static std::vector<Placement> list;
    return list;
}
} // namespace

const std::vector<Placement> &LastPlacements()
{
    return placements();
}

void RecordPlacement(const Placement &placement)
{
    placements().push_back(placement);
}

namespace {

// The blocks under the body whose height depends on what they hold (names,
// titles, sign-out lines) and on the font that prints it.
constexpr std::array<int, 6> kClosingBlocks = {EndOfReport, Signatories, CoSignatories,
                                               Disclaimer,  DraftNotice, PrintDate};

// The lowest edge (plus one) of a line of `ink` that shares ink with a line
// of `placed`, less the top of that line: how far `ink` must move down to
// clear `placed`. 0 when they share none.
int overlapDepth(const std::vector<QRect> &placed, const std::vector<QRect> &ink)
{
    int depth = 0;
    for (const QRect &a : placed)
        for (const QRect &b : ink)
            if (a.intersects(b)) depth = std::max(depth, a.bottom() + 1 - b.top());
    return depth;
}

// The layout row gives each closing block its top, drawn for the lines the
// block held in one font; another font (a workstation's, or the twin it
// substitutes) makes them taller or wraps them. Each block keeps its row's
// place unless a block above it in the same column reaches into its lines
// with the text it holds now: then it starts under that block's last line
// (and keeps room for all of its own), so no block prints over another.
// Blocks are settled from the top down, so a moved block moves the ones
// under it in turn.
PageRects settleClosingBlocks(const PageRects &laid, Renderers &renderers)
{
    PageRects rects = laid;
    std::array<int, kClosingBlocks.size()> order = kClosingBlocks;
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return rects.box[a].top() < rects.box[b].top(); });
    std::vector<QRect> placed;
    for (int box : order) {
        QRect &rect = rects.box[box];
        if (rect.width() <= 0 || rect.height() <= 0) continue;
        std::vector<QRect> ink = renderers.r[box]->placedLines(0, -1, rect);
        if (ink.empty()) continue;
        int needed = 0; // from the block's top to its last line's bottom
        for (const QRect &line : ink)
            needed = std::max(needed, line.bottom() + 1 - rect.top());
        for (int depth = overlapDepth(placed, ink); depth > 0; depth = overlapDepth(placed, ink)) {
            rect.setTop(rect.top() + depth);
            rect.setBottom(std::max(rect.bottom(), rect.top() + needed - 1));
            ink = renderers.r[box]->placedLines(0, -1, rect);
        }
        placed.insert(placed.end(), ink.begin(), ink.end());
    }
    return rects;
}

} // namespace

PagesDrawn DrawPages(ResultDocument &doc, const PageRects &laid,
                     const std::function<QPainter *(int page)> &surface,
                     const std::function<void(QPainter *, int page, bool last)> &afterPage, int pageLimit)
{
    placements().clear();
    Renderers renderers(doc);
    const PageRects rects = settleClosingBlocks(laid, renderers);
    int page = 1;
    auto record = [&](int box, int from, const QRect &rect) {
        for (const QRect &ink : renderers.r[box]->placedLines(from, -1, rect))
            RecordPlacement({page, box, ink});
    };
    auto draw = [&](int box, QPainter *painter) {
        const QRect &rect = rects.box[box];
        if (rect.width() <= 0 || rect.height() <= 0) return;
        renderers.r[box]->formatRange(0, -1, rect, painter);
        record(box, 0, rect);
    };
    const QRect bodyRect = rects.box[Body];
    const bool bodyPlaceable = bodyRect.width() > 0 && bodyRect.height() > 0;
    const int length = renderers.r[Body]->textLength();
    // A result text of blanks only needs no room.
    const bool bodyHasText = !doc.plainText(Body).trimmed().isEmpty();
    PagesDrawn drawn;
    drawn.bodyPlaced = !bodyHasText;
    bool clipped = false;
    int from = 0;
    for (;; ++page) {
        QPainter *painter = surface(page);
        draw(Header, painter);
        int next = length;
        if (bodyPlaceable) {
            next = renderers.r[Body]->formatRange(from, -1, bodyRect, painter);
            for (const QRect &ink : renderers.r[Body]->placedLines(from, -1, bodyRect)) {
                RecordPlacement({page, Body, ink});
                // A line taller than the room left for the body prints cut.
                if (ink.bottom() > bodyRect.bottom() + 15) clipped = true;
            }
        } else if (bodyHasText) {
            next = from; // no room at all: nothing of it placed
        }
        // A page that placed nothing of the body would repeat for ever: the
        // job ends with it, the text not placed.
        const bool done = next >= length;
        const bool stuck = !done && next <= from;
        const bool last = done || stuck;
        if (done) drawn.bodyPlaced = true;
        if (stuck && bodyHasText) drawn.bodyPlaced = false;
        if (last)
            for (int box : {EndOfReport, Signatories, CoSignatories})
                draw(box, painter);
        for (int box : {Disclaimer, DraftNotice, PrintDate, PatientInfo, RequestInfo, Logo1, Logo2})
            draw(box, painter);
        if (afterPage) afterPage(painter, page, last);
        if (last || page == pageLimit) break;
        from = next;
    }
    drawn.pages = page;
    if (clipped && bodyHasText) drawn.bodyPlaced = false;
    return drawn;
}

} // namespace resultprint
