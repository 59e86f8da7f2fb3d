// Laying a report's rows out into pages.
#include "platform/report/report.h"
#include "platform/report/report_layout.h"

#include <QAbstractTextDocumentLayout>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <numeric>

namespace platform::reporting {

namespace {

// A long rich text (a result of many pages) is read as far as it is
// measured, a page or so first and then in larger parts: its first page
// waits for no more than its own text.
constexpr int FirstReadStep = 24, NextReadStep = 4, MaxReadStep = 256;

} // namespace

QPaintDevice &measureDevice()
{
    static QImage image = [] {
        QImage i(4, 4, QImage::Format_ARGB32_Premultiplied);
        i.setDotsPerMeterX(23622);
        i.setDotsPerMeterY(23622);
        return i;
    }();
    return image;
}

DocumentState::DocumentState(std::shared_ptr<Inputs> inputs, bool flowLayout)
    : in(std::move(inputs)), def(*in->def), flow(flowLayout)
{
    // A report's PrintDate and PrintTime: the workstation's clock.
    printTime = QDateTime::currentDateTime();
    const int groups = int(def.groups.size());
    groupHeaders.resize(size_t(groups));
    groupFooters.resize(size_t(groups));
    for (size_t i = 0; i < def.sections.size(); ++i) {
        const Section &s = def.sections[i];
        const int si = int(i);
        switch (s.kind) {
        case SectionKind::ReportHeader:
            reportHeaders.push_back(si);
            break;
        case SectionKind::PageHeader:
            pageHeaders.push_back(si);
            break;
        case SectionKind::GroupHeader:
            groupHeaders[size_t(s.group)].push_back(si);
            break;
        case SectionKind::Details:
            details.push_back(si);
            break;
        case SectionKind::GroupFooter:
            groupFooters[size_t(s.group)].push_back(si);
            break;
        case SectionKind::PageFooter:
            pageFooters.push_back(si);
            break;
        case SectionKind::ReportFooter:
            reportFooters.push_back(si);
            break;
        }
        std::vector<QFont> objectFonts;
        for (const ReportObject &o : s.objects) {
            QFont f(o.font.family.isEmpty() ? def.font.family : o.font.family);
            f.setPointSizeF(o.font.size > 0 ? o.font.size : def.font.size);
            f.setBold((o.font.bold >= 0 ? o.font.bold : def.font.bold) > 0);
            f.setItalic((o.font.italic >= 0 ? o.font.italic : def.font.italic) > 0);
            f.setUnderline((o.font.underline >= 0 ? o.font.underline : def.font.underline) > 0);
            objectFonts.push_back(f);
        }
        fonts.push_back(std::move(objectFonts));
    }
    const QPageLayout layout(def.paper, def.orientation, QMarginsF());
    const QSizeF size = layout.fullRect(QPageLayout::Millimeter).size();
    pageWidth = size.width();
    pageHeight = size.height();
    for (int s : pageFooters)
        footerHeight += def.sections[size_t(s)].height;
    loadData();
}

// The bands of the next step: the report's start, one row with the group
// headers it opens and the footers it closes, or the report's end.
void DocumentState::step()
{
    // Whether a row closes its groups (or the report) shows only with the
    // row after it; rows out of the report's order are put in order first.
    if (partial && (unordered || nextRow >= int(rows.size()) - 1)) readRest();
    const int n = int(rows.size());
    auto queue = [&](const std::vector<int> &sections, int row) {
        for (int s : sections)
            pending.emplace_back(s, row);
    };
    if (!started) {
        started = true;
        queue(reportHeaders, n > 0 ? 0 : -1);
        if (n == 0) {
            queue(reportFooters, -1);
            nextRow = -1;
        }
        return;
    }
    if (nextRow < 0 || nextRow >= n) return;
    const int r = nextRow++;
    const int levels = int(def.groups.size());
    for (int g = 0; g < levels; ++g) {
        if (groupBegin[size_t(g)][size_t(r)] == r) queue(groupHeaders[size_t(g)], r);
    }
    runTotalsAt(r);
    queue(details, r);
    for (int g = levels - 1; g >= 0; --g) {
        if (groupEnd[size_t(g)][size_t(r)] == r + 1) queue(groupFooters[size_t(g)], r);
    }
    // Counted now: a running total above may have read the rest of the rows.
    if (r == int(rows.size()) - 1) queue(reportFooters, r);
}

void DocumentState::runTotalsAt(int r)
{
    // A running total past what its type holds is told as the report's
    // error (naming its file), as a formula's is.
    try {
        for (size_t k = 0; k < def.runnings.size(); ++k) {
            const RunningDef &rd = def.runnings[k];
            // The running value of the previous row carries on unless its group restarts here.
            Accumulator acc{rd.kind, {}, 0};
            const bool restart =
                r == 0 || (rd.resetGroup >= 0 && groupBegin[size_t(rd.resetGroup)][size_t(r)] == r);
            QVariant value = evaluateAt(*rd.expr, -1, r, int(pages.size()));
            if (restart) {
                acc.add(value);
                runningValues[k][size_t(r)] = acc.result();
            } else {
                const QVariant previous = runningValues[k][size_t(r - 1)];
                switch (rd.kind) {
                case AggregateKind::Sum:
                    runningValues[k][size_t(r)] =
                        valueIsNull(value) ? previous : arithmetic(QLatin1Char('+'), previous, value);
                    break;
                case AggregateKind::Count:
                    runningValues[k][size_t(r)] = previous.toLongLong() + (valueIsNull(value) ? 0 : 1);
                    break;
                case AggregateKind::Minimum:
                case AggregateKind::Maximum: {
                    acc.total = previous;
                    acc.add(value);
                    runningValues[k][size_t(r)] = acc.total;
                    break;
                }
                case AggregateKind::Average: {
                    // Averages are recomputed from the group's rows so far.
                    const int begin = rd.resetGroup >= 0 ? groupBegin[size_t(rd.resetGroup)][size_t(r)] : 0;
                    for (int i = begin; i <= r; ++i)
                        acc.add(evaluateAt(*rd.expr, -1, i, 0));
                    runningValues[k][size_t(r)] = acc.result();
                    break;
                }
                }
            }
        }
    } catch (const ExprError &e) {
        throw ReportError(e.message(), QFileInfo(def.file).fileName());
    }
}

void DocumentState::runTotalsOfEveryRow()
{
    for (int r = 0; r < int(rows.size()); ++r)
        runTotalsAt(r);
}

void DocumentState::restartLayout()
{
    pages.clear();
    complete = false;
    started = false;
    nextRow = 0;
    pending.clear();
    pageOpen = false;
    breakPending = false;
    pageHeadersPending = false;
    y = 0;
    tree.clear();
    running.reset();
    aggregateCache.clear();
    subdocs.clear();
    grownTexts.clear();
    for (auto &values : runningValues)
        std::fill(values.begin(), values.end(), QVariant());
}

double DocumentState::bandHeight(int section, int row, int page, double limit)
{
    const Section &s = def.sections[size_t(section)];
    if (suppressed(s.suppress, section, row, page)) return -1;
    return placeObjects(section, row, page, limit).height;
}

DocumentState::Placement DocumentState::placeObjects(int section, int row, int page, double limit)
{
    const Section &s = def.sections[size_t(section)];
    Placement placed;
    placed.shift.assign(s.objects.size(), 0);
    placed.height = s.height;
    if (std::none_of(s.objects.begin(), s.objects.end(), [](const ReportObject &o) { return o.grow; }))
        return placed;
    // Top first, so that each grown object has been moved by those above it
    // before its own growth moves what lies under it.
    std::vector<size_t> order(s.objects.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return s.objects[a].rect.top() < s.objects[b].rect.top(); });
    constexpr double Tolerance = 1e-6;
    std::vector<std::pair<double, double>> pushes; // a grown object's bottom in the file, how far it moved
    for (const size_t i : order) {
        const ReportObject &o = s.objects[i];
        const bool moves = o.kind == ObjectKind::Field || o.kind == ObjectKind::RichText ||
                           o.kind == ObjectKind::Subreport || !o.grow;
        double shift = 0;
        if (moves) {
            for (const auto &[bottom, push] : pushes)
                if (o.rect.top() >= bottom - Tolerance) shift = std::max(shift, push);
        }
        placed.shift[i] = shift;
        // A line or box that stretches spans the band as it grows: it moves
        // nothing.
        if (!o.grow || !moves || suppressed(o.suppress, section, row, page)) continue;
        const double top = o.rect.top() + shift;
        double content = o.rect.height();
        if (o.kind == ObjectKind::Subreport) {
            content = subdocument(section, row, int(i), page)->flowHeight();
        } else {
            // Beyond this the object reaches past the limit whatever the rest holds.
            const double room = std::min(limit, 1e9) - top;
            content =
                grownText(o, section, i, row, page).heightUpTo(room * MeasureDotsPerMm) / MeasureDotsPerMm;
        }
        const double grown = std::max(content, o.rect.height());
        if (grown > o.rect.height() + Tolerance)
            pushes.emplace_back(o.rect.bottom(), shift + grown - o.rect.height());
        const double below = std::max(0.0, s.height - o.rect.bottom());
        placed.height = std::max(placed.height, top + grown + below);
    }
    return placed;
}

