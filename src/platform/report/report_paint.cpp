// Painting laid-out pages, and the document object the viewer and the
// exporters use.
#include "platform/dialogs/dialogs.h"
#include "platform/report/report.h"
#include "platform/report/report_layout.h"
#include "platform/richtext/text_part.h"
#include "platform/vb/wall_clock.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <new>

namespace platform::reporting {

void DocumentState::paintPage(int index, QPainter &painter, double k)
{
    const Page &page = pages.at(size_t(index));
    for (const Band &band : page.bands) {
        const Section &s = def.sections[size_t(band.section)];
        // Page footers were placed before their page was finished; their
        // suppression is decided now, with the page's last row.
        if (s.kind == SectionKind::PageFooter && suppressed(s.suppress, band.section, band.row, index))
            continue;
        if (band.isPart()) {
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
    double extra = -1; // what grown objects added, found when an object needs it
    // Objects under a grown one stand lower; nothing below the visible part is needed.
    const Placement placed = placeObjects(band.section, band.row, page, cut ? visibleBottom : 1e300);
    for (size_t i = 0; i < s.objects.size(); ++i) {
        const ReportObject &o = s.objects[i];
        if (suppressed(o.suppress, band.section, band.row, page)) continue;
        const bool growingText = o.grow && (o.kind == ObjectKind::Field || o.kind == ObjectKind::RichText);
        const double top = o.rect.top() + placed.shift[i];
        // In a part of a cut band, fixed objects belong to the part their top is in.
        if (cut && !growingText && o.kind != ObjectKind::Subreport &&
            (top < visibleTop - 1e-6 || top >= visibleBottom - 1e-6))
            continue;
        QRectF mm = o.rect.translated(origin.x(), origin.y() + band.y + placed.shift[i]);
        if (o.grow && !growingText && o.kind != ObjectKind::Subreport) {
            if (extra < 0) extra = fullHeight(band, page) - s.height;
            mm.setHeight(std::max(o.rect.height(), o.rect.height() + extra));
        }
        const QRectF r(mm.x() * k, mm.y() * k, mm.width() * k, mm.height() * k);
        if (growingText) {
            // Laid out as when measured; only the lines of the visible part are drawn.
            const QTextDocument &doc = *grownText(o, band.section, i, band.row, page).doc;
            const double scale = k / MeasureDotsPerMm;
            painter.save();
            painter.translate(r.topLeft());
            painter.scale(scale, scale);
            painter.setPen(o.color);
            if (!cut) {
                QAbstractTextDocumentLayout::PaintContext context;
                context.palette.setColor(QPalette::Text, o.color);
                doc.documentLayout()->draw(&painter, context);
            } else {
                // Clipped across no more than a whole band is.
                const double from = (visibleTop - top) * MeasureDotsPerMm;
                const double to = (visibleBottom - top) * MeasureDotsPerMm;
                painter.setClipRect(QRectF(-1e6, from, 2e6, to - from), Qt::IntersectClip);
                drawTextPart(doc, painter, from, to, o.color);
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
            const double w = fm.horizontalAdvance(text);
            double x = r.x();
            if (o.align & (Qt::AlignRight | Qt::AlignHCenter))
                x = (o.align & Qt::AlignRight) ? r.right() - w : r.x() + (r.width() - w) / 2;
            // A field's value longer than its box (a long name) would print over the
            // next column: it is cut at the box's sides. Its height stays free, so a
            // box drawn a little lower than the font is tall loses nothing.
            const bool overflows = o.kind == ObjectKind::Field && w > r.width() + 0.5;
            if (overflows) {
                painter.save();
                painter.setClipRect(QRectF(r.x(), r.y() - r.height() - fm.height(), r.width(),
                                           2 * (r.height() + fm.height())),
                                    Qt::IntersectClip);
                if (o.align & (Qt::AlignRight | Qt::AlignHCenter)) x = r.x();
            }
            painter.drawText(QPointF(x, r.y() + fm.ascent()), text);
            if (overflows) painter.restore();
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
                if (cut && (top + b.y < visibleTop - 1e-6 || top + b.y >= visibleBottom - 1e-6)) continue;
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

namespace reporting {

bool Inputs::sameAs(const Inputs &other) const
{
    if (def != other.def || connection != other.connection || parameters != other.parameters ||
        formulaTexts != other.formulaTexts || tableLocations != other.tableLocations ||
        hospitalName != other.hospitalName || hospitalAddress != other.hospitalAddress ||
        subreports.size() != other.subreports.size())
        return false;
    for (size_t i = 0; i < subreports.size(); ++i)
        if (!subreports[i]->sameAs(*other.subreports[i])) return false;
    return true;
}

} // namespace reporting

std::shared_ptr<Inputs> ReportDocument::inputsOf(const Report &r)
{
    auto in = std::make_shared<Inputs>();
    in->def = r.definition_;
    in->connection = r.connection_;
    in->fileName = QFileInfo(r.definition_->file).fileName();
    for (const ParameterField &p : r.parameters_)
        in->parameters.push_back(p.Value());
    for (const FormulaField &f : r.formulas_) {
        in->formulas.push_back(parseExpression(f.Text()));
        in->formulaTexts.push_back(f.Text());
    }
    for (const DatabaseTable &t : r.tables_)
        in->tableLocations.push_back(t.Location());
    in->hospitalName = r.hospitalName_;
    in->hospitalAddress = r.hospitalAddress_;
    for (const auto &sub : r.subreports_)
        in->subreports.push_back(inputsOf(*sub));
    return in;
}

ReportDocument::ReportDocument(Report &report)
{
    d_ = std::make_unique<DocumentState>(inputsOf(report), false);
    showsProgress_ = report.DisplayProgressDialog;
    title_ = report.TitleOrName();
}

bool ReportDocument::shows(const Report &report) const
{
    return d_->in->sameAs(*inputsOf(report));
}

namespace {

// A memory failure while the pages were laid out, in words: what was done,
// what was not, and what the user can do.
ReportError outOfMemory(const QString &title, int pages, const char *doing)
{
    return ReportError(
        QStringLiteral("There is not enough memory to %1 %2 (%3 laid out so far): the report "
                       "stops here, and nothing of it is printed or exported. Close other "
                       "windows, or ask for a shorter period, and try again.")
            .arg(QLatin1String(doing), title,
                 pages == 1 ? QStringLiteral("1 page") : QStringLiteral("%1 pages").arg(pages)));
}

} // namespace

ReportProgress::ReportProgress(ReportDocument &document, const QString &doing, const QString &stopped)
    : document_(document), outer_(document.progress_), stopped_(stopped)
{
    // A print or an export already under way shows this part too.
    if (!outer_ && document.showsProgress_) shown_ = CurrentDialogs().ShowProgress(doing);
    if (!outer_) document.progress_ = this;
}

ReportProgress::~ReportProgress()
{
    if (!outer_) document_.progress_ = nullptr;
}

void ReportProgress::step(int done, int total)
{
    if (shown_ && !shown_->Step(done, total)) throw ReportStopped(stopped_);
}

void ReportDocument::stepProgress(int done, int total) const
{
    if (progress_) progress_->step(done, total);
}

ReportDocument::~ReportDocument() = default;

bool ReportDocument::runStep(const std::function<bool()> &work, const std::function<bool()> &again)
{
    if (fault_) throw ReportError(*fault_);
    bool done = false;
    bool replaced = false;
    try {
        try {
            done = work();
        } catch (const RowsChanged &) {
            d_->restartLayout();
            replaced = true;
            done = again();
        } catch (const RowsWanted &) {
            // Laid out again once readRows has read every row.
            replaced = d_->finishedPages() > 0;
            d_->restartLayout();
        }
    } catch (const ReportError &e) {
        fault_ = std::make_unique<ReportError>(e);
        throw;
    } catch (const std::bad_alloc &) {
        fault_ = std::make_unique<ReportError>(outOfMemory(title_, d_->finishedPages(), "lay out"));
        throw ReportError(*fault_);
    }
    if (replaced) emit pagesReplaced();
    return done;
}

bool ReportDocument::paginate(int pages)
{
    const bool wasComplete = d_->complete;
    const int before = d_->finishedPages();
    const bool done =
        runStep([&] { return d_->layoutPages(pages); }, [&] { return d_->layoutPages(before + pages); });
    if (d_->finishedPages() != before) emit pagesAdded(d_->finishedPages());
    emit progress(rowsLaidOut(), rowCount());
    if (done && !wasComplete) emit completed();
    // After the fault's bookkeeping: a Cancel leaves the document sound.
    if (!done) stepProgress(rowsLaidOut(), rowCount());
    return done;
}

bool ReportDocument::readRows(int rows)
{
    const int before = d_->finishedPages();
    // The pages shown were made of rows another workstation changed since:
    // made again, as many as there were.
    const bool done = runStep([&] { return d_->readSome(rows); },
                              [&] {
                                  if (before > 0) d_->layoutPages(before);
                                  return true;
                              });
    // A print or an export cannot wait for a log-in: it is told.
    if (!done && d_->waitsForLogIn && progress_)
        throw ReportError(QStringLiteral("%1 cannot be read while nobody is logged in.").arg(title_));
    // After the read's bookkeeping: a Cancel leaves the read where it was.
    if (!done) stepProgress(rowsRead(), 0);
    return done;
}

void ReportDocument::stopReading()
{
    d_->rest.reset();
    d_->restRows.clear();
    d_->waitsForLogIn = false;
}

bool ReportDocument::waitsForLogIn() const
{
    return d_->partial && d_->waitsForLogIn;
}

void ReportDocument::readRowsInSlices()
{
    d_->rowsReadInSlices = true;
}

bool ReportDocument::allRowsRead() const
{
    return !d_->partial;
}

int ReportDocument::rowsRead() const
{
    return d_->partial ? int(d_->restRows.size()) : rowCount();
}

void ReportDocument::paginateAll()
{
    if (d_->complete) return;
    ReportProgress shown(*this, QStringLiteral("Laying out the pages of %1...").arg(title_),
                         QStringLiteral("The laying out of %1 was stopped.").arg(title_));
    // The rows first, then the pages, a slice or a few pages a step: the
    // Cancel is taken soon.
    while (!readRows()) {
    }
    while (!paginate(4)) {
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
    stepProgress(index, pageCount());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    try {
        d_->paintPage(index, painter, dotsPerMm);
    } catch (const RowsWanted &) {
        // A total on the page needs every row: the page is laid out again
        // once readRows has read them, and painted then.
        d_->restartLayout();
        painter.restore();
        emit pagesReplaced();
        return;
    } catch (const RowsChanged &) {
        // A total on the page read the rest of the rows, which did not begin
        // with those the page was laid out from: laid out again as far as
        // the page, and painted on clean paper.
        d_->restartLayout();
        try {
            d_->layoutPages(index + 1);
        } catch (const ReportError &e) {
            fault_ = std::make_unique<ReportError>(e);
            painter.restore();
            throw;
        }
        emit pagesReplaced();
        painter.fillRect(QRectF(0, 0, d_->pageWidth * dotsPerMm, d_->pageHeight * dotsPerMm), Qt::white);
        if (index < pageCount()) d_->paintPage(index, painter, dotsPerMm);
    }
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
    if (index >= pageCount()) return {}; // it needs rows not read yet
    return image;
}

const std::vector<ReportDocument::GroupEntry> &ReportDocument::groupTree() const
{
    return d_->tree;
}

namespace {

// Whether a date pattern writes anything of the time of day.
bool showsTime(const QString &pattern)
{
    return std::any_of(pattern.cbegin(), pattern.cend(),
                       [](QChar c) { return QStringLiteral("hHmszaA").contains(c); });
}

// A field's format as a workbook's number format ("": the value's own).
QString workbookFormat(const ValueFormat &f)
{
    if (f.kind == ValueFormat::Numeric) {
        // Every decimal optional: the workbook's own general form, which
        // writes a whole number without a point.
        if (f.decimals > 0 && f.optionalDecimals == f.decimals) return QStringLiteral("General");
        QString format = f.thousands ? QStringLiteral("#,##0") : QStringLiteral("0");
        if (f.decimals > 0)
            format += QLatin1Char('.') + QString(f.decimals - f.optionalDecimals, QLatin1Char('0')) +
                      QString(f.optionalDecimals, QLatin1Char('#'));
        return format;
    }
    if (f.kind == ValueFormat::DateTime)
        return showsTime(f.datePattern) ? QStringLiteral("mm/dd/yyyy hh:mm AM/PM")
                                        : QStringLiteral("mm/dd/yyyy");
    return {};
}

} // namespace

ReportDocument::Table ReportDocument::detailTable() const
{
    try {
        return tableOfDetails();
    } catch (const std::bad_alloc &) {
        throw outOfMemory(title_, d_->finishedPages(), "export");
    }
}

ReportDocument::Table ReportDocument::tableOfDetails() const
{
    // Read a slice a step, under the export's progress.
    while (!const_cast<ReportDocument *>(this)->readRows()) {
    }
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
        table.formats.push_back(workbookFormat(o.format));
    }
    // The pages work running totals out as they are laid out; the rows are
    // read here without a page.
    d_->runTotalsOfEveryRow();
    for (int r = 0; r < int(d_->rows.size()); ++r) {
        if (r % 128 == 0) stepProgress(r, int(d_->rows.size()));
        bool shown = false;
        for (int s : d_->details)
            shown = shown || !d_->suppressed(def.sections[size_t(s)].suppress, s, r, 0);
        if (!shown) continue;
        std::vector<Cell> row;
        for (const Column &c : columns) {
            const ReportObject &o = *c.object;
            if (d_->suppressed(o.suppress, c.section, r, 0)) {
                row.emplace_back();
                continue;
            }
            if (o.kind == ObjectKind::RichText) {
                row.push_back({richTextToPlain(valueText(d_->evaluateAt(*o.expr, c.section, r, 0))), {}});
                continue;
            }
            const CellValue v = d_->cellAt(*o.expr, c.section, r, 0);
            if (!v.form) {
                row.push_back({v.value, {}});
                continue;
            }
            // A day written without its time is the day, not the moment.
            QVariant value = v.value;
            if (v.form->kind == ValueFormat::DateTime && !showsTime(v.form->datePattern))
                value = platform::WallClock(value.typeId() == QMetaType::QDate ? value.toDate()
                                                                               : value.toDateTime().date());
            row.push_back({value, workbookFormat(*v.form)});
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}

} // namespace platform
