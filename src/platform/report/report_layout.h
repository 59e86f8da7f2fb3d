#pragma once
// The inner state of a rendered report (ReportDocument): the data read by
// its queries, group boundaries, running totals and the pages laid out so far.

#include "platform/database/database.h"
#include "platform/report/report_document.h"
#include "platform/report/report_model.h"
#include "platform/richtext/rtf_codec.h"
#include "platform/session/session.h"

#include <QDateTime>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QTextDocument>
#include <QTextFrame>

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

class QTextDocument;
class QPainter;

namespace platform::reporting {

// What a report object held when it was rendered: later changes to the
// report object do not reach a document already made.
struct Inputs {
    std::shared_ptr<const Definition> def;
    HeldConnection connection;
    QString fileName;                  // for messages
    std::vector<QVariant> parameters;  // parallel to def->parameters
    std::vector<ExprPtr> formulas;     // parallel to def->formulas
    std::vector<QString> formulaTexts; // the texts they were read from
    std::vector<QString> tableLocations;
    QString hospitalName, hospitalAddress;
    std::vector<std::shared_ptr<Inputs>> subreports; // parallel to def->subreports

    // The same report with the same values: a document made of the one
    // shows what the other would.
    bool sameAs(const Inputs &other) const;
};

// One section printed for one row. A band taller than the room left on a
// page is printed in parts: `offset` is where this part starts within the
// band's full height `full` (-1 while the band is still being placed).
struct Band {
    int section;
    int row;
    double y;
    double height;
    double offset = 0;
    double full = 0;
    bool isPart() const { return full < 0 || height < full - 1e-6; }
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
// The same a part at a time: RTF is read through the returned reader, which
// has put in the first `items` paragraphs or tables; HTML and plain text go in
// whole (no reader).
std::unique_ptr<rtf::PartReader> startRichText(const QString &stored, QTextDocument *doc, int items);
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

// Raised while laying out or painting when the report's whole result, read
// after its first pages were laid out from its first rows, does not begin
// with those rows: the pages are laid out again from the whole result.
struct RowsChanged {};

// Raised while laying out or painting a document whose rest of rows is read
// a slice at a time by its owner (DocumentState::rowsReadInSlices) when the
// work needs every row: the work is not done, and the layout begun is
// thrown away, to be made again once every row is read.
struct RowsWanted {};

struct DocumentState {
    DocumentState(std::shared_ptr<Inputs> inputs, bool flow);

    std::shared_ptr<Inputs> in;
    const Definition &def;
    bool flow; // a subreport: one endless page, no page headers or footers
    QDateTime printTime;

    // Data, in report order (sorted by groups and sort keys).
    std::vector<FieldInfo> fields;
    // The query's rows stay where the connection read them; a copy is made
    // only when the report orders them otherwise.
    struct Rows {
        Recordset source;
        std::vector<std::vector<QVariant>> reordered;
        const std::vector<std::vector<QVariant>> *data = &reordered;
        size_t size() const { return data->size(); }
        bool empty() const { return data->empty(); }
        const std::vector<QVariant> &operator[](size_t row) const { return (*data)[row]; }
    } rows;
    QHash<QString, int> fieldIndex; // lower-case name
    // The same under the names as the query spells them, which is how the
    // report's expressions name them as a rule: found without lower-casing.
    QHash<QString, int> fieldIndexAsNamed;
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
    // Grown text objects as last laid out, so that measuring, cutting and
    // painting the parts of a long result share one layout. A layout is
    // measured only as far down as the pages laid out need.
    struct GrownText {
        QString source; // the text it was made from
        std::unique_ptr<QTextDocument> doc;
        quint64 lastUse = 0;
        // Text lines measured so far (top, bottom in layout units), the
        // lowest bottom among them, and the document's next item to measure.
        std::vector<std::pair<double, double>> lines;
        double reach = 0;
        bool started = false, complete = false;
        QTextFrame::iterator next;
        // A long rich text is read only as far as it is measured: the rest
        // of it, and the items of the document measured so far.
        std::unique_ptr<rtf::PartReader> rest;
        size_t measuredItems = 0;
        int readStep = 0;

        // Measures item after item until one starts below y (layout units).
        void measureTo(double y);
        // The content's height when it is at most `limit`; else some height
        // beyond it (layout units).
        double heightUpTo(double limit);
    };
    std::map<std::tuple<int, int, size_t>, GrownText> grownTexts; // (section, row, object)
    quint64 grownTextUses = 0;

