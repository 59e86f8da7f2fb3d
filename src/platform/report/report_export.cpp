// Printing and exporting a report: every page painted from one document.
#include "platform/database/database.h"
#include "platform/report/report.h"
#include "platform/report/report_document.h"
#include "platform/report/report_expr.h"

#include "platform/dialogs/dialogs.h"
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <xlsxwriter.h>

namespace platform {

namespace {

Report::PrinterFactory &printerFactory()
{
    static Report::PrinterFactory factory;
    return factory;
}

// Paints every page on a painter already begun on `device`; `newPage` starts
// each page after the first.
template <typename NewPage>
void paintAll(ReportDocument &doc, QPainter &painter, double dotsPerMm, int copies, NewPage newPage)
{
    bool first = true;
    for (int copy = 0; copy < copies; ++copy) {
        for (int p = 0; p < doc.pageCount(); ++p) {
            if (!first && !newPage()) throw ReportError(QStringLiteral("the printer refused a new page"));
            first = false;
            doc.paintPage(p, painter, dotsPerMm);
        }
    }
}

// The progress of an export of `doc` to `path`.
ReportProgress exporting(ReportDocument &doc, const QString &path)
{
    return ReportProgress(
        doc, QStringLiteral("Exporting %1 to %2...").arg(doc.title(), path),
        QStringLiteral("The export of %1 was stopped: nothing was written to %2.").arg(doc.title(), path));
}

} // namespace

void ReportDocument::print(QPrinter &printer, int copies)
{
    ReportProgress shown(*this, QStringLiteral("Printing %1...").arg(title_),
                         QStringLiteral("The printing of %1 was stopped: nothing was printed.").arg(title_));
    paginateAll();
    printer.setFullPage(true);
    printer.setPageLayout(pageLayout());
    // A printer that makes copies itself gets the pages once.
    int passes = std::max(1, copies);
    if (printer.outputFormat() == QPrinter::NativeFormat && printer.supportsMultipleCopies()) {
        printer.setCopyCount(passes);
        passes = 1;
    }
    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError(QStringLiteral("the printer %1 cannot print").arg(printer.printerName()));
    try {
        paintAll(*this, painter, printer.resolution() / 25.4, passes, [&] { return printer.newPage(); });
    } catch (const ReportStopped &) {
        // The job is abandoned; a file printed to keeps nothing of it.
        printer.abort();
        painter.end();
        if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
            QFile::remove(printer.outputFileName());
        throw;
    }
    if (!painter.end()) throw ReportError(QStringLiteral("printing failed"));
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
    printer->setFullPage(true);
    printer->setPageLayout(doc->pageLayout());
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
    auto doc = Render();
    const ReportProgress shown = exporting(*doc, path);
    doc->paginateAll();
    QPdfWriter writer(path);
    constexpr int Dpi = 600;
    writer.setResolution(Dpi);
    writer.setPageLayout(doc->pageLayout());
    writer.setTitle(ReportTitle());
    writer.setCreator(QStringLiteral("Radiology"));
    QPainter painter;
    if (!painter.begin(&writer)) throw ReportError(QStringLiteral("cannot write %1").arg(path));
    try {
        paintAll(*doc, painter, Dpi / 25.4, 1, [&] { return writer.newPage(); });
    } catch (const ReportStopped &) {
        painter.end();
        QFile::remove(path);
        throw;
    }
    if (!painter.end() || !QFileInfo(path).isFile())
        throw ReportError(QStringLiteral("cannot write %1").arg(path));
}

void Report::ExportToSpreadsheet(const QString &path, bool headings)
{
    auto doc = Render();
    ReportDocument::Table table;
    {
        // Stopped while the rows are read, before anything is written.
        const ReportProgress shown = exporting(*doc, path);
        table = doc->detailTable();
    }
    lxw_workbook *book = workbook_new(path.toLocal8Bit().constData());
    if (!book) throw ReportError(QStringLiteral("cannot create %1").arg(path));
    QString sheetName = Name().left(31);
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
    for (const auto &values : table.rows) {
        for (size_t c = 0; c < values.size(); ++c) {
            const QVariant &v = values[c];
            const lxw_col_t col = lxw_col_t(c);
            lxw_format *fmt = formats[c];
            if (valueIsNull(v)) continue;
            if (reporting::isCurrency(v)) {
                worksheet_write_number(sheet, row, col, v.value<Currency>().toDouble(), fmt ? fmt : money);
            } else if (reporting::isNumeric(v)) {
                worksheet_write_number(sheet, row, col, v.toDouble(), fmt);
            } else if (v.typeId() == QMetaType::Bool) {
                worksheet_write_boolean(sheet, row, col, v.toBool(), fmt);
            } else if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate) {
                const QDateTime dt =
                    v.typeId() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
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
    const lxw_error result = workbook_close(book);
    if (result != LXW_NO_ERROR)
        throw ReportError(
            QStringLiteral("cannot write %1: %2").arg(path, QString::fromLatin1(lxw_strerror(result))));
}

} // namespace platform
