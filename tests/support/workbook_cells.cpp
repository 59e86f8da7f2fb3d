/*
 * Reads the first sheet of an .xlsx by running unzip for each part it needs and streaming the XML
 * that comes back. The shared strings and the number format of each style are gathered before the
 * sheet, because its cells refer to both by position, counted from 0. Column works on the finished
 * map and opens no file.
 */
#include "support/workbook_cells.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace workbook {

// A timeout or a nonzero exit fails the test without stopping it, so the caller still gets
// whatever text came out, perhaps none.
QString ZipEntry(const QString &zip, const QString &entry)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, entry});
    EXPECT_TRUE(p.waitForFinished(60000)) << "unzip";
    EXPECT_EQ(p.exitCode(), 0) << "unzip " << entry.toStdString() << ": "
                               << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QMap<QString, Cell> Cells(const QString &xlsx)
{
    QStringList strings;
    {
        QXmlStreamReader xml(ZipEntry(xlsx, QStringLiteral("xl/sharedStrings.xml")));
        QString current;
        bool inItem = false;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("si")) {
                inItem = true;
                current.clear();
            } else if (xml.isStartElement() && xml.name() == QLatin1String("t") && inItem) {
                // An item with mixed formatting holds several t elements; joining them keeps it
                // one string.
                current += xml.readElementText();
            } else if (xml.isEndElement() && xml.name() == QLatin1String("si")) {
                // An empty item is added too, or every later index would point one string too far.
                strings << current;
                inItem = false;
            }
        }
    }
    // Codes declared in the styles part are added to these two; an id found in neither shows as
    // its number, so 9 gives "#9".
    QMap<int, QString> formatCodes = {{0, QStringLiteral("General")}, {14, QStringLiteral("m/d/yyyy")}};
    QList<QString> styleFormats;
    {
        QXmlStreamReader xml(ZipEntry(xlsx, QStringLiteral("xl/styles.xml")));
        bool inCellXfs = false;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("numFmt")) {
                formatCodes.insert(xml.attributes().value(QLatin1String("numFmtId")).toInt(),
                                   xml.attributes().value(QLatin1String("formatCode")).toString());
            } else if (xml.isStartElement() && xml.name() == QLatin1String("cellXfs")) {
                // The styles part has xf elements outside cellXfs as well. Counting those would
                // shift the positions that the cells' s attribute refers to.
                inCellXfs = true;
            } else if (xml.isEndElement() && xml.name() == QLatin1String("cellXfs")) {
                inCellXfs = false;
            } else if (inCellXfs && xml.isStartElement() && xml.name() == QLatin1String("xf")) {
                const int id = xml.attributes().value(QLatin1String("numFmtId")).toInt();
                styleFormats << formatCodes.value(id, QStringLiteral("#%1").arg(id));
            }
        }
    }
    QMap<QString, Cell> cells;
    QXmlStreamReader xml(ZipEntry(xlsx, QStringLiteral("xl/worksheets/sheet1.xml")));
    QString ref;
    Cell cell;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("c")) {
            ref = xml.attributes().value(QLatin1String("r")).toString();
            const QString t = xml.attributes().value(QLatin1String("t")).toString();
            // A cell without t is a number, and one without s takes style 0, since an empty text
            // converts to 0. Starting from a fresh Cell also keeps the previous cell's value out
            // of an empty one.
            cell = Cell{t.isEmpty() ? QStringLiteral("n") : t,
                        {},
                        styleFormats.value(xml.attributes().value(QLatin1String("s")).toInt(),
                                           QStringLiteral("General"))};
        } else if (xml.isStartElement() && xml.name() == QLatin1String("v")) {
            cell.value = xml.readElementText();
            // The value of such a cell is an index: "3" stands for the fourth shared string.
            if (cell.kind == QLatin1String("s")) cell.value = strings.value(cell.value.toInt());
        } else if (xml.isStartElement() && xml.name() == QLatin1String("t") && cell.kind == "inlineStr") {
            cell.value = xml.readElementText();
        } else if (xml.isEndElement() && xml.name() == QLatin1String("c")) {
            cells.insert(ref, cell);
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return cells;
}

// The last row is sought over all columns, and a row with no cell in this one gets an empty Cell.
// If the sheet's furthest cells are A5 and B2, column B gives rows 2 to 5, the last three empty. A
// firstRow past the end gives an empty map.
QMap<int, Cell> Column(const QMap<QString, Cell> &cells, QChar column, int firstRow)
{
    static const QRegularExpression reference(QStringLiteral("^([A-Z]+)(\\d+)$"));
    QMap<int, Cell> out;
    int last = 0;
    for (auto it = cells.cbegin(); it != cells.cend(); ++it) {
        const QRegularExpressionMatch m = reference.match(it.key());
        if (m.hasMatch()) last = std::max(last, m.captured(2).toInt());
    }
    for (int row = firstRow; row <= last; ++row)
        out.insert(row, cells.value(QString(column) + QString::number(row)));
    return out;
}

} // namespace workbook
