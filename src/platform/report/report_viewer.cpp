/*
 * Shows a report one page at a time in a widget, with zoom, group tree, printing and export, while
 * the rest of the report is read and laid out in the background. ViewReport renders a document and
 * lays out the first page; a one-shot timer then drives layoutSome, which reads rows and later
 * adds pages until the document is complete. Commands that need the whole document stop that timer
 * first, and start it again if work is left. What the user sees goes through refresh, which paints
 * the current page, and updateControls, which derives buttons and status from the document's
 * state.
 */
#include "platform/report/report_viewer.h"

#include "platform/dialogs/dialogs.h"
#include "platform/report/report_document.h"
#include "platform/report/report_sheet.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace platform {

namespace {
// Pixels per inch at 100 % zoom; a zoom of 150 paints the page at 96 * 150 / 100 = 144 dpi.
constexpr double ScreenDpi = 96.0;
constexpr int PagesPerSlice = 2; // laid out per turn of the event loop
// How often a read waiting for a log-in looks again (nothing is sent to
// the server while it waits).
constexpr int LogInLookMs = 200;
} // namespace

// The widgets belong to their Qt parents, so these are plain pointers; only the picture of the
// current page is held by value. A null image means that no page is painted, which showPage relies
// on.
struct ReportViewer::Ui {
    QToolBar *toolbar = nullptr;
    QAction *first = nullptr, *previous = nullptr, *next = nullptr, *last = nullptr;
    QAction *print = nullptr, *exportAction = nullptr, *tree = nullptr;
    QLabel *pageLabel = nullptr;
    QComboBox *zoom = nullptr;
    QSplitter *splitter = nullptr;
    QTreeWidget *groups = nullptr;
    QScrollArea *scroll = nullptr;
    QLabel *pageView = nullptr;
    QWidget *status = nullptr;
    QLabel *statusText = nullptr;
    QProgressBar *progress = nullptr;
    QPushButton *cancel = nullptr; // stops the read of the rest of the rows
    QTimer *timer = nullptr;
    QImage image;
};

