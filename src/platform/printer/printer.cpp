#include "platform/printer/printer.h"

#include "platform/dialogs/dialogs.h"
#include "platform/files/checked_file.h"
#include "platform/forms/units.h"
#include "platform/printer/print_queue.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

#include <algorithm>
#include <optional>
#include <vector>

namespace platform {

namespace {

struct PdfPrinter {
    QString name;
    QString file; // empty: asked when a document starts
};

std::vector<PdfPrinter> &pdfPrinters()
{
    static std::vector<PdfPrinter> list{{QStringLiteral("Print to PDF"), QString()}};
    return list;
}

const PdfPrinter *findPdf(const QString &name)
{
    for (const PdfPrinter &p : pdfPrinters())
        if (p.name.compare(name, Qt::CaseInsensitive) == 0) return &p;
    return nullptr;
}

struct PaperCode {
    int code;
    QPageSize::PageSizeId id;
};

const PaperCode kPapers[] = {
    {vbPRPSLetter, QPageSize::Letter},
    {2, QPageSize::Letter},
    {vbPRPSTabloid, QPageSize::Tabloid},
    {vbPRPSLedger, QPageSize::Ledger},
    {vbPRPSLegal, QPageSize::Legal},
    {vbPRPSStatement, QPageSize::Statement},
    {vbPRPSExecutive, QPageSize::Executive},
    {vbPRPSA3, QPageSize::A3},
    {vbPRPSA4, QPageSize::A4},
    {10, QPageSize::A4},
    {vbPRPSA5, QPageSize::A5},
    {vbPRPSB4, QPageSize::B4},
    {vbPRPSB5, QPageSize::B5},
    {vbPRPSFolio, QPageSize::Folio},
};

constexpr int kUserPaper = 256;

} // namespace

QStringList Printers()
{
    QStringList names = QPrinterInfo::availablePrinterNames();
    for (const PdfPrinter &p : pdfPrinters())
        names << p.name;
    return names;
}

bool SelectPrinter(const QString &deviceName)
{
    for (const QString &name : Printers())
        if (name.compare(deviceName, Qt::CaseInsensitive) == 0) {
            Printer().useDevice(name);
            return true;
        }
    return false;
}

void AddPdfPrinter(const QString &deviceName, const QString &file)
{
    RemovePdfPrinter(deviceName);
    pdfPrinters().push_back({deviceName, file});
}

void RemovePdfPrinter(const QString &deviceName)
{
    auto &list = pdfPrinters();
    list.erase(std::remove_if(
                   list.begin(), list.end(),
                   [&](const PdfPrinter &p) { return p.name.compare(deviceName, Qt::CaseInsensitive) == 0; }),
               list.end());
}

PrinterObject &Printer()
{
    static PrinterObject printer;
    return printer;
}

// ---- the printer object -------------------------------------------------------

struct PrinterObject::Impl {
    QString device;
    bool pdf = false;
    std::unique_ptr<QPrinter> printer;
    // A PDF printer's document in progress: the pages go to `writer`, which
    // writes them to `file`. Qt's own PDF output says nothing of a write
    // that failed; the file records each one.
    std::unique_ptr<CheckedFile> file;
    std::unique_ptr<QPdfWriter> writer;
    // A document in progress on a printer of the print service: what
    // became of it is asked when it ends.
    std::optional<PrintJobWatch> watch;
    QPainter painter;
    QString documentName;
    int paperSize = 0; // 0: the printer's own paper
    int quality = vbPRPQHigh;
    int scaleMode = vbTwips;
    QFont font{QStringLiteral("Arial"), 10};
};

QString ProposedPdfFile(const QString &document)
{
    QString name = (document.simplified() + QLatin1Char(' ') +
                    QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")))
                       .trimmed();
    for (QChar &c : name)
        if (QStringLiteral("/\\:*?\"<>|").contains(c) || c.unicode() < 32) c = QLatin1Char('-');
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
    return QDir(folder).filePath(name + QStringLiteral(".pdf"));
}

PrinterObject::PrinterObject() : d_(std::make_unique<Impl>()) {}

void PrinterObject::SetDocumentName(const QString &name)
{
    d_->documentName = name;
}

PrinterObject::~PrinterObject()
{
    if (d_->painter.isActive()) d_->painter.end();
}

void PrinterObject::useDevice(const QString &deviceName)
{
    if (d_->painter.isActive()) EndDoc();
    d_->device = deviceName;
    d_->pdf = findPdf(deviceName) != nullptr;
    if (d_->pdf) {
        d_->printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        d_->printer->setOutputFormat(QPrinter::PdfFormat);
        d_->printer->setPageSize(QPageSize(QPageSize::Letter)); // a US workstation's paper
    } else {
        d_->printer =
            std::make_unique<QPrinter>(QPrinterInfo::printerInfo(deviceName), QPrinter::HighResolution);
    }
    d_->printer->setPageOrientation(QPageLayout::Portrait);
    d_->paperSize = 0;
    d_->quality = vbPRPQHigh;
    d_->scaleMode = vbTwips;
    d_->font = QFont(QStringLiteral("Arial"), 10);
    foreColor_ = 0;
    currentX_ = currentY_ = 0;
    page_ = 1;
}

// The printer, chosen on first use: the workstation's default, else the
// first installed.
QPrinter &PrinterObject::device() const
{
    if (!d_->printer) {
        auto *self = const_cast<PrinterObject *>(this);
        const QPrinterInfo def = QPrinterInfo::defaultPrinter();
        const QStringList all = Printers();
        if (!def.isNull())
            self->useDevice(def.printerName());
        else if (!all.isEmpty())
            self->useDevice(all.first());
    }
    if (!d_->printer) throw PrinterError();
    return *d_->printer;
}

QString PrinterObject::DeviceName() const
{
    device();
    return d_->device;
}

int PrinterObject::PaperSize() const
{
    QPrinter &p = device();
    if (d_->paperSize) return d_->paperSize;
    const QPageSize::PageSizeId id = p.pageLayout().pageSize().id();
    for (const PaperCode &c : kPapers)
        if (c.id == id) return c.code;
    return kUserPaper;
}

void PrinterObject::SetPaperSize(int code)
{
    QPrinter &p = device();
    for (const PaperCode &c : kPapers)
        if (c.code == code) {
            if (!p.setPageSize(QPageSize(c.id))) throw PrinterError();
            d_->paperSize = code;
            return;
        }
    throw PrinterError(QStringLiteral("Invalid paper size: %1").arg(code));
}

int PrinterObject::Orientation() const
{
    QPrinter &p = device();
    return p.pageLayout().orientation() == QPageLayout::Landscape ? vbPRORLandscape : vbPRORPortrait;
}

void PrinterObject::SetOrientation(int orientation)
{
    QPrinter &p = device();
    if (orientation != vbPRORPortrait && orientation != vbPRORLandscape)
        throw PrinterError(QStringLiteral("Invalid orientation: %1").arg(orientation));
    p.setPageOrientation(orientation == vbPRORLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

int PrinterObject::PrintQuality() const
{
    device();
    return d_->quality;
}

void PrinterObject::SetPrintQuality(int quality)
{
    device();
    d_->quality = quality;
}

int PrinterObject::Copies() const
{
    return device().copyCount();
}

void PrinterObject::SetCopies(int copies)
{
    device().setCopyCount(std::max(1, copies));
}

double PrinterObject::Width() const
{
    return device().pageLayout().fullRectPoints().width() * 20.0;
}

double PrinterObject::Height() const
{
    return device().pageLayout().fullRectPoints().height() * 20.0;
}

int PrinterObject::ScaleMode() const
{
    return d_->scaleMode;
}

void PrinterObject::SetScaleMode(int mode)
{
    d_->scaleMode = mode;
}

double PrinterObject::toTwips(double value, int mode, bool horizontal) const
{
    switch (mode) {
    case vbPoints:
        return value * 20.0;
    case vbPixels:
        return value * (horizontal ? TwipsPerPixelX() : TwipsPerPixelY());
    case vbCharacters:
        return value * (horizontal ? 120.0 : 240.0);
    case vbInches:
        return value * 1440.0;
    case vbMillimeters:
        return value * 1440.0 / 25.4;
    case vbCentimeters:
        return value * 1440.0 / 2.54;
    default:
        return value;
    }
}

double PrinterObject::ScaleX(double value, int from, int to) const
{
    return toTwips(value, from, true) / toTwips(1.0, to, true);
}

double PrinterObject::ScaleY(double value, int from, int to) const
{
    return toTwips(value, from, false) / toTwips(1.0, to, false);
}

double PrinterObject::ScaleWidth() const
{
    const QRectF r = device().pageLayout().paintRectPoints();
    return ScaleX(r.width() * 20.0, vbTwips, d_->scaleMode);
}

double PrinterObject::ScaleHeight() const
{
    const QRectF r = device().pageLayout().paintRectPoints();
    return ScaleY(r.height() * 20.0, vbTwips, d_->scaleMode);
}

int PrinterObject::PhysicalOffsetX() const
{
    QPrinter &p = device();
    return p.pageLayout().paintRectPixels(p.resolution()).left();
}

int PrinterObject::PhysicalOffsetY() const
{
    QPrinter &p = device();
    return p.pageLayout().paintRectPixels(p.resolution()).top();
}

double PrinterObject::TwipsPerPixelX() const
{
    return 1440.0 / device().resolution();
}

double PrinterObject::TwipsPerPixelY() const
{
    return TwipsPerPixelX();
}

QString PrinterObject::FontName() const
{
    return d_->font.family();
}
void PrinterObject::SetFontName(const QString &family)
{
    d_->font.setFamily(family);
}
double PrinterObject::FontSize() const
{
    return d_->font.pointSizeF();
}
void PrinterObject::SetFontSize(double points)
{
    if (points > 0) d_->font.setPointSizeF(points);
}
bool PrinterObject::FontBold() const
{
    return d_->font.bold();
}
void PrinterObject::SetFontBold(bool on)
{
    d_->font.setBold(on);
}
bool PrinterObject::FontItalic() const
{
    return d_->font.italic();
}
void PrinterObject::SetFontItalic(bool on)
{
    d_->font.setItalic(on);
}
bool PrinterObject::FontUnderline() const
{
    return d_->font.underline();
}
void PrinterObject::SetFontUnderline(bool on)
{
    d_->font.setUnderline(on);
}

void PrinterObject::begin()
{
    if (d_->painter.isActive()) return;
    QPrinter &p = device();
    QPaintDevice *target = &p;
    if (d_->pdf) {
        const PdfPrinter *pdf = findPdf(d_->device);
        QString file = pdf ? pdf->file : QString();
        if (file.isEmpty()) {
            FileDialogRequest ask;
            ask.title = QStringLiteral("Save Print Output As");
            ask.filter = QStringLiteral("PDF Document (*.pdf)|*.pdf");
            ask.defaultExt = QStringLiteral("pdf");
            const QFileInfo proposed(ProposedPdfFile(d_->documentName));
            ask.initialDir = proposed.absolutePath();
            if (!d_->documentName.isEmpty()) ask.fileName = proposed.fileName();
            // A file that is there already is replaced only when the user
            // says so; otherwise he names another.
            do {
                const auto chosen = CurrentDialogs().SaveFile(ask);
                if (!chosen) throw PrintCancelled();
                file = *chosen;
            } while (!MayReplaceFile(file));
        }
        auto written = std::make_unique<CheckedFile>(file);
        try {
            written->begin();
        } catch (const FileWriteError &e) {
            throw PrintFileError(e.message());
        }
        d_->writer = std::make_unique<QPdfWriter>(written.get());
        d_->writer->setResolution(p.resolution());
        d_->writer->setPageLayout(p.pageLayout());
        d_->writer->setTitle(d_->documentName);
        d_->writer->setCreator(QStringLiteral("Radiology"));
        d_->file = std::move(written);
        target = d_->writer.get();
    } else if (!p.printerName().isEmpty()) {
        // The job bears the document's name in the queue, and a queue that
        // takes no job now is told before anything is drawn.
        p.setDocName(d_->documentName);
        d_->watch.emplace(p.printerName(), d_->documentName);
    }
    if (!d_->painter.begin(target)) {
        d_->writer.reset();
        d_->file.reset();
        d_->watch.reset();
        throw PrinterError();
    }
    page_ = 1;
}

QPainter *PrinterObject::hDC()
{
    begin();
    return &d_->painter;
}

QPaintDevice *PrinterObject::Device() const
{
    return &device();
}

double PrinterObject::TextWidth(const QString &text) const
{
    QPrinter &p = device();
    const QFontMetricsF fm(d_->font, &p);
    double widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return ScaleX(widest * TwipsPerPixelX(), vbTwips, d_->scaleMode);
}

double PrinterObject::TextHeight(const QString &text) const
{
    QPrinter &p = device();
    const QFontMetricsF fm(d_->font, &p);
    const auto lines = text.count(QLatin1Char('\n')) + 1;
    return ScaleY(fm.height() * lines * TwipsPerPixelY(), vbTwips, d_->scaleMode);
}

void PrinterObject::Print(const QString &text)
{
    begin();
    QPainter &painter = d_->painter;
    QPrinter &p = *d_->printer;
    painter.setFont(d_->font);
    painter.setPen(ToQColor(foreColor_));
    const QFontMetricsF fm(d_->font, &p);
    const double perPixel = TwipsPerPixelX();
    const double x = toTwips(currentX_, d_->scaleMode, true) / perPixel;
    double y = toTwips(currentY_, d_->scaleMode, false) / perPixel;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        painter.drawText(QPointF(x, y + fm.ascent()), line);
        y += fm.height();
    }
    currentX_ = 0;
    currentY_ = ScaleY(y * perPixel, vbTwips, d_->scaleMode);
}

void PrinterObject::PaintPicture(const QPixmap &picture, double x, double y, double width, double height)
{
    begin();
    const double perPixel = TwipsPerPixelX();
    const QRectF target(toTwips(x, d_->scaleMode, true) / perPixel,
                        toTwips(y, d_->scaleMode, false) / perPixel,
                        width < 0 ? picture.width() * (d_->printer->resolution() / 96.0)
                                  : toTwips(width, d_->scaleMode, true) / perPixel,
                        height < 0 ? picture.height() * (d_->printer->resolution() / 96.0)
                                   : toTwips(height, d_->scaleMode, false) / perPixel);
    d_->painter.drawPixmap(target, picture, QRectF(picture.rect()));
}

void PrinterObject::NewPage()
{
    begin();
    if (d_->writer) {
        // A paper or orientation set during the document holds from here.
        d_->writer->setPageLayout(d_->printer->pageLayout());
        if (!d_->writer->newPage()) throw PrinterError();
    } else if (!d_->printer->newPage()) {
        throw PrinterError();
    }
    ++page_;
    currentX_ = currentY_ = 0;
}

void PrinterObject::EndDoc()
{
    d_->documentName.clear();
    page_ = 1;
    currentX_ = currentY_ = 0;
    const bool ended = !d_->painter.isActive() || d_->painter.end();
    d_->writer.reset();
    std::unique_ptr<CheckedFile> file = std::move(d_->file);
    std::optional<PrintJobWatch> watch = std::move(d_->watch);
    d_->watch.reset();
    if (!ended) throw PrinterError();
    // Qt's engine ends well whatever the print service answered: the
    // service is asked what became of the job (PrintRefused).
    if (watch) watch->Taken();
    // The painter ends well whatever became of the PDF's writes: only the
    // file knows.
    if (file) {
        try {
            file->commit();
        } catch (const FileWriteError &e) {
            throw PrintFileError(e.message());
        }
    }
}

void PrinterObject::KillDoc()
{
    d_->documentName.clear();
    if (d_->painter.isActive()) {
        if (!d_->writer) d_->printer->abort();
        d_->painter.end();
    }
    // A PDF not committed never takes the place of the file that was there.
    d_->writer.reset();
    d_->file.reset();
    d_->watch.reset();
    page_ = 1;
    currentX_ = currentY_ = 0;
}

} // namespace platform
