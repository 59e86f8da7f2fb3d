// Printing and exporting a report: every page painted from one document.
#include "platform/database/database.h"
#include "platform/report/report.h"
#include "platform/report/report_document.h"
#include "platform/report/report_expr.h"
#include "platform/report/report_sheet.h"
#include "platform/vb/wall_clock.h"

#include "platform/dialogs/dialogs.h"
#include "platform/files/checked_file.h"
#include "platform/printer/print_queue.h"
#include "platform/vb/characters.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <functional>
#include <map>
#include <optional>

#include <xlsxwriter.h>

namespace platform {

namespace {

Report::PrinterFactory &printerFactory()
{
    static Report::PrinterFactory factory;
    return factory;
}

// Paints every page on a painter already begun on `device`; `newPage` starts
// each page after the first, `place` says where each page goes on its sheet.
template <typename NewPage>
void paintAll(ReportDocument &doc, QPainter &painter, double dotsPerMm, int copies, NewPage newPage,
              const std::function<reporting::SheetPlacement(int)> &place = {})
{
    bool first = true;
    for (int copy = 0; copy < copies; ++copy) {
        for (int p = 0; p < doc.pageCount(); ++p) {
            if (!first && !newPage()) throw ReportError(QStringLiteral("the printer refused a new page"));
            first = false;
            const reporting::SheetPlacement at = place ? place(p) : reporting::SheetPlacement{};
            painter.save();
            painter.translate(at.offset * dotsPerMm);
            painter.scale(at.scale, at.scale);
            doc.paintPage(p, painter, dotsPerMm);
            painter.restore();
        }
    }
}

// What `ask` returns; a print queue's refusal raised as the report's error,
// in its words.
template <typename Ask> auto refusalTold(Ask ask)
{
    try {
        return ask();
    } catch (const PrintRefused &e) {
        throw ReportPrintRefused(QString::fromStdString(e.what()));
    }
}

// The progress of an export of `doc` to `path`.
ReportProgress exporting(ReportDocument &doc, const QString &path)
{
    return ReportProgress(
        doc, QStringLiteral("Exporting %1 to %2...").arg(doc.title(), path),
        QStringLiteral("The export of %1 was stopped: nothing was written to %2.").arg(doc.title(), path));
}

// Every page of `doc`, `copies` times, in a PDF file written whole or not
// at all: Qt's PDF output ends well whatever became of its writes, so the
// file written through is the one that knows.
void writePdf(ReportDocument &doc, const QString &path, int dpi, const QPageLayout &layout,
              const QString &title, int copies)
{
    CheckedFile file(path);
    try {
        file.begin();
        {
            QPdfWriter writer(&file);
            writer.setResolution(dpi);
            writer.setPageLayout(layout);
            writer.setTitle(title);
            writer.setCreator(QStringLiteral("Radiology"));
            QPainter painter;
            if (!painter.begin(&writer))
                throw FileWriteError(path, QStringLiteral("no PDF could be made of the report"));
            paintAll(doc, painter, dpi / 25.4, copies, [&] { return writer.newPage(); });
            painter.end();
        }
        file.commit();
    } catch (const FileWriteError &e) {
        throw ReportError(e.message());
    }
}

} // namespace

void ReportDocument::print(QPrinter &printer, int copies)
{
    ReportProgress shown(*this, QStringLiteral("Printing %1...").arg(title_),
                         QStringLiteral("The printing of %1 was stopped: nothing was printed.").arg(title_));
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
    // Qt's printer with no printer behind it (none installed, or no print
    // system at all) is one without a name, or a PDF printer without a file.
    if (!toFile && (printer.outputFormat() == QPrinter::PdfFormat || printer.printerName().isEmpty())) {
        // A print service that does not answer lists no printer at all.
        if (!PrintServiceAnswers())
            throw ReportPrintRefused(QStringLiteral(
                "The print service of this workstation does not answer (it is not running, or cannot be "
                "reached), so no printer can be found: nothing was printed. Have the print service started, "
                "then print again."));
        throw ReportError(QStringLiteral("No printer is installed on this workstation: nothing was printed. "
                                         "Install a printer, or print to a PDF file."));
    }
    // A queue that takes no job now is told before the pages are laid out.
    std::optional<PrintJobWatch> watch;
    if (!toFile) watch = refusalTold([&] { return PrintJobWatch(printer.printerName(), printer.docName()); });
    paginateAll();
    // A printer that makes copies itself gets the pages once.
    int passes = std::max(1, copies);
    if (toFile) {
        printer.setFullPage(true);
        printer.setPageLayout(pageLayout());
        writePdf(*this, printer.outputFileName(), printer.resolution(), printer.pageLayout(),
                 printer.docName(), passes);
        return;
    }
    // The sheet the print dialog left, or that SetPrinterPaper chose, is
    // kept; a printer given no paper of its own list (another printer chosen
    // in the dialog keeps the paper it had) gets one.
    const QList<QPageSize> listed = QPrinterInfo(printer).supportedPageSizes();
    if (!listed.isEmpty() && !listed.contains(printer.pageLayout().pageSize()))
        reporting::SetPrinterPaper(printer, pageLayout());
    printer.setFullPage(true);
    const QSizeF page = pageLayout().fullRect(QPageLayout::Millimeter).size();
    const reporting::PrintSheet sheet = reporting::PrintSheet::Of(printer, page);
    if (sheet.printable.isEmpty())
        throw ReportError(
            QStringLiteral("The printer %1 prints nothing on its paper (%2): nothing was printed. "
                           "Choose another paper or printer and print again.")
                .arg(printer.printerName(), printer.pageLayout().pageSize().name()));
    std::map<int, reporting::SheetPlacement> placed;
    const auto place = [&](int index) {
        if (sheet.takesWholePage()) return reporting::SheetPlacement{sheet.corner(), 1};
        auto it = placed.find(index);
        if (it == placed.end()) {
            const QRectF content =
                reporting::PaintedBox([&](QPainter &painter, double k) { paintPage(index, painter, k); },
                                      page, printer.resolution());
            it = placed.emplace(index, sheet.place(content)).first;
        }
        return it->second;
    };
    if (printer.supportsMultipleCopies()) {
        printer.setCopyCount(passes);
        passes = 1;
    }
    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError(QStringLiteral("The printer %1 did not take the report: nothing was printed.")
                              .arg(printer.printerName()));
    try {
        paintAll(
            *this, painter, printer.resolution() / 25.4, passes, [&] { return printer.newPage(); }, place);
    } catch (const ReportStopped &) {
        // The job is abandoned: nothing of it is printed.
        printer.abort();
        painter.end();
        throw;
    }
    if (!painter.end())
        throw ReportError(
            QStringLiteral("The printer %1 did not take the whole report.").arg(printer.printerName()));
    // Qt's engine ends well whatever the print service answered: the
    // service is asked what became of the job.
    refusalTold([&] {
        watch->Taken();
        return 0;
    });
}

void Report::SetPrinterFactory(PrinterFactory factory)
{
    printerFactory() = std::move(factory);
}

void Report::PrintOut(bool promptUser, int copies)
{
    if (copies < 1) copies = 1;
    auto doc = Render();
    std::unique_ptr<QPrinter> printer =
        printerFactory() ? printerFactory()() : std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!printer) throw ReportError(QStringLiteral("no printer is available"));
    reporting::SetPrinterPaper(*printer, doc->pageLayout());
    printer->setDocName(ReportTitle().isEmpty() ? Name() : ReportTitle());
    if (promptUser) {
        if (!CurrentDialogs().ChoosePrinter(*printer)) return;
    }
    doc->print(*printer, copies);
}