ReportViewer::ReportViewer(QWidget *parent) : QWidget(parent), ui_(std::make_unique<Ui>())
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ui_->toolbar = new QToolBar(this);
    ui_->first = ui_->toolbar->addAction(tr("|<"), this, [this] { firstPage(); });
    ui_->previous = ui_->toolbar->addAction(tr("<"), this, [this] { previousPage(); });
    ui_->pageLabel = new QLabel(ui_->toolbar);
    ui_->pageLabel->setMinimumWidth(110);
    ui_->pageLabel->setAlignment(Qt::AlignCenter);
    ui_->toolbar->addWidget(ui_->pageLabel);
    ui_->next = ui_->toolbar->addAction(tr(">"), this, [this] { nextPage(); });
    ui_->last = ui_->toolbar->addAction(tr(">|"), this, [this] { lastPage(); });
    ui_->toolbar->addSeparator();
    ui_->zoom = new QComboBox(ui_->toolbar);
    ui_->zoom->addItem(tr("Page width"), 0);
    for (int z : {50, 75, 100, 125, 150, 200})
        ui_->zoom->addItem(QStringLiteral("%1%").arg(z), z);
    ui_->zoom->setCurrentIndex(ui_->zoom->findData(100));
    // The activated signal comes only from the user's choice, so setZoom may set the list's index
    // itself without being called again.
    connect(ui_->zoom, &QComboBox::activated, this,
            [this](int i) { setZoom(ui_->zoom->itemData(i).toInt()); });
    ui_->toolbar->addWidget(ui_->zoom);
    ui_->toolbar->addSeparator();
    ui_->print = ui_->toolbar->addAction(tr("Print"), this, [this] { onPrintClicked(); });
    ui_->exportAction = ui_->toolbar->addAction(tr("Export"), this, [this] { onExportClicked(); });
    ui_->tree = ui_->toolbar->addAction(tr("Group tree"), this, [this](bool on) { setDisplayGroupTree(on); });
    ui_->tree->setCheckable(true);
    layout->addWidget(ui_->toolbar);
    // The keyboard works whether or not the toolbar is shown.
    const std::pair<QAction *, QKeySequence> keys[] = {{ui_->first, QKeySequence(Qt::CTRL | Qt::Key_Home)},
                                                       {ui_->previous, QKeySequence(Qt::Key_PageUp)},
                                                       {ui_->next, QKeySequence(Qt::Key_PageDown)},
                                                       {ui_->last, QKeySequence(Qt::CTRL | Qt::Key_End)},
                                                       {ui_->print, QKeySequence::Print}};
    for (const auto &[action, key] : keys) {
        action->setShortcut(key);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // The action is added to the viewer as well as to the toolbar, because a shortcut of this
        // context needs a visible widget that holds the action.
        addAction(action);
    }

    ui_->splitter = new QSplitter(this);
    ui_->groups = new QTreeWidget(ui_->splitter);
    ui_->groups->setHeaderHidden(true);
    // Where one click also activates an item, both signals arrive; the second showPage finds the
    // page already painted and returns.
    connect(ui_->groups, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem *item) { showPage(item->data(0, Qt::UserRole).toInt()); });
    connect(ui_->groups, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { showPage(item->data(0, Qt::UserRole).toInt()); });
    ui_->scroll = new QScrollArea(ui_->splitter);
    ui_->scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    ui_->scroll->setBackgroundRole(QPalette::Dark);
    ui_->pageView = new QLabel;
    ui_->pageView->setAlignment(Qt::AlignCenter);
    ui_->scroll->setWidget(ui_->pageView);
    ui_->scroll->setWidgetResizable(false);
    ui_->splitter->setStretchFactor(1, 1);
    ui_->splitter->setSizes({180, 800});
    ui_->groups->hide();
    layout->addWidget(ui_->splitter, 1);

    ui_->status = new QWidget(this);
    auto *statusLayout = new QHBoxLayout(ui_->status);
    statusLayout->setContentsMargins(4, 2, 4, 2);
    ui_->statusText = new QLabel(ui_->status);
    ui_->progress = new QProgressBar(ui_->status);
    ui_->progress->setMaximumWidth(200);
    ui_->progress->hide();
    ui_->cancel = new QPushButton(tr("Cancel"), ui_->status);
    ui_->cancel->hide();
    connect(ui_->cancel, &QPushButton::clicked, this, [this] { stopReading(); });
    statusLayout->addWidget(ui_->statusText, 1);
    statusLayout->addWidget(ui_->progress);
    statusLayout->addWidget(ui_->cancel);
    layout->addWidget(ui_->status);

    ui_->timer = new QTimer(this);
    // Each turn of layoutSome must start the timer again, so stopping it once is enough to halt
    // the background work.
    ui_->timer->setSingleShot(true);
    ui_->timer->setInterval(0);
    connect(ui_->timer, &QTimer::timeout, this, [this] { layoutSome(); });
    updateControls();
}

// Defined here, where Ui is a complete type, as the unique_ptr needs in order to delete it.
ReportViewer::~ReportViewer() = default;

// Only empties the viewer and remembers the report; nothing is rendered until ViewReport, or a
// print or export that needs a document.
void ReportViewer::setReportSource(Report *report)
{
    ui_->timer->stop();
    document_.reset();
    report_ = report;
    page_ = 0;
    ui_->groups->clear();
    ui_->pageView->clear();
    updateControls();
}