    // Only the first rows of the main query are read so far (its text and
    // its line in the file, for the rest).
    bool partial = false;
    QString mainQuery;
    int mainQueryLine = 0;
    // The whole result's forward read under way, and the rows it has read.
    std::unique_ptr<RowReader> rest;
    std::vector<std::vector<QVariant>> restRows;
    // The read waits for someone to log in on the session again (a log-off
    // or the idle lock): it begins again, from the start, on the session's
    // connection then.
    bool waitsForLogIn = false;
    // The first rows are not in the report's order: the rest may come
    // before them, so no page is laid out before every row is read.
    bool unordered = false;
    // Only readSome reads the rest (a viewer's, between the window's
    // events): a layout or a paint needing every row raises RowsWanted.
    bool rowsReadInSlices = false;

    void loadData();
    Recordset runQuery(const QString &sql, int line);
    // Reads up to `count` more rows of the whole result when only its first
    // rows are read; true once every row is read, the rows then in place.
    // Raises RowsChanged when pages were laid out and the whole result does
    // not begin with the rows they were made from.
    bool readSome(int count);
    // Reads the rest of the whole result at once (as readSome); raises
    // RowsWanted instead when the rows are read in slices.
    void readRest();
    // Puts the rows in the report's order and finds their groups.
    void arrange();
    // Forgets every page laid out, to lay them out again.
    void restartLayout();
    void step(); // queues the bands of the next row (or the report's start/end)
    // The running totals up to `row`, from those of the row before it.
    void runTotalsAt(int row);
    // The running totals of every row, as the pages print them, for a
    // reader of the rows that lays no page out (the workbook export).
    void runTotalsOfEveryRow();
    bool layoutPages(int pages); // true when complete
    // Places a band; one taller than the room left is left running.
    void placeBand(int section, int row);
    // A band printed in parts over pages, from `offset` (mm from its top) on.
    struct RunningBand {
        int section, row, page; // page: where it started, for its values
        double offset;
    };
    std::optional<RunningBand> running;
    // Places the running band's parts page after page; false when it stopped
    // because `targetPages` pages are finished.
    bool continueBand(size_t targetPages);
    void endBand(int section, int row, double height, double offset);
    double bodyBottom() const { return pageHeight - def.margins.bottom() - footerHeight; }
    void openPage(int row, bool withHeaders);
    void placePageHeaders(int row);
    void closePage();
    // The band's height in mm (-1 when suppressed): exact when it is at most
    // `limit`, else some height beyond it, so a long result is measured only
    // as far as a page needs.
    double bandHeight(int section, int row, int page, double limit = 1e300);
    // Where a band's objects stand once its growing objects have grown: an
    // object whose top is at or below a grown object's bottom moves down by
    // as much as that object's bottom moved (the most of any such object
    // above it), and the band grows with them; objects level with a grown
    // one keep their place, and lines and boxes that stretch keep their top.
    // Exact for what stands above `limit` (mm from the band's top).
    struct Placement {
        std::vector<double> shift; // mm each object moves down, by index
        double height = 0;         // the band's height in mm
    };
    Placement placeObjects(int section, int row, int page, double limit = 1e300);
    // The band's full height, for a part painted before the band was placed
    // to its end.
    double fullHeight(const Band &band, int page);
    // Where a band may be cut between pages: the bottoms of its text lines
    // and of its subreport's bands down to `limit`, from the band's top, in
    // order, each marked clean when no other line runs across it.
    std::vector<std::pair<double, bool>> cutPositions(int section, int row, int page, double limit);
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
    // height, its cut positions and its painting agree. Kept for the next use
    // while its text stays the same (a few of them at a time).
    GrownText &grownText(const ReportObject &object, int section, size_t index, int row, int page);

    DocumentState *subdocument(int section, int row, int object, int page);
    QVariant evaluateAt(const Expr &expr, int section, int row, int page) const;
    // The same as a workbook cell holds it (evaluateCell).
    CellValue cellAt(const Expr &expr, int section, int row, int page) const;
    QString objectText(const ReportObject &object, int section, int row, int page) const;
    bool suppressed(const ExprPtr &condition, int section, int row, int page) const;
};

} // namespace platform::reporting
