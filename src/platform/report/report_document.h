#pragma once
// A report with its data read, laid out page by page. The viewer, printing
// and PDF export all paint pages from one document, so they show the same
// page images. Pages are laid out on demand (paginate) so the first page is
// ready long before a long report has been laid out to its end.

#include <QImage>
#include <QObject>
#include <QPageLayout>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QPrinter;

namespace platform {

class ProgressShown;
class Report;
class ReportError;
class ReportProgress;
namespace reporting {
struct DocumentState;
struct Inputs;
} // namespace reporting

class ReportDocument : public QObject {
    Q_OBJECT
public:
    ~ReportDocument() override;

    // Lays out up to `pages` more pages; returns true once the report is laid
    // out to its end. Raises ReportError for a fault found while laying out
    // (a memory failure included, told in words); the document then stays
    // at fault (every later call raises the same error), so that no part of
    // it is printed as if it were whole.
    bool paginate(int pages = 1);
    // Lays the rest out, its progress shown with a Cancel (ReportProgress)
    // unless a print or an export shows it already. Raises ReportStopped
    // when the user cancels (the pages laid out so far stay).
    void paginateAll();
    bool isComplete() const;
    // A long report's first pages are laid out from its first rows; the
    // rest of its rows are read a slice at a time, `rows` more a call, so
    // that a viewer reads them between the window's events (and a close
    // ends the read at once, nothing of it left on the database). True once
    // every row is read. The pages laid out stay, unless the whole result
    // does not begin with the rows they were made from (another
    // workstation changed them): they are then made again (pagesReplaced).
    // Raises ReportError as paginate does; a Cancel of the progress of a
    // print or an export under way raises ReportStopped after a slice, the
    // read left where it was. Laying out past the rows read reads the rest
    // at once, unless readRowsInSlices.
    static constexpr int RowsPerSlice = 2000;
    bool readRows(int rows = RowsPerSlice);
    // The rest of the rows are read by readRows only (a viewer's document,
    // read between the window's events): a page whose layout or paint needs
    // every row before they are all read (a total of the whole report or
    // of a group running past them, rows out of the report's order) is
    // neither laid out nor painted, and what was laid out is forgotten
    // (pageCount() 0, pagesReplaced told), to be laid out from every row
    // once readRows has read them. A print or an export reads them first.
    void readRowsInSlices();
    bool allRowsRead() const;
    // The read of the rest waits for someone to log in again: the report
    // holds the session's connection, and the session has nobody logged in
    // (a log-off or the idle lock). The next readRows after the log-in
    // reads the rows again from the start on the connection of the session
    // in force; a print or an export meanwhile raises ReportError.
    bool waitsForLogIn() const;
    // Stops the read of the rest of the rows (the user's Cancel): nothing
    // of it stays on the database (a query still running there is
    // cancelled). The pages laid out stay; a later readRows begins the
    // read again from the start.
    void stopReading();
    // The rows read by the read under way, every row once all are read.
    int rowsRead() const;
    // Whether the document was made of what the report holds now: its
    // parameters, formulas, tables and texts unchanged since (a document
    // made before one changed shows another report).
    bool shows(const Report &report) const;
    // Pages laid out so far (every page once complete).
    int pageCount() const;
    // The rows read so far: all of them once the report is laid out to its
    // end (a long report's first page is laid out from its first rows).
    int rowCount() const;
    int rowsLaidOut() const;

    QPageLayout pageLayout() const;
    // The report's title, or its file's name when it has none.
    const QString &title() const { return title_; }
    // Paints one laid-out page with the paper's top-left corner at the
    // painter's origin, at `dotsPerMm` device pixels per millimetre.
    void paintPage(int index, QPainter &painter, double dotsPerMm);
    // The page as an image at the given resolution, white paper; a null
    // image when the page needs rows not read yet (readRowsInSlices).
    QImage pageImage(int index, double dpi);

    // Lays the rest out and prints every page on the sheet the printer has
    // (reporting::SetPrinterPaper gives it the report's paper and
    // orientation before a print dialog), each page placed where the
    // printer prints it whole, `copies` times, its progress shown with a
    // Cancel. A printer writing a PDF file gets the report's own layout. Raises ReportError when the printer
    // fails, ReportStopped when the user cancels (the job is abandoned,
    // nothing printed).
    void print(QPrinter &printer, int copies = 1);

    // Group headers in order with the page each starts on, for a group tree.
    struct GroupEntry {
        int level;
        QString text;
        int page;
    };
    const std::vector<GroupEntry> &groupTree() const;

    // One row per detail line with the detail section's fields as columns
    // (left to right), for spreadsheet export: each field's value as the
    // page prints it (its running totals included), a number, an amount or
    // a date that the field turns into text being the value itself.
    struct Cell {
        QVariant value;
        QString format; // the workbook's number format of the cell ("": its column's)
    };
    struct Table {
        QStringList headings;
        std::vector<QString> formats; // per column: the field's format text
        std::vector<std::vector<Cell>> rows;
    };
    // Raises ReportError on a memory failure, ReportStopped when the user
    // cancels the progress shown.
    Table detailTable() const;

signals:
    void progress(int rowsDone, int rowsTotal);
    void pagesAdded(int pageCount);
    void completed();
    // The pages laid out so far were made again (the report's rows changed
    // after its first page was laid out): a page shown is to be painted anew.
    void pagesReplaced();

private:
    friend class Report;
    friend class ReportProgress;
    explicit ReportDocument(Report &report);
    std::unique_ptr<reporting::DocumentState> d_;
    std::unique_ptr<ReportError> fault_; // the fault that stopped the layout
    bool showsProgress_ = true;          // the report's DisplayProgressDialog
    QString title_;                      // the report's title, or its file's name
    ReportProgress *progress_ = nullptr; // the print's or export's under way
    // A step of the progress under way, if any.
    void stepProgress(int done, int total) const;
    Table tableOfDetails() const;
    static std::shared_ptr<reporting::Inputs> inputsOf(const Report &report);
    // One step of the read or the layout (`work`): rows changed under the
    // pages laid out make them again (`again`, the layout forgotten first,
    // pagesReplaced told); a fault keeps the document at fault. Whether the
    // step was the last.
    bool runStep(const std::function<bool()> &work, const std::function<bool()> &again);
};

// The progress of a print or an export of `document` while it lives, with
// a Cancel: laying the pages out steps it by the rows laid out, painting
// them by the pages. Shown when the report shows progress; a Cancel raises
// ReportStopped with `stopped` (what was not done) from the next step.
class ReportProgress {
public:
    ReportProgress(ReportDocument &document, const QString &doing, const QString &stopped);
    ~ReportProgress();
    ReportProgress(const ReportProgress &) = delete;
    ReportProgress &operator=(const ReportProgress &) = delete;
    void step(int done, int total);

private:
    ReportDocument &document_;
    ReportProgress *outer_;
    std::unique_ptr<ProgressShown> shown_;
    QString stopped_;
};

} // namespace platform