void ReportViewer::ViewReport()
{
    // The old document goes before anything that can throw, so a failed call leaves no pages of an
    // earlier report behind, and no pending turn works on it.
    ui_->timer->stop();
    readingStopped_ = false;
    document_.reset();
    page_ = 0;
    ui_->groups->clear();
    if (!report_) throw ReportError(QStringLiteral("the viewer has no report to show"));
    document_ = report_->Render();
    // Even a first page that needs every row (a total of the whole, rows
    // out of the report's order) waits for them on the timer, a slice a
    // turn, never in this call: the window says what it reads, answers
    // meanwhile, and a close ends the read.
    document_->readRowsInSlices();
    connect(document_.get(), &ReportDocument::progress, this, &ReportViewer::layoutProgress);
    // Painted again once the call that made the pages anew has returned.
    connect(
        document_.get(), &ReportDocument::pagesReplaced, this,
        [this] {
            // The new pages may be fewer: with page_ at 7 and 5 pages now, the view falls back to
            // index 4, the last one.
            if (page_ >= pageCount()) page_ = std::max(0, pageCount() - 1);
            refresh();
        },
        Qt::QueuedConnection);
    document_->paginate(1);
    refresh();
    if (document_->isComplete()) {
        fillGroupTree();
        emit layoutCompleted();
    } else {
        // The explicit 0 matters, because a wait for a log-in may have left the timer with its
        // longer interval.
        ui_->timer->start(0);
    }
}

// One turn of the background work. While rows are missing, the turn reads a slice and ends; once
// readRows returns true, the same turn goes on to lay out pages. The timer is started again only
// on the unfinished paths, so completion or an error ends the chain.
void ReportViewer::layoutSome()
{
    if (!document_) return;
    try {
        // The rest of a long report's rows come first, a slice a turn of
        // the event loop: the window answers between two slices, and
        // closing it ends the read (the document goes, and its read).
        if (!document_->allRowsRead() && !document_->readRows()) {
            updateControls();
            ui_->timer->start(document_->waitsForLogIn() ? LogInLookMs : 0);
            return;
        }
        const int before = document_->pageCount();
        const bool done = document_->paginate(PagesPerSlice);
        if (done) {
            fillGroupTree();
            refresh(); // "Page N of M" is known now
            emit layoutCompleted();
            return;
        }
        // The page needs painting only when the first one appears. Later pages leave the visible
        // one as it is, so the label and progress are updated without rendering the image again.
        if (before == 0 && document_->pageCount() > 0)
            refresh();
        else
            updateControls();
        ui_->timer->start(0);
    } catch (const ReportError &e) {
        ui_->statusText->setText(e.message());
        emit failed(e.message());
    }
}

int ReportViewer::pageCount() const
{
    return document_ ? document_->pageCount() : 0;
}

bool ReportViewer::isComplete() const
{
    return document_ && document_->isComplete();
}

void ReportViewer::showPage(int index)
{
    if (!document_) return;
    // The outer max keeps the range valid when there are no pages yet. With 12 pages, -3 becomes 0
    // and 99 becomes 11.
    index = std::clamp(index, 0, std::max(0, pageCount() - 1));
    // A null image lets the same page be tried again after painting it failed.
    if (index == page_ && !ui_->image.isNull()) return;
    page_ = index;
    refresh();
    emit pageChanged(page_);
}

// The user would rather not wait for the rest of the rows: the read ends
// (on the server too), and the pages laid out stay to be seen.
void ReportViewer::stopReading()
{
    if (!document_ || document_->allRowsRead()) return;
    ui_->timer->stop();
    document_->stopReading();
    // The flag changes what updateControls shows: the row count gives way to a notice and Cancel
    // disappears. It is cleared by ViewReport, lastPage, a print or an export, which take the work
    // up again.
    readingStopped_ = true;
    updateControls();
}

// Lays out everything within this call, unlike the timer's slices. The timer is stopped first so
// that layoutSome does not work on the same document if events are handled meanwhile.
void ReportViewer::lastPage()
{
    if (!document_) return;
    ui_->timer->stop();
    readingStopped_ = false;
    try {
        document_->paginateAll();
    } catch (const ReportStopped &e) {
        // The user would rather not wait: the pages go on being laid out
        // in the background, as before.
        ui_->statusText->setText(e.message());
        ui_->timer->start(0);
        return;
    } catch (const ReportError &e) {
        // A page further on could not be laid out (a subreport's query
        // failed): the pages laid out so far stay to be seen.
        showPage(pageCount() - 1);
        // Set after showPage, because its refresh ends in updateControls, which writes the status
        // text anew.
        ui_->statusText->setText(e.message());
        emit failed(e.message());
        return;
    }
    fillGroupTree();
    showPage(pageCount() - 1);
    emit layoutCompleted();
}