double DocumentState::fullHeight(const Band &band, int page)
{
    return band.full >= 0 ? band.full : bandHeight(band.section, band.row, page);
}

void DocumentState::GrownText::measureTo(double limit)
{
    QAbstractTextDocumentLayout *layout = doc->documentLayout();
    auto addLines = [&](const QTextBlock &block) {
        const double top = layout->blockBoundingRect(block).top();
        const QTextLayout *text = block.layout();
        for (int l = 0; l < text->lineCount(); ++l) {
            const QTextLine line = text->lineAt(l);
            lines.emplace_back(top + line.y(), top + line.y() + line.height());
            reach = std::max(reach, lines.back().second);
        }
        return top;
    };
    if (!started) {
        next = doc->rootFrame()->begin();
        started = true;
    }
    // Items of the root frame follow each other down the page; a frame (a
    // table) is measured whole.
    while (!complete) {
        if (next.atEnd()) {
            if (!rest || rest->atEnd()) {
                complete = true;
                break;
            }
            // The text read so far is measured: read on, in larger parts
            // the further it goes.
            readStep = std::min(2 * readStep, MaxReadStep);
            if (rest->readMore(readStep) == rtf::PartReader::Step::Restarted) {
                lines.clear();
                reach = 0;
                measuredItems = 0;
            }
            next = doc->rootFrame()->begin();
            for (size_t i = 0; i < measuredItems; ++i)
                ++next;
            continue;
        }
        double top = 0;
        if (QTextFrame *frame = next.currentFrame()) {
            top = 1e300;
            for (QTextBlock b = doc->findBlock(frame->firstPosition());
                 b.isValid() && b.position() <= frame->lastPosition(); b = b.next())
                top = std::min(top, addLines(b));
        } else if (next.currentBlock().isValid()) {
            top = addLines(next.currentBlock());
        }
        ++next;
        ++measuredItems;
        if (top > limit) break;
    }
}

