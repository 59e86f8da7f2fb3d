#pragma once
// A printed job held against the page the program laid out: the words of
// each page of the job's document (pdftotext -bbox), and where the queue's
// printer can print on each sheet, as its printer file declares it.
//
//   const auto printed = reporttext::PdfWords(cups.PrintedFile("Ward"));
//   EXPECT_EQ(printedsheet::Missing(exported, printed), QStringList());
//   EXPECT_EQ(printedsheet::Outside(printed, cups.PrintedPages("Ward"), PrinterFile::LaserA4),
//   QStringList());

#include "support/print_service.h"
#include "support/report_text.h"

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QStringList>

#include <vector>

namespace printedsheet {

// Sizes of papers as pdfinfo gives them, in points.
inline const QSizeF A4Portrait{595.276, 841.89}, A4Landscape{841.89, 595.276};
inline const QSizeF A5Portrait{419.528, 595.276};
inline const QSizeF LetterPortrait{612, 792}, LetterLandscape{792, 612};

// The part of a sheet of `paper` (points as painted) the printer of `file`
// prints on: its bands are those of the sheet as it is fed (portrait), and
// a landscape page keeps clear of either band that a turn brings to a side.
QRectF PrintableArea(PrinterFile file, QSizeF paper);

// "<word> (page n)" for each word of `expected` that `printed` lacks on
// that page (each word counted as often as it is printed).
QStringList Missing(const std::vector<reporttext::PdfWord> &expected,
                    const std::vector<reporttext::PdfWord> &printed);
// "<word> (page n) at <box>" for each printed word that reaches outside the
// printable area of its sheet.
QStringList Outside(const std::vector<reporttext::PdfWord> &printed, const QList<QSizeF> &pages,
                    PrinterFile file);
// "<word> (page n) moved by (dx, dy)" for each printed word that does not
// stand where `expected` has it moved by `by` (within a dot of a 300-dpi
// printer).
QStringList Moved(const std::vector<reporttext::PdfWord> &expected,
                  const std::vector<reporttext::PdfWord> &printed, QPointF by = {});
// The same for every job the queue `queue` of `cups` printed, each word as
// "job n: ...": "nothing printed" when it printed nothing.
QStringList Outside(const PrintService &cups, const QString &queue);
// Whether two sizes in points are one paper (within a point).
bool SamePaper(QSizeF a, QSizeF b);

} // namespace printedsheet