void ReportViewer::setZoom(int percent)
{
    // Zero or less means page width and is stored as 0; other values are held to 10 to 400, so 5
    // becomes 10 and 1000 becomes 400.
    zoom_ = percent <= 0 ? 0 : std::clamp(percent, 10, 400);
    const int i = ui_->zoom->findData(zoom_);
    // A zoom that the list does not offer, such as 110, still applies, and the list keeps its
    // former entry.
    if (i >= 0) ui_->zoom->setCurrentIndex(i);
    refresh();
}

QImage ReportViewer::currentImage() const
{
    return ui_->image;
}

// The page number is counted from 1 here and from 0 in page_. A plus marks a count that may still
// grow: "Page 3 of 8+".
QString ReportViewer::pageText() const
{
    if (!document_ || pageCount() == 0) return {};
    return tr("Page %1 of %2%3")
        .arg(page_ + 1)
        .arg(pageCount())
        .arg(isComplete() ? QString() : QStringLiteral("+"));
}

void ReportViewer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (zoom_ == 0) refresh(); // page width follows the window
}

void ReportViewer::refresh()
{
    if (document_ && pageCount() > 0) {
        double dpi = ScreenDpi * (zoom_ > 0 ? zoom_ : 100) / 100.0;
        if (zoom_ == 0) {
            const double widthMm = document_->pageLayout().fullRect(QPageLayout::Millimeter).width();
            const int available = ui_->scroll->viewport()->width() - 20;
            // Page width: an A4 page of 210 mm in a viewport of 820 pixels gets 800 / (210 /
            // 25.4), about 96.8 dpi. A viewport of 70 pixels or less, as before the window has its
            // size, keeps the 100 % resolution.
            if (available > 50) dpi = available / (widthMm / 25.4);
        }
        try {
            ui_->image = document_->pageImage(page_, dpi);
        } catch (const ReportError &e) {
            ui_->image = QImage();
            ui_->statusText->setText(e.message());
            emit failed(e.message());
        }
        ui_->pageView->setPixmap(QPixmap::fromImage(ui_->image));
        ui_->pageView->resize(ui_->image.size());
    }
    updateControls();
}

// Derives the controls' state afresh from the document and the viewer's options, so it can be
// called after any change. The Print and Export buttons are left alone; their state belongs to
// their own setters.
void ReportViewer::updateControls()
{
    const bool has = document_ && pageCount() > 0;
    ui_->first->setEnabled(has && page_ > 0);
    ui_->previous->setEnabled(has && page_ > 0);
    ui_->next->setEnabled(has && (page_ < pageCount() - 1));
    // On the last page known so far, more may follow, so this stays enabled until the layout is
    // complete: on page 4 of 4+ Next is off, but Last is on.
    ui_->last->setEnabled(has && (page_ < pageCount() - 1 || !isComplete()));
    ui_->pageLabel->setText(pageText());
    ui_->toolbar->setVisible(toolbar_);
    ui_->groups->setVisible(groupTree_);
    ui_->tree->setChecked(groupTree_);
    const bool layingOut = document_ && !document_->isComplete();
    // The status row appears during layout even when the option is off, since it holds the
    // progress and the Cancel button.
    ui_->status->setVisible(statusBar_ || layingOut);
    ui_->cancel->setVisible(document_ && !document_->allRowsRead() && !readingStopped_);
    if (document_ && !document_->allRowsRead() && readingStopped_) {
        ui_->progress->hide();
        ui_->statusText->setText(tr("The reading of the rows was stopped: %1").arg(pageText()));
    } else if (document_ && !document_->allRowsRead()) {
        // How many rows there are is known once they are all read.
        ui_->progress->show();
        // A range of 0 to 0 makes the bar a busy indicator without a percentage.
        ui_->progress->setRange(0, 0);
        ui_->statusText->setText(document_->waitsForLogIn()
                                     ? tr("Reading rows waits for the log-in...")
                                     : tr("Reading rows... %L1 read").arg(document_->rowsRead()));
    } else if (document_ && !document_->isComplete()) {
        ui_->progress->show();
        // At least 1, since a report without rows would otherwise give 0 to 0 and show the busy
        // indicator.
        ui_->progress->setRange(0, std::max(1, document_->rowCount()));
        ui_->progress->setValue(document_->rowsLaidOut());
        ui_->statusText->setText(tr("Laying out pages... %1").arg(pageText()));
    } else {
        ui_->progress->hide();
        if (document_) ui_->statusText->setText(pageText());
    }
}

