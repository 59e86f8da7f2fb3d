#pragma once
// The printers collection and the program's printer object: the
// workstation's printers through Qt's print support, and PDF printers that
// write a file.
//
//   for (const QString &name : platform::Printers())      // by device name
//       if (name.compare(wanted, Qt::CaseInsensitive) == 0) platform::SelectPrinter(name);
//   platform::PrinterObject &p = platform::Printer();
//   p.SetPaperSize(platform::vbPRPSA4);
//   p.SetOrientation(platform::vbPRORPortrait);
//   p.SetScaleMode(platform::vbTwips);
//   p.SetCurrentX(1440); p.SetCurrentY(1440);
//   p.SetFontName("Arial"); p.SetFontSize(9); p.SetFontBold(true);
//   p.Print("Page " + QString::number(p.Page()));          // the document starts here
//   p.NewPage(); ...; p.EndDoc();                          // the job goes to the printer
//
// A PDF printer's file is written whole or not at all (platform/files):
// EndDoc raises PrintFileError when any of its writes failed, and the file
// chosen keeps what it held before.
// The document starts with the first thing drawn (Print, PaintPicture or
// hDC) and ends with EndDoc (sent) or KillDoc (discarded). A printer of the
// print service that takes no job (a queue refusing jobs, a printer gone, a
// service not running) raises PrintRefused (print_queue.h) in words naming
// it, as the document starts or when EndDoc learns the job was not taken.
// Positions are in
// the scale unit from the printable area's top-left corner. With no printer
// at all every call raises PrinterError (482).

#include <QPixmap>
#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>

class QPainter;
class QPaintDevice;
class QPrinter;

namespace platform {

// Orientation.
constexpr int vbPRORPortrait = 1;
constexpr int vbPRORLandscape = 2;
// PaperSize (the common ones; others keep the printer's paper).
constexpr int vbPRPSLetter = 1;
constexpr int vbPRPSTabloid = 3;
constexpr int vbPRPSLedger = 4;
constexpr int vbPRPSLegal = 5;
constexpr int vbPRPSStatement = 6;
constexpr int vbPRPSExecutive = 7;
constexpr int vbPRPSA3 = 8;
constexpr int vbPRPSA4 = 9;
constexpr int vbPRPSA5 = 11;
constexpr int vbPRPSB4 = 12;
constexpr int vbPRPSB5 = 13;
constexpr int vbPRPSFolio = 14;
// PrintQuality.
constexpr int vbPRPQDraft = -1;
constexpr int vbPRPQLow = -2;
constexpr int vbPRPQMedium = -3;
constexpr int vbPRPQHigh = -4;
// ScaleMode.
constexpr int vbUser = 0;
constexpr int vbTwips = 1;
constexpr int vbPoints = 2;
constexpr int vbPixels = 3;
constexpr int vbCharacters = 4;
constexpr int vbInches = 5;
constexpr int vbMillimeters = 6;
constexpr int vbCentimeters = 7;

// "Printer error": no printer, or one that refused the job.
class PrinterError : public std::runtime_error {
public:
    explicit PrinterError(const QString &what = QStringLiteral("Printer error"))
        : std::runtime_error(what.toStdString())
    {
    }
    long Number() const { return 482; }
};
// A PDF printer's file that could not be written whole, in words naming
// the file and the cause ("The file ... could not be written: the disk
// holding ... is full."). Nothing of it bears the file's name.
class PrintFileError : public PrinterError {
public:
    using PrinterError::PrinterError;
};
// The user cancelled the choice of a PDF printer's file: no fault.
class PrintCancelled : public PrinterError {
public:
    using PrinterError::PrinterError;
};

// The installed printers' device names: the workstation's, then the PDF
// printers.
QStringList Printers();
// Makes the printer of that device name (compared without case) the
// program's printer, with that printer's own settings; false when none has
// it. A document in progress on the old printer is ended first.
bool SelectPrinter(const QString &deviceName);
// A PDF printer: printing to it writes `file`, or, with no file, the file
// the user names in a save dialog (through the Dialogs) when a document
// starts. One named "Print to PDF" that asks is there from the start.
void AddPdfPrinter(const QString &deviceName, const QString &file = QString());
void RemovePdfPrinter(const QString &deviceName);
// The file a print of `document` ("Charge Slip C8201X") to a file is
// proposed: "<document> <yyyy-MM-dd>.pdf" in the user's documents folder
// (his home folder when he has none), with the characters a file name
// cannot hold replaced by "-".
QString ProposedPdfFile(const QString &document);

class PrinterObject {
public:
    PrinterObject();
    ~PrinterObject();
    PrinterObject(const PrinterObject &) = delete;
    PrinterObject &operator=(const PrinterObject &) = delete;

