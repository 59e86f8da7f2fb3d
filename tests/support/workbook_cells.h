#pragma once
// A workbook read as a spreadsheet program reads it, from the .xlsx's own
// parts (the sheet, its shared strings and its styles): each cell's kind,
// its value and the number format its style gives it.
//
//   const auto cells = workbook::Cells(path);
//   EXPECT_EQ(cells.value("C2").kind, "n");      // a number, not text
//   EXPECT_EQ(cells.value("C2").value, "7");

#include <QMap>
#include <QString>

namespace workbook {

struct Cell {
    QString kind;         // "s" text, "n" number (a date is a number with a date format), "b" Boolean
    QString value;        // text resolved from the shared strings
    QString numberFormat; // "General" when the style gives none
};

// One part of a zip file (an .xlsx is one), as unzip -p gives it.
QString ZipEntry(const QString &zip, const QString &entry);
// The first worksheet of an .xlsx file by cell reference ("B2").
QMap<QString, Cell> Cells(const QString &xlsx);
// The cells of one column from the row `firstRow` down to the last row the
// sheet holds, by row number.
QMap<int, Cell> Column(const QMap<QString, Cell> &cells, QChar column, int firstRow = 2);

} // namespace workbook