void ReportViewer::fillGroupTree()
{
    ui_->groups->clear();
    if (!document_) return;
    std::vector<QTreeWidgetItem *> parents;
    for (const ReportDocument::GroupEntry &g : document_->groupTree()) {
        auto *item = new QTreeWidgetItem(QStringList{g.text});
        item->setData(0, Qt::UserRole, g.page);
        // parents holds the path to the latest item, one entry per level. For levels 0, 1, 1 the
        // second level-1 entry cuts the path back to one item, so it joins the same parent as its
        // sibling. A jump from 0 to 2 pads the path with a null, and that item goes to the top
        // level.
        parents.resize(size_t(g.level));
        if (g.level > 0 && parents.size() == size_t(g.level) && parents.back())
            parents.back()->addChild(item);
        else
            ui_->groups->addTopLevelItem(item);
        parents.push_back(item);
    }
}

// A print or an export from the viewer goes from the document the viewer
// shows, laid out to its end, never from a second rendering beside it; one
// made before the report's parameters or formulas changed shows another
// report, and is rendered again (the viewer then shows what goes out). The
// background layout waits meanwhile: the progress shown lets timers tick.
ReportDocument &ReportViewer::documentShown()
{
    if (!report_) throw ReportError(QStringLiteral("the viewer has no report to show"));
    if (!document_ || !document_->shows(*report_)) ViewReport();
    // Stopped after ViewReport, which may just have started it.
    ui_->timer->stop();
    readingStopped_ = false;
    return *document_;
}

void ReportViewer::goOnInBackground(bool wasComplete)
{
    refresh();
    if (document_ && document_->isComplete()) {
        // A document that was complete beforehand has had its tree filled and its completion
        // announced, so neither is repeated.
        if (wasComplete) return;
        fillGroupTree();
        emit layoutCompleted();
    } else if (document_) {
        ui_->timer->start(0);
    }
}

bool ReportViewer::PrintReport()
{
    // Taken before printing lays out the rest, so goOnInBackground can tell whether the print
    // completed the document. If documentShown throws, the guard does not exist yet and nothing is
    // resumed.
    const bool wasComplete = documentShown().isComplete();
    // The pages go on being laid out however the print ends.
    const auto goOn = qScopeGuard([this, wasComplete] { goOnInBackground(wasComplete); });
    QPrinter printer(QPrinter::HighResolution);
    reporting::SetPrinterPaper(printer, document_->pageLayout());
    printer.setDocName(documentName());
    // Refusing to replace an existing PDF file leads back to the printer choice; only cancelling
    // that choice gives up the print.
    for (;;) {
        const bool chosen =
            printerChooser_ ? printerChooser_(printer) : CurrentDialogs().ChoosePrinter(printer);
        if (!chosen) return false;
        if (printer.outputFormat() != QPrinter::PdfFormat || MayReplaceFile(printer.outputFileName())) break;
    }
    document_->print(printer, printer.copyCount());
    return true;
}

