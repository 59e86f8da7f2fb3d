#include "resultprint/direct_print.h"

#include "resultprint/page_layout.h"
#include "resultprint/result_document.h"

#include "common/state.h"
#include "platform/dialogs/dialogs.h"
#include "platform/printer/print_queue.h"
#include "platform/printer/printer.h"

#include <QPainter>

namespace resultprint {

using common::Prog;

namespace {

const QString kPdfPrinter = QStringLiteral("Print to PDF");

// The printer the program had before a job chose a PDF for itself; put back
// when the job ends, however it ends.
class PrinterChoice {
public:
    ~PrinterChoice()
    {
        if (!previous_.isEmpty()) platform::SelectPrinter(previous_);
    }
    void choose(const QString &name)
    {
        try {
            previous_ = platform::Printer().DeviceName();
        } catch (const platform::PrinterError &) {
            previous_.clear();
        }
        platform::SelectPrinter(name);
    }

private:
    QString previous_;
};

} // namespace

void ShowPrinterErrorMessage()
{
    platform::MsgBox(
        QStringLiteral("Make sure that you have a printer installed.  If a printer is installed, go "
                       "into your printer properties look under the Setup tab, and make sure the ICM "
                       "checkbox is checked and try printing again."),
        platform::vbOKOnly, QStringLiteral("Printer Error"));
}

void SelectPrinterByName(const QString &name)
{
    for (const QString &device : platform::Printers())
        if (device.compare(name, Qt::CaseInsensitive) == 0) {
            platform::SelectPrinter(device);
            return;
        }
}

void ShowNoRoomForResultMessage()
{
    platform::MsgBox(
        QStringLiteral("The result text does not fit in the page layout of this section. Nothing "
                       "was printed; please have the section's print layout corrected."),
        platform::vbExclamation, QStringLiteral("Print Result"));
}

bool PrintResultPages(ResultDocument &doc, const Margins &margins, const QString &revenueId,
                      const QString &requestNum)
{
    PrinterChoice choice;
    const bool zorp = Prog.ClientCode == QLatin1String("ZORP");
    const int answer =
        platform::MsgBox(QStringLiteral("Do you want to Print this to PDF?"),
                         platform::vbYesNo + platform::vbExclamation, QStringLiteral("Print to PDF"));
    // The program's own PDF export: the file is asked for when the job starts.
    const bool toPdf = answer == platform::vbYes;
    if (toPdf) choice.choose(kPdfPrinter);

    platform::PrinterObject &printer = platform::Printer();
    try {
        printer.SetDocumentName(QStringLiteral("Radiology Result ") + requestNum);
        printer.SetPrintQuality(platform::vbPRPQHigh);
        printer.SetPaperSize(zorp ? platform::vbPRPSA4 : platform::vbPRPSLetter);
        printer.SetOrientation(platform::vbPRORPortrait);
        printer.SetScaleMode(platform::vbTwips);

        PageGeometry page;
        page.paperWidth = printer.Width();
        page.paperHeight = printer.Height();
        page.offsetX = printer.PhysicalOffsetX() * printer.TwipsPerPixelX();
        page.offsetY = printer.PhysicalOffsetY() * printer.TwipsPerPixelY();
        page.left = margins.left;
        page.top = margins.top;
        page.right = margins.right;
        page.bottom = margins.bottom;
        const LayoutRow row = ReadLayoutRow(QStringLiteral("1"), revenueId, requestNum);
        const PageRects rects = PrintRects(row, page, Prog.ClientCode == QLatin1String("JURO"));
        // A layout that cannot place the result text prints nothing at all:
        // a page of header and signatures without the result is no report.
        if (!DrawPages(doc, rects, [](int) { return nullptr; }).bodyPlaced) {
            ShowNoRoomForResultMessage();
            return false;
        }
        const int pages = CountPages(doc, rects);

        printer.hDC(); // the job starts here (a PDF asks for its file)
        const PagesDrawn drawn = DrawPages(
            doc, rects,
            [&](int n) {
                if (n > 1) printer.NewPage();
                return printer.hDC();
            },
            [&](QPainter *, int n, bool last) {
                const int lift = (last || zorp) ? 2500 : 2450;
                printer.SetCurrentX(rects.frameRight - 1500);
                printer.SetCurrentY(rects.frameBottom + lift);
                printer.SetFontSize(9);
                printer.SetFontName(QStringLiteral("Arial"));
                printer.SetFontBold(true);
                printer.SetForeColor(0);
                const QString footer = QStringLiteral("Page ") + QString::number(n) + QStringLiteral(" of ") +
                                       QString::number(pages);
                RecordPlacement({n, kPageFooter,
                                 QRect(rects.frameRight - 1500, rects.frameBottom + lift,
                                       int(printer.TextWidth(footer)), int(printer.TextHeight(footer)))});
                printer.Print(footer);
            });
        if (!drawn.bodyPlaced) {
            printer.KillDoc();
            ShowNoRoomForResultMessage();
            return false;
        }
        printer.EndDoc();
        return true;
    } catch (const platform::PrintCancelled &) {
        // A file choice the user cancelled is no fault to report.
        printer.KillDoc();
        return false;
    } catch (const platform::PrintFileError &e) {
        // The file could not be made, or not written whole: nothing of it
        // bears its name, and the result is not released.
        printer.KillDoc();
        platform::MsgBox(platform::ErrorText(e) +
                             QStringLiteral(". Nothing was printed; choose another folder, or make room on "
                                            "that disk, and print again."),
                         platform::vbExclamation, QStringLiteral("Print to PDF"));
        return false;
    } catch (const platform::PrintRefused &e) {
        // The print service took no job: the printer is named, and the
        // result is not released.
        printer.KillDoc();
        platform::MsgBox(platform::ErrorText(e), platform::vbExclamation, QStringLiteral("Printer Error"));
        return false;
    } catch (const platform::PrinterError &) {
        printer.KillDoc();
        if (toPdf)
            platform::MsgBox(
                QStringLiteral("The PDF file could not be written. Choose a folder you may write "
                               "to and print again; nothing was printed."),
                platform::vbExclamation, QStringLiteral("Print to PDF"));
        else
            ShowPrinterErrorMessage();
        return false;
    } catch (const std::exception &e) {
        printer.KillDoc();
        platform::MsgBox(platform::ErrorText(e), platform::vbOKOnly);
        return false;
    }
}

} // namespace resultprint
