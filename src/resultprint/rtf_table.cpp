/*
 * Builds an RTF table from two counts, a width per column and a value per cell, and splices it
 * into a rich-text box. Setting either count rebuilds the cell grid, so sizing comes first, then
 * widths and contents, then InsertTable, which wraps what TableRtf returns in a document of its
 * own. A count below 1 is stored before the exception leaves, and TableRtf then yields no text.
 */
#include "resultprint/rtf_table.h"

#include "platform/richtext/richtextbox.h"
#include "platform/richtext/rtf_codec.h"

#include <stdexcept>

namespace resultprint {

void clsRTFtable::SetRows(int rows)
{
    rows_.clear();
    rowCount_ = rows;
    if (rows < 1) throw std::out_of_range("Subscript out of range");
    rows_.resize(size_t(rows));
    buildCells();
}

void clsRTFtable::SetColumns(int columns)
{
    columns_.clear();
    columnCount_ = columns;
    if (columns < 1) throw std::out_of_range("Subscript out of range");
    columns_.resize(size_t(columns));
    buildCells();
}

// The grid needs both counts: after the first of SetRows and SetColumns it stays empty, and the
// second call creates it.
void clsRTFtable::buildCells()
{
    cells_.clear();
    if (rowCount_ < 1 || columnCount_ < 1) return;
    cells_.assign(size_t(rowCount_), std::vector<clsCell>(size_t(columnCount_)));
}

clsColumn &clsRTFtable::Column(int index)
{
    if (index < 1 || index > int(columns_.size())) throw std::out_of_range("Subscript out of range");
    return columns_[size_t(index - 1)];
}

clsRow &clsRTFtable::Row(int index)
{
    if (index < 1 || index > int(rows_.size())) throw std::out_of_range("Subscript out of range");
    return rows_[size_t(index - 1)];
}

clsCell &clsRTFtable::Cell(int row, int column)
{
    if (row < 1 || column < 1 || row > int(cells_.size()) || column > int(cells_.front().size()))
        throw std::out_of_range("Subscript out of range");
    return cells_[size_t(row - 1)][size_t(column - 1)];
}

QString clsRTFtable::TableRtf() const
{
    if (rowCount_ < 1 || columnCount_ < 1 || cells_.empty()) return QString();
    QString s = QStringLiteral("\\par \\trowd");
    if (isCentered) s += QStringLiteral("\\trqc");
    s += QStringLiteral("\\trgaph108\\trleft") + QString::number(xLeft);
    // \cellx takes the right edge of a cell, not its width, so the widths are summed from the left
    // indent. With xLeft 36 and widths 1600, 2000, 1600 the edges are 1636, 3636 and 5236.
    qint64 border = xLeft;
    for (const clsColumn &column : columns_) {
        border += column.xWidth;
        s += QStringLiteral("\\cellx") + QString::number(border);
    }
    s += QStringLiteral("\\pard");
    // The row definition above is written once and serves every row, so all rows share the same
    // edges.
    for (const auto &row : cells_) {
        QString text = QStringLiteral("\\intbl");
        for (const clsCell &cell : row)
            text +=
                QLatin1Char(' ') + platform::rtf::escape(cell.Contents.toString()) + QStringLiteral("\\cell");
        s += text + QStringLiteral("\\row\r\n");
    }
    s += QStringLiteral("\\pard\r\n\\par\r\n");
    return s;
}

void clsRTFtable::InsertTable(platform::RichTextBox &box) const
{
    const QString table = TableRtf();
    if (table.isEmpty()) return;
    // The table goes in at the caret as a fragment of its own, so nothing the
    // text already holds (a character 128 included) is touched.
    box.SetSelRTF(QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}") +
                  table + QStringLiteral("}"));
}

void InsertTableAtCaret(platform::RichTextBox &box, int rows, int columns, const std::vector<long> &widths,
                        bool centered)
{
    clsRTFtable table;
    // Sizing precedes the widths, because SetColumns resets them to 1600.
    table.SetColumns(columns);
    table.SetRows(rows);
    table.isCentered = centered;
    // Stops at the shorter of the two: surplus widths are ignored.
    for (int c = 1; c <= columns && size_t(c) <= widths.size(); ++c)
        table.Column(c).xWidth = widths[size_t(c - 1)];
    table.InsertTable(box);
}

} // namespace resultprint
