#pragma once
// The report viewer control: shows a report's pages as they are laid out
// (the first page at once, a progress line while the rest follow), with
// page navigation, zoom, a group tree, printing with a printer choice and
// export to PDF or a spreadsheet.
//
// The report viewer window drives it as the system's code drove its viewer
// control by dispatch id: 250 setReportSource, 265 ViewReport, 352
// PrintReport, and the Boolean display options 251, 253 and 259 (see
// setOption).

#include "platform/report/report.h"

#include <QWidget>

#include <functional>
#include <memory>

class QPrinter;

namespace platform {

class ReportDocument;

class ReportViewer : public QWidget {
    Q_OBJECT
public:
    explicit ReportViewer(QWidget *parent = nullptr);
    ~ReportViewer() override;

    // The report to show (not owned; it must outlive its showing).
    void setReportSource(Report *report);
    Report *reportSource() const { return report_; }
    // Renders the report source and shows its first page as soon as it is
    // laid out; the rest is laid out in the background of the event loop.
    // Raises ReportError when the report cannot be read.
    void ViewReport();
    // Prints with a printer choice (the chooser hook; a print dialog unless
    // set). The choice is offered the document's name (documentName); a
    // file chosen that is there already is replaced only when the user
    // agrees, else the choice is offered again. Returns false when the
    // choice was cancelled. Raises ReportError.
    bool PrintReport();
    // What is printed, as a print to a file proposes its name: the report's
    // title (its file's name when it has none), then the number it was
    // asked for, its "Number" or "RequestNum" parameter or else the number
    // the window gives (a result's request).
    QString documentName() const;
    void setDocumentNumber(const QString &number) { documentNumber_ = number; }
    // Exports what is shown: PDF for a ".pdf" name, else a spreadsheet.
    // Printing and exporting lay the viewer's own document out to its end
    // (the rows and pages left, with the progress and Cancel of the print
    // or export) and go from it; only a report whose parameters or formulas
    // changed since it was shown is rendered again, and shown.
    void ExportReport(const QString &path);

    // The Boolean display options set by dispatch id:
    //  251 group tree shown beside the pages (the statistical reports' flag);
    //  253 toolbar shown (navigation, zoom, print, export);
    //  259 status line kept shown (page counter); without it the line shows
    //      only while pages are being laid out.
    // Other ids are ignored. Each option also has its own setter.
    void setOption(int dispatchId, bool on);
    bool option(int dispatchId) const;
    void setDisplayGroupTree(bool on);
    void setDisplayToolbar(bool on);
    void setDisplayStatusBar(bool on);
    void setEnablePrintButton(bool on);
    void setEnableExportButton(bool on);
    bool displayGroupTree() const { return groupTree_; }
    bool displayToolbar() const { return toolbar_; }
    bool displayStatusBar() const { return statusBar_; }

    // Where the print button and PrintReport get their printer; returning
    // false cancels. Tests give a PDF printer without a dialog.
    using PrinterChooser = std::function<bool(QPrinter &)>;
    void setPrinterChooser(PrinterChooser chooser);
    // What the print button (and Ctrl+P) does. The window hosting the viewer
    // routes it through its own Print command, so that a result printed from
    // the toolbar is released and audited, or refused, as the window's own
    // Print button would. Unset, the button calls PrintReport.
    void setPrintHandler(std::function<void()> handler);
    // Where the export button gets its file name; empty cancels.
    using ExportFileChooser = std::function<QString()>;
    void setExportFileChooser(ExportFileChooser chooser);

    // Pages (0-based) and zoom (percent of actual size; 0 = page width).
    int currentPage() const { return page_; }
    int pageCount() const;
    bool isComplete() const;
    void showPage(int index);
    void nextPage() { showPage(page_ + 1); }
    void previousPage() { showPage(page_ - 1); }
    void firstPage() { showPage(0); }
    void lastPage();
    void setZoom(int percent);
    int zoom() const { return zoom_; }
    // The image of the current page as shown.
    QImage currentImage() const;
    // The page counter text ("Page 1 of 3", "Page 1 of 3+" while laying out).
    QString pageText() const;
    ReportDocument *document() const { return document_.get(); }

signals:
    void pageChanged(int page);
    void layoutProgress(int rowsDone, int rowsTotal);
    void layoutCompleted();
    // A failure while laying out in the background (no exception can reach
    // the caller there).
    void failed(const QString &message);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Ui;
    std::unique_ptr<Ui> ui_;
    Report *report_ = nullptr;
    std::unique_ptr<ReportDocument> document_;
    int page_ = 0;
    int zoom_ = 100;
    bool groupTree_ = false, toolbar_ = true, statusBar_ = false;
    // The user cancelled the read of the rest of the rows (the status
    // line's Cancel); printing, exporting or the last page read them anew.
    bool readingStopped_ = false;
    PrinterChooser printerChooser_;
    ExportFileChooser exportChooser_;
    QString documentNumber_;
    std::function<void()> printHandler_;

    void layoutSome();
    void stopReading();
    ReportDocument &documentShown();
    void goOnInBackground(bool wasComplete);
    void refresh();
    void updateControls();
    void fillGroupTree();
    void onExportClicked();
    void onPrintClicked();
};

} // namespace platform