    QString DeviceName() const;
    // What the next document is ("Radiology Result 8200001"): a PDF printer
    // that asks for its file proposes ProposedPdfFile of it. Kept until the
    // document ends.
    void SetDocumentName(const QString &name);

    // Page set-up: changed during a document, it applies from the next page.
    int PaperSize() const;
    void SetPaperSize(int code);
    int Orientation() const;
    void SetOrientation(int orientation);
    int PrintQuality() const;
    void SetPrintQuality(int quality);
    int Copies() const;
    void SetCopies(int copies);

    // The paper, in twips, as oriented.
    double Width() const;
    double Height() const;
    // The printable area in the scale unit.
    int ScaleMode() const;
    void SetScaleMode(int mode);
    double ScaleWidth() const;
    double ScaleHeight() const;
    // Where the printable area starts on the paper, in device pixels (the
    // device's physical offsets).
    int PhysicalOffsetX() const;
    int PhysicalOffsetY() const;
    double TwipsPerPixelX() const;
    double TwipsPerPixelY() const;
    // A length in one scale unit expressed in another (ScaleX/ScaleY).
    double ScaleX(double value, int from, int to) const;
    double ScaleY(double value, int from, int to) const;

    // Text output.
    double CurrentX() const { return currentX_; }
    void SetCurrentX(double x) { currentX_ = x; }
    double CurrentY() const { return currentY_; }
    void SetCurrentY(double y) { currentY_ = y; }
    QString FontName() const;
    void SetFontName(const QString &family);
    double FontSize() const;
    void SetFontSize(double points);
    bool FontBold() const;
    void SetFontBold(bool on);
    bool FontItalic() const;
    void SetFontItalic(bool on);
    bool FontUnderline() const;
    void SetFontUnderline(bool on);
    long ForeColor() const { return foreColor_; }
    void SetForeColor(long color) { foreColor_ = color & 0xFFFFFFFFL; }
    // Prints the text with its top at CurrentY from CurrentX; then CurrentX
    // returns to 0 and CurrentY moves down one line per line printed.
    void Print(const QString &text = QString());
    double TextWidth(const QString &text) const;
    double TextHeight(const QString &text = QStringLiteral("X")) const;
    // A picture at (x, y) in the scale unit; a width or height < 0 keeps the picture's size.
    void PaintPicture(const QPixmap &picture, double x, double y, double width = -1, double height = -1);

    // The page being printed (1 on the first).
    int Page() const { return page_; }
    void NewPage();
    // Sends the document to the printer. Raises PrintRefused when the print
    // service did not take it, PrintFileError when a PDF printer's file was
    // not written whole.
    void EndDoc();
    // Discards the document: nothing reaches the printer.
    void KillDoc();

    // The device context: the painter of the current page (the document
    // starts) in device pixels from the printable area's corner, and the
    // device to measure against.
    QPainter *hDC();
    QPaintDevice *Device() const;

    // The printer the collection chose (SelectPrinter).
    void useDevice(const QString &deviceName);

private:
    struct Impl;
    QPrinter &device() const;
    void begin();
    double toTwips(double value, int mode, bool horizontal) const;
    std::unique_ptr<Impl> d_;
    double currentX_ = 0, currentY_ = 0;
    long foreColor_ = 0;
    int page_ = 1;
};

// The program's printer object (Printer).
PrinterObject &Printer();

} // namespace platform
