#pragma once
// The inner state of a rendered report (ReportDocument): the data read by
// its queries, group boundaries, running totals and the pages laid out so far.

#include "platform/database/database.h"
#include "platform/report/report_document.h"
#include "platform/report/report_model.h"

#include <QDateTime>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QTextDocument>

#include <deque>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

class QTextDocument;
class QPainter;

namespace platform::reporting {

// What a report object held when it was rendered: later changes to the
// report object do not reach a document already made.
struct Inputs {
    std::shared_ptr<const Definition> def;
    Connection *connection = nullptr;
    QString fileName;                 // for messages
    std::vector<QVariant> parameters; // parallel to def->parameters
    std::vector<ExprPtr> formulas;    // parallel to def->formulas
    std::vector<QString> tableLocations;
    QString hospitalName, hospitalAddress;
    std::vector<std::shared_ptr<Inputs>> subreports; // parallel to def->subreports
};

// One section printed for one row. A band taller than the room left on a
// page is printed in parts: `offset` is where this part starts within the
// band's full height `full`.
struct Band {
    int section;
    int row;
    double y;
    double height;
    double offset = 0;
    double full = 0;
};

struct Page {
    std::vector<Band> bands;
    int firstRow = -1;
    int lastRow = -1;
    int headerBands = 0; // the page header bands at its start
};

// Rich text in a result field: the text as stored (RTF, HTML or plain) to
// what Qt's text document reads. The one place a rich-text codec plugs in.
QString richTextToHtml(const QString &stored);
// Fills doc with a stored rich-text value: RTF through the full codec, HTML or
// plain text otherwise.
void loadRichText(const QString &stored, QTextDocument *doc);
QString richTextToPlain(const QString &stored);

// Text is measured at 600 dots an inch while laying out.
constexpr double MeasureDotsPerMm = 600 / 25.4;
QPaintDevice &measureDevice();

// A summary built row by row (running totals, Sum and friends); nulls are
// not counted.
struct Accumulator {
    AggregateKind kind;
    QVariant total;
    qlonglong count = 0;

    void add(const QVariant &v)
    {
        if (valueIsNull(v)) return;
        ++count;
        switch (kind) {
        case AggregateKind::Sum:
        case AggregateKind::Average:
            total = total.isValid() ? arithmetic(QLatin1Char('+'), total, v) : v;
            break;
        case AggregateKind::Minimum:
            if (!total.isValid() || compareValues(v, total) < 0) total = v;
            break;
        case AggregateKind::Maximum:
            if (!total.isValid() || compareValues(v, total) > 0) total = v;
            break;
        case AggregateKind::Count:
            break;
        }
    }
    QVariant result() const
    {
        switch (kind) {
        case AggregateKind::Count:
            return count;
        case AggregateKind::Sum:
            return total.isValid() ? total : QVariant(qlonglong(0));
        case AggregateKind::Average:
            return count ? arithmetic(QLatin1Char('/'), total, double(count)) : QVariant();
        default:
            return total;
        }
    }
};

struct DocumentState {
    DocumentState(std::shared_ptr<Inputs> inputs, bool flow);

    std::shared_ptr<Inputs> in;
    const Definition &def;
    bool flow; // a subreport: one endless page, no page headers or footers
    QDateTime printTime;

    // Data, in report order (sorted by groups and sort keys).
    std::vector<FieldInfo> fields;
    std::vector<std::vector<QVariant>> rows;
    QHash<QString, int> fieldIndex; // lower-case name
    struct Extra {
        QHash<QString, int> fieldIndex;
        std::vector<QVariant> row; // empty when the query gave no row
    };
    QHash<QString, Extra> extras;                       // lower-case query name
    std::vector<std::vector<QVariant>> groupKeys;       // [level][row]
    std::vector<std::vector<int>> groupBegin, groupEnd; // [level][row]
    std::vector<std::vector<QVariant>> runningValues;   // [running][row]

    // Sections by kind.
    std::vector<int> reportHeaders, pageHeaders, details, pageFooters, reportFooters;
    std::vector<std::vector<int>> groupHeaders, groupFooters;
    std::vector<std::vector<QFont>> fonts; // [section][object]
    double pageWidth = 0, pageHeight = 0;  // mm, oriented
    double footerHeight = 0;

    // Layout.
    std::vector<Page> pages;
    bool complete = false;
    bool started = false;
    int nextRow = 0;
    std::deque<std::pair<int, int>> pending; // (section, row) waiting to be placed
    bool pageOpen = false;
    bool breakPending = false;
    bool pageHeadersPending = false;
    double y = 0;
    std::vector<ReportDocument::GroupEntry> tree;

    mutable std::map<std::tuple<const void *, int, int, int>, QVariant> aggregateCache;
    std::map<std::tuple<int, int, int>, std::unique_ptr<DocumentState>> subdocs; // (section, row, object)
    QHash<QString, QImage> imageCache;

    void loadData();
    void step();                 // queues the bands of the next row (or the report's start/end)
    bool layoutPages(int pages); // true when complete
    void placeBand(int section, int row);
    void openPage(int row, bool withHeaders);
    void placePageHeaders(int row);
    void closePage();
    double bandHeight(int section, int row, int page);
    // Where a band may be cut between pages: the bottoms of its text lines
    // and of its subreport's bands, from the band's top, in order, each
    // marked clean when no other line runs across it.
    std::vector<std::pair<double, bool>> cutPositions(int section, int row, int page);
    double flowHeight() const;
    // Pages that will not change any more.
    int finishedPages() const
    {
        return complete ? int(pages.size()) : std::max(0, int(pages.size()) - (pageOpen ? 1 : 0));
    }

    void paintPage(int index, QPainter &painter, double dotsPerMm);
    // Paints a band; with a part of a cut band only what lies between
    // visibleTop and visibleBottom (millimetres from the band's top) is drawn.
    void paintBand(QPainter &painter, const Band &band, QPointF originMm, double dotsPerMm, int page,
                   double visibleTop = -1e9, double visibleBottom = 1e9);
    // A grown text object laid out at the measuring resolution, so that its
    // height, its cut positions and its painting agree.
    std::unique_ptr<QTextDocument> textDocument(const ReportObject &object, int section, size_t index,
                                                int row, int page);

    DocumentState *subdocument(int section, int row, int object, int page);
    QVariant evaluateAt(const Expr &expr, int section, int row, int page) const;
    QString objectText(const ReportObject &object, int section, int row, int page) const;
    bool suppressed(const ExprPtr &condition, int section, int row, int page) const;
};

} // namespace platform::reporting
