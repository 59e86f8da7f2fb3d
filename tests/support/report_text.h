#pragma once
// Reports read back as a user sees them: a PDF's text as pdftotext lays it
// out, a report's text as it prints, and the report windows the program
// shows, each read and then closed as the user closes it.
//
//   reporttext::ShownReport shown;
//   reporttext::ReadReports(dialogs, shown);      // every report window from now on
//   ui::Click(w.cmdPrint);
//   EXPECT_EQ(shown.caption, "Exam Charge Slip");
//   EXPECT_TRUE(shown.text.contains(slip));

#include "platform/report/report.h"

#include "support/dialog_script.h"

#include <QByteArray>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace reporttext {

// The text of a PDF file, laid out as on the page (pdftotext -layout).
QString PdfText(const QString &pdf);
// A PDF's text with each ligature a font drew ("fi", "ffi": one glyph that
// pdftotext gives as one character) as the letters a reader reads. Whether
// a font joins letters so is the font's: the office fonts' twins do, the
// fallback's monospaced faces do not.
QString ReadLetters(QString text);
// The report's text, exported to PDF and read back.
QString ReportText(platform::Report &report);

// A word of a PDF as pdftotext finds it: its page (0-based), its box in
// points from the page's top-left, its letters.
struct PdfWord {
    int page = 0;
    QRectF box;
    QString text;
};
// Every word of a PDF file with its box (pdftotext -bbox).
std::vector<PdfWord> PdfWords(const QString &pdf);
// The same for a PDF's bytes.
std::vector<PdfWord> PdfWordsOf(const QByteArray &pdf);
// The report exported to PDF: its bytes.
QByteArray ReportPdf(platform::Report &report);
// Each pair of words of one page drawn over each other (their boxes overlap
// by more than a hair both across and down), as "over: <word> (page 1) and
// <word>"; empty when every word stands clear.
QStringList WordsOverWords(const std::vector<PdfWord> &words);
// The box of the word as printed first, or with `last` as printed last;
// an empty box, and a failure of the test, when it is not printed.
QRectF WordBox(const std::vector<PdfWord> &words, const QString &text, bool last = false);

// A report window as the user saw it: its caption, its parameters' values in
// order, its report's text, and the PDF it was read from.
struct ShownReport {
    QString caption;
    QStringList parameters;
    QString text;
    QByteArray pdf;
};

// Each report window the program shows from now on is read, handed to
// `seen` and closed with its Close button.
void ReadReports(ScriptedDialogs &dialogs, std::function<void(const ShownReport &)> seen);
// The same, each one read into `last`.
void ReadReports(ScriptedDialogs &dialogs, ShownReport &last);

// Copies the department's report files (runtime/Reports, with their
// families and customised files) into <programFolder>/Reports.
void CopyDepartmentReports(const QString &programFolder);

// The program as the report launchers run it on the demo department's X-ray
// section: its hooks, the report files of the source's runtime folder, the
// demo hospital's name, address and client.
void UseDemoXRayReports();

} // namespace reporttext