QString ReportViewer::documentName() const
{
    if (!report_) return QString();
    const QString name = report_->TitleOrName();
    QString number = documentNumber_;
    // The later field wins and blank values are skipped: with documentNumber_ "12", an empty
    // Number and a RequestNum of " 77 ", the name ends in "77".
    for (const char *field : {"Number", "RequestNum"})
        if (const ParameterField *p = report_->FindParameterField(QLatin1String(field), Qt::CaseInsensitive))
            if (!p->Value().toString().trimmed().isEmpty()) number = p->Value().toString().trimmed();
    return number.isEmpty() ? name : name + QLatin1Char(' ') + number;
}

void ReportViewer::ExportReport(const QString &path)
{
    if (!report_) throw ReportError(QStringLiteral("the viewer has no report to export"));
    ReportDocument &shown = documentShown();
    const bool wasComplete = shown.isComplete();
    const auto goOn = qScopeGuard([this, wasComplete] { goOnInBackground(wasComplete); });
    // The file name alone decides the format, in any letter case; a path without the .pdf ending
    // is written as a spreadsheet.
    if (path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        report_->ExportToPdf(path, shown);
    else
        report_->ExportToSpreadsheet(path, report_->ExportOptions().ExcelTabHasColumnHeadings, shown);
}

void ReportViewer::onPrintClicked()
{
    if (!ui_->print->isEnabled()) return;
    // A handler replaces the whole print here, but PrintReport does not consult it, so the handler
    // can call PrintReport without coming back to itself.
    if (printHandler_) {
        printHandler_();
        return;
    }
    try {
        PrintReport();
    } catch (const ReportStopped &e) {
        ui_->statusText->setText(e.message()); // the user's own Cancel
    } catch (const ReportError &e) {
        MsgBox(e.message(), vbExclamation);
    }
}

void ReportViewer::setPrintHandler(std::function<void()> handler)
{
    printHandler_ = std::move(handler);
}

void ReportViewer::onExportClicked()
{
    QString path;
    if (exportChooser_) {
        path = exportChooser_();
    } else {
        FileDialogRequest request;
        request.title = tr("Export");
        request.filter = tr("PDF (*.pdf)|*.pdf|Excel workbook (*.xlsx)|*.xlsx");
        request.defaultExt = QStringLiteral("pdf");
        path = CurrentDialogs().SaveFile(request).value_or(QString());
    }
    // An empty path means cancelled, whether it came from the chooser or the file dialog.
    if (path.isEmpty()) return;
    try {
        ExportReport(path);
    } catch (const ReportStopped &e) {
        ui_->statusText->setText(e.message()); // the user's own Cancel
    } catch (const ReportError &e) {
        MsgBox(e.message(), vbExclamation);
    }
}

// The numbers must match those in option(). An unknown one is ignored here and reads as false
// there.
void ReportViewer::setOption(int dispatchId, bool on)
{
    switch (dispatchId) {
    case 251:
        setDisplayGroupTree(on);
        break;
    case 253:
        setDisplayToolbar(on);
        break;
    case 259:
        setDisplayStatusBar(on);
        break;
    default:
        break;
    }
}

bool ReportViewer::option(int dispatchId) const
{
    switch (dispatchId) {
    case 251:
        return groupTree_;
    case 253:
        return toolbar_;
    case 259:
        return statusBar_;
    default:
        return false;
    }
}

void ReportViewer::setDisplayGroupTree(bool on)
{
    groupTree_ = on;
    updateControls();
}

void ReportViewer::setDisplayToolbar(bool on)
{
    toolbar_ = on;
    updateControls();
}

void ReportViewer::setDisplayStatusBar(bool on)
{
    statusBar_ = on;
    updateControls();
}

// This disables the keyboard shortcut too, because the button and the shortcut share one action.
void ReportViewer::setEnablePrintButton(bool on)
{
    ui_->print->setEnabled(on);
}

void ReportViewer::setEnableExportButton(bool on)
{
    ui_->exportAction->setEnabled(on);
}

// An empty chooser brings back the usual print dialog.
void ReportViewer::setPrinterChooser(PrinterChooser chooser)
{
    printerChooser_ = std::move(chooser);
}

void ReportViewer::setExportFileChooser(ExportFileChooser chooser)
{
    exportChooser_ = std::move(chooser);
}

} // namespace platform