double DocumentState::GrownText::heightUpTo(double limit)
{
    measureTo(limit);
    return complete ? doc->size().height() : std::max(reach, limit + 1);
}

DocumentState::GrownText &DocumentState::grownText(const ReportObject &o, int section, size_t index, int row,
                                                   int page)
{
    const QString source = o.kind == ObjectKind::RichText ? valueText(evaluateAt(*o.expr, section, row, page))
                                                          : objectText(o, section, row, page);
    GrownText &entry = grownTexts[std::make_tuple(section, row, index)];
    entry.lastUse = ++grownTextUses;
    if (entry.doc && entry.source == source) return entry;
    // A handful of rows' texts are enough: a band is measured, cut and
    // painted in turn, and the rows of a page follow each other.
    constexpr size_t Kept = 16;
    if (grownTexts.size() > Kept) {
        auto oldest = grownTexts.end();
        for (auto it = grownTexts.begin(); it != grownTexts.end(); ++it)
            if (oldest == grownTexts.end() || it->second.lastUse < oldest->second.lastUse) oldest = it;
        grownTexts.erase(oldest);
    }
    // The text goes in before the layout exists: a layout would follow every
    // paragraph the reader adds.
    auto doc = std::make_unique<QTextDocument>();
    doc->setDefaultFont(fonts[size_t(section)][index]);
    doc->setDocumentMargin(0);
    doc->setDefaultTextOption(QTextOption(o.align));
    std::unique_ptr<rtf::PartReader> rest;
    if (o.kind == ObjectKind::RichText)
        rest = startRichText(source, doc.get(), FirstReadStep);
    else
        doc->setPlainText(source);
    doc->documentLayout()->setPaintDevice(&measureDevice());
    doc->setTextWidth(o.rect.width() * MeasureDotsPerMm);
    entry = GrownText{};
    entry.lastUse = grownTextUses;
    entry.source = source;
    entry.doc = std::move(doc);
    entry.rest = std::move(rest);
    entry.readStep = NextReadStep;
    return entry;
}

