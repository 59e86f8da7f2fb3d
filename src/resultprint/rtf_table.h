#pragma once
// The RTF table builder: an empty table of fixed column widths spliced into
// a rich-text box at its caret. The result editor's and the template
// editor's Insert Table use it.
//
//   resultprint::clsRTFtable table;
//   table.SetColumns(3); table.SetRows(2); table.isCentered = true;
//   table.Column(2).xWidth = 2000;
//   table.InsertTable(*txtInterpretation);
//
// or in one call: resultprint::InsertTableAtCaret(box, 2, 3, {1600, 2000, 1600}, true).

#include <QString>
#include <QVariant>

#include <vector>

namespace platform {
class RichTextBox;
}

namespace resultprint {

struct clsColumn {
    long xWidth = 1600; // twips
};
struct clsCell {
    QVariant Contents;
};
struct clsRow {};

class clsRTFtable {
public:
    long xLeft = 36;         // the table's left indent, twips
    bool isCentered = false; // rows centred

    int Rows() const { return rowCount_; }
    // Sizing empties every cell; setting the columns resets their widths.
    // A count below 1 raises std::out_of_range (the count stays stored).
    void SetRows(int rows);
    int Columns() const { return columnCount_; }
    void SetColumns(int columns);
    // From 1; std::out_of_range outside the table.
    clsColumn &Column(int index);
    clsRow &Row(int index);
    clsCell &Cell(int row, int column);

    // The table's RTF ("" when a count is 0).
    QString TableRtf() const;
    // Puts the table at the box's caret (replacing its selection) through the
    // RTF codec; nothing when a count is 0. The caret ends after the table.
    void InsertTable(platform::RichTextBox &box) const;

private:
    void buildCells();
    std::vector<clsColumn> columns_;
    std::vector<clsRow> rows_;
    std::vector<std::vector<clsCell>> cells_;
    int rowCount_ = 0, columnCount_ = 0;
};

// Builds a table of that size, centring and column widths (missing widths
// stay 1600) and inserts it at the box's caret.
void InsertTableAtCaret(platform::RichTextBox &box, int rows, int columns, const std::vector<long> &widths,
                        bool centered);

} // namespace resultprint