void Report::Export(bool promptUser)
{
    Q_UNUSED(promptUser); // the engine has no export dialog; callers choose the file
    const ReportExportOptions &o = exportOptions_;
    if (o.DestinationType != ExportDestination::DiskFile)
        throw ReportError(QStringLiteral("only disk files are export destinations"));
    if (o.DiskFileName.isEmpty()) throw ReportError(QStringLiteral("no export file name is set"));
    if (o.FormatType == ExportFormat::Pdf)
        ExportToPdf(o.DiskFileName);
    else
        ExportToSpreadsheet(o.DiskFileName, o.ExcelTabHasColumnHeadings);
}

void Report::ExportToPdf(const QString &path)
{
    ExportToPdf(path, *Render());
}

void Report::ExportToPdf(const QString &path, ReportDocument &doc)
{
    doc.showsProgress_ = DisplayProgressDialog;
    const ReportProgress shown = exporting(doc, path);
    doc.paginateAll();
    constexpr int Dpi = 600;
    writePdf(doc, path, Dpi, doc.pageLayout(), ReportTitle(), 1);
}

void Report::ExportToSpreadsheet(const QString &path, bool headings)
{
    ExportToSpreadsheet(path, headings, *Render());
}

void Report::ExportToSpreadsheet(const QString &path, bool headings, ReportDocument &doc)
{
    doc.showsProgress_ = DisplayProgressDialog;
    ReportDocument::Table table;
    {
        // Stopped while the rows are read, before anything is written.
        const ReportProgress shown = exporting(doc, path);
        table = doc.detailTable();
    }
    // The library writes a workbook only to a path of its own, and says
    // little of a write that failed: it makes the workbook in a folder of
    // the temporary folder, whence it is copied whole to its place.
    QTemporaryDir made(QDir(TemporaryFolder()).filePath(QStringLiteral("radiology-workbook-XXXXXX")));
    if (!made.isValid())
        throw ReportError(
            FileWriteError(path, QStringLiteral("no workbook can be made in the temporary folder: ") +
                                     WhyFolderRefusesWrites(TemporaryFolder()))
                .message());
    const QString madePath = made.filePath(QStringLiteral("workbook.xlsx"));
    const QByteArray tmpdir = QFile::encodeName(made.path());
    lxw_workbook_options options{};
    options.tmpdir = const_cast<char *>(tmpdir.constData());
    lxw_workbook *book = workbook_new_opt(QFile::encodeName(madePath).constData(), &options);
    if (!book)
        throw ReportError(FileWriteError(path, QStringLiteral("no workbook can be made: ") +
                                                   WhyFolderRefusesWrites(made.path()))
                              .message());
    QString sheetName = LeftCharacters(Name(), 31);
    for (QChar &c : sheetName) {
        if (QStringLiteral("[]:*?/\\").contains(c)) c = QLatin1Char('_');
    }
    lxw_worksheet *sheet =
        workbook_add_worksheet(book, sheetName.isEmpty() ? nullptr : sheetName.toUtf8().constData());
    lxw_format *bold = workbook_add_format(book);
    format_set_bold(bold);
    std::vector<lxw_format *> formats;
    std::vector<lxw_format *> dateFormats;
    for (const QString &f : table.formats) {
        lxw_format *fmt = nullptr;
        if (!f.isEmpty()) {
            fmt = workbook_add_format(book);
            format_set_num_format(fmt, f.toUtf8().constData());
        }
        formats.push_back(fmt);
    }
    lxw_format *money = workbook_add_format(book);
    format_set_num_format(money, "#,##0.00");
    lxw_format *date = workbook_add_format(book);
    format_set_num_format(date, "mm/dd/yyyy");
    lxw_format *dateTime = workbook_add_format(book);
    format_set_num_format(dateTime, "mm/dd/yyyy hh:mm AM/PM");

    lxw_row_t row = 0;
    if (headings) {
        for (int c = 0; c < table.headings.size(); ++c)
            worksheet_write_string(sheet, 0, lxw_col_t(c), table.headings[c].toUtf8().constData(), bold);
        row = 1;
    }
    // A cell's own number format (a number the page shows through ToText),
    // one workbook format each.
    std::map<QString, lxw_format *> cellFormats;
    const auto formatOf = [&](const QString &f) {
        lxw_format *&made = cellFormats[f];
        if (!made) {
            made = workbook_add_format(book);
            format_set_num_format(made, f.toUtf8().constData());
        }
        return made;
    };
    for (const auto &values : table.rows) {
        for (size_t c = 0; c < values.size(); ++c) {
            const QVariant &v = values[c].value;
            const lxw_col_t col = lxw_col_t(c);
            lxw_format *fmt = values[c].format.isEmpty() ? formats[c] : formatOf(values[c].format);
            if (valueIsNull(v)) continue;
            if (reporting::isCurrency(v)) {
                worksheet_write_number(sheet, row, col, v.value<Currency>().toDouble(), fmt ? fmt : money);
            } else if (reporting::isNumeric(v)) {
                worksheet_write_number(sheet, row, col, v.toDouble(), fmt);
            } else if (v.typeId() == QMetaType::Bool) {
                worksheet_write_boolean(sheet, row, col, v.toBool(), fmt);
            } else if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate) {
                const QDateTime dt =
                    v.typeId() == QMetaType::QDate ? platform::WallClock(v.toDate()) : v.toDateTime();
                lxw_datetime when = {dt.date().year(), dt.date().month(),  dt.date().day(),
                                     dt.time().hour(), dt.time().minute(), double(dt.time().second())};
                worksheet_write_datetime(sheet, row, col, &when,
                                         fmt ? fmt : (dt.time() == QTime(0, 0) ? date : dateTime));
            } else {
                worksheet_write_string(sheet, row, col, valueText(v).toUtf8().constData(), fmt);
            }
        }
        ++row;
    }
    for (int c = 0; c < table.headings.size(); ++c)
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), 16, nullptr);
    errno = 0;
    const lxw_error result = workbook_close(book);
    const int error = errno;
    if (result != LXW_NO_ERROR) {
        // The library's own words name its zip layer ("ZIP_ERRNO"): the
        // cause is the system's error, or else the folder's state.
        QString cause = error ? WriteFailureCause(error, made.path()) : WhyFolderRefusesWrites(made.path());
        if (cause.isEmpty()) cause = QString::fromLatin1(lxw_strerror(result));
        throw ReportError(
            FileWriteError(path, QStringLiteral("the workbook could not be made: ") + cause).message());
    }
    try {
        CopyWholeFile(madePath, path);
    } catch (const FileWriteError &e) {
        throw ReportError(e.message());
    }
}

} // namespace platform