std::vector<std::pair<double, bool>> DocumentState::cutPositions(int section, int row, int page, double limit)
{
    // Every line (or subreport line) from its top to its bottom; a cut at a
    // line's bottom is clean when it falls inside no other line (a table's
    // cells and objects side by side have lines of their own heights).
    std::vector<std::pair<double, double>> lines;
    const Section &s = def.sections[size_t(section)];
    const Placement placed = placeObjects(section, row, page, limit);
    for (size_t i = 0; i < s.objects.size(); ++i) {
        const ReportObject &o = s.objects[i];
        if (!o.grow || suppressed(o.suppress, section, row, page)) continue;
        const double objectTop = o.rect.top() + placed.shift[i];
        if (o.kind == ObjectKind::Subreport) {
            const DocumentState *sub = subdocument(section, row, int(i), page);
            if (!sub->pages.empty()) {
                for (const Band &b : sub->pages.front().bands)
                    lines.emplace_back(objectTop + b.y, objectTop + b.y + b.height);
            }
            continue;
        }
        if (o.kind != ObjectKind::RichText && o.kind != ObjectKind::Field) continue;
        GrownText &text = grownText(o, section, i, row, page);
        text.measureTo((limit - objectTop) * MeasureDotsPerMm);
        for (const auto &[top, bottom] : text.lines)
            lines.emplace_back(objectTop + top / MeasureDotsPerMm, objectTop + bottom / MeasureDotsPerMm);
    }
    std::sort(lines.begin(), lines.end());
    std::vector<double> reach(lines.size()); // the lowest bottom of the lines up to each
    for (size_t i = 0; i < lines.size(); ++i)
        reach[i] = std::max(lines[i].second, i ? reach[i - 1] : lines[i].second);
    constexpr double Tolerance = 1e-3;
    std::vector<std::pair<double, bool>> cuts;
    for (const auto &line : lines) {
        const double cut = line.second;
        const auto above =
            std::lower_bound(lines.begin(), lines.end(), std::make_pair(cut - Tolerance, -1e300));
        cuts.emplace_back(cut, above == lines.begin() ||
                                   reach[size_t(above - lines.begin()) - 1] <= cut + Tolerance);
    }
    std::sort(cuts.begin(), cuts.end());
    return cuts;
}

DocumentState *DocumentState::subdocument(int section, int row, int object, int page)
{
    const auto key = std::make_tuple(section, row, object);
    auto found = subdocs.find(key);
    if (found != subdocs.end()) return found->second.get();
    const ReportObject &o = def.sections[size_t(section)].objects[size_t(object)];
    size_t index = 0;
    while (def.subreports[index]->name.compare(o.text, Qt::CaseInsensitive) != 0)
        ++index;
    auto inputs = std::make_shared<Inputs>(*in->subreports[index]);
    if (inputs->hospitalName.isEmpty()) inputs->hospitalName = in->hospitalName;
    if (inputs->hospitalAddress.isEmpty()) inputs->hospitalAddress = in->hospitalAddress;
    for (const auto &[param, expr] : o.links) {
        for (size_t p = 0; p < inputs->def->parameters.size(); ++p) {
            if (inputs->def->parameters[p].name != param) continue;
            QString error;
            inputs->parameters[p] = coerceParameter(inputs->def->parameters[p].type,
                                                    evaluateAt(*expr, section, row, page), &error);
            if (!error.isEmpty())
                throw ReportError(QStringLiteral("link to %1: %2").arg(param, error),
                                  QFileInfo(sourceLine(def, o.line).first).fileName(),
                                  sourceLine(def, o.line).second);
        }
    }
    auto doc = std::make_unique<DocumentState>(inputs, true);
    doc->layoutPages(1);
    DocumentState *raw = doc.get();
    subdocs.emplace(key, std::move(doc));
    return raw;
}

double DocumentState::flowHeight() const
{
    return y;
}

void DocumentState::openPage(int row, bool withHeaders)
{
    pages.emplace_back();
    pageOpen = true;
    breakPending = false;
    pageHeadersPending = !flow;
    pages.back().firstRow = row;
    y = flow ? 0 : def.margins.top();
    if (withHeaders) placePageHeaders(row);
}

// Page headers stand at the top of every page but the first, where the
// report header comes above them.
void DocumentState::placePageHeaders(int row)
{
    if (!pageHeadersPending) return;
    pageHeadersPending = false;
    Page &page = pages.back();
    for (int s : pageHeaders) {
        const double h = bandHeight(s, row, int(pages.size()) - 1);
        if (h < 0) continue;
        page.bands.push_back({s, row, y, h, 0, h});
        y += h;
        ++page.headerBands;
    }
}

void DocumentState::closePage()
{
    if (!pageOpen) return;
    if (!flow) placePageHeaders(pages.back().lastRow);
    pageOpen = false;
    if (flow) return;
    Page &page = pages.back();
    double fy = pageHeight - def.margins.bottom() - footerHeight;
    for (int s : pageFooters) {
        const double h = def.sections[size_t(s)].height;
        page.bands.push_back({s, page.lastRow, fy, h, 0, h});
        fy += h;
    }
}

void DocumentState::placeBand(int section, int row)
{
    const Section &s = def.sections[size_t(section)];
    // A suppressed section takes no room and breaks no page.
    if (suppressed(s.suppress, section, row, std::max(0, int(pages.size()) - (pageOpen ? 1 : 0)))) return;
    if (!pageOpen || breakPending || (s.pageBreakBefore && !flow)) {
        const bool hasContent = pageOpen && int(pages.back().bands.size()) > pages.back().headerBands;
        if (pageOpen && (breakPending || hasContent)) closePage();
        if (!pageOpen) openPage(row, s.kind != SectionKind::ReportHeader);
    }
    if (pageHeadersPending && s.kind != SectionKind::ReportHeader) placePageHeaders(row);
    const int pageIndex = int(pages.size()) - 1;
    if (flow) {
        const double h = bandHeight(section, row, pageIndex);
        if (h >= 0) endBand(section, row, h, 0);
        return;
    }
    const double bottom = bodyBottom();
    // A band taller than a whole page starts where it is and runs on.
    double freshTop = def.margins.top();
    for (int ph : pageHeaders)
        freshTop += def.sections[size_t(ph)].height;
    // Measured only as far as these decisions need.
    const double limit = std::max(bottom - y, bottom - freshTop);
    const double h = bandHeight(section, row, pageIndex, limit);
    if (h < 0) return;
    const bool hasContent = int(pages.back().bands.size()) > pages.back().headerBands;
    // A group header keeps with the first detail line under it.
    double needed = h;
    if (s.kind == SectionKind::GroupHeader) {
        for (const auto &[nextSection, nextRow] : pending) {
            const double nh = bandHeight(nextSection, nextRow, pageIndex, limit);
            if (nh > 0) needed += nh;
            if (def.sections[size_t(nextSection)].kind == SectionKind::Details) break;
        }
    }
    if (y + needed > bottom + 1e-6 && hasContent && h <= bottom - freshTop) {
        closePage();
        openPage(row, true);
    }
    running = RunningBand{section, row, pageIndex, 0};
}

// Too tall for the room left even on a fresh page, a band is printed in
// parts, cut between text lines where possible, one page at a time.
bool DocumentState::continueBand(size_t targetPages)
{
    const RunningBand band = *running;
    double offset = band.offset;
    const double bottom = bodyBottom();
    for (;;) {
        const double room = bottom - y;
        double h = bandHeight(band.section, band.row, band.page, offset + room);
        const bool fits = h - offset <= room + 1e-6;
        if (fits || (room < 1 && int(pages.back().bands.size()) == pages.back().headerBands)) {
            if (!fits) h = bandHeight(band.section, band.row, band.page); // no room on any page
            running.reset();
            endBand(band.section, band.row, h, offset);
            return true;
        }
        const std::vector<std::pair<double, bool>> cuts =
            cutPositions(band.section, band.row, band.page, offset + room);
        // The lowest clean cut that fits, else the lowest line bottom,
        // else as much as fits (a picture taller than the page).
        double cut = offset + room;
        bool found = false;
        for (const bool cleanOnly : {true, false}) {
            for (auto it = cuts.rbegin(); it != cuts.rend() && !found; ++it) {
                if (it->first <= offset + room + 1e-6 && it->first > offset + 1e-6 &&
                    (it->second || !cleanOnly)) {
                    cut = it->first;
                    found = true;
                }
            }
        }
        if (room > 0) {
            Page &part = pages.back();
            part.bands.push_back({band.section, band.row, y, cut - offset, offset, -1});
            if (part.firstRow < 0) part.firstRow = band.row;
            if (band.row >= 0) part.lastRow = band.row;
            offset = cut;
            running->offset = cut;
        }
        closePage();
        openPage(band.row, true);
        if (size_t(finishedPages()) >= targetPages) return false;
    }
}

void DocumentState::endBand(int section, int row, double h, double offset)
{
    const Section &s = def.sections[size_t(section)];
    // The parts on the pages before learn the band's full height.
    for (auto p = pages.rbegin(); offset > 0 && p != pages.rend(); ++p) {
        bool part = false;
        for (Band &b : p->bands) {
            if (b.full < 0 && b.section == section && b.row == row) {
                b.full = h;
                part = true;
            }
        }
        if (!part && p != pages.rbegin()) break;
    }
    Page &page = pages.back();
    page.bands.push_back({section, row, y, h - offset, offset, h});
    if (page.firstRow < 0) page.firstRow = row;
    if (row >= 0) page.lastRow = row;
    y += h - offset;
    if (s.kind == SectionKind::GroupHeader && section == groupHeaders[size_t(s.group)].front() && row >= 0)
        tree.push_back({s.group, toText(groupKeys[size_t(s.group)][size_t(row)]), int(pages.size()) - 1});
    if (s.pageBreakAfter && !flow) breakPending = true;
}

bool DocumentState::layoutPages(int count)
{
    if (complete) return true;
    const size_t target = size_t(finishedPages() + std::max(1, count));
    // A page is final once the next one has begun.
    if (running && !continueBand(target)) return false;
    if (!flow && size_t(finishedPages()) >= target) return false;
    for (;;) {
        while (!pending.empty()) {
            const auto [section, row] = pending.front();
            pending.pop_front();
            placeBand(section, row);
            if (running && !continueBand(target)) return false;
            if (!flow && size_t(finishedPages()) >= target) return false;
        }
        if (started && (nextRow < 0 || nextRow >= int(rows.size()))) break;
        step();
    }
    if (!pageOpen && pages.empty()) openPage(-1, true);
    closePage();
    complete = true;
    return true;
}

} // namespace platform::reporting
