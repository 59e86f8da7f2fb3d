#pragma once
// The flex grid: a table of texts addressed TextMatrix(row, col), with fixed
// header rows and columns, per-cell colours and pictures, generic sorting, a
// header format string, merged cells, a recordset as data source and an edit
// box laid over the current cell. Rows and columns count from 0, fixed ones
// included; sizes are twips.
//
// The first fixed row shows as the column header and the first fixed column
// as the row header, so they stay put while the grid scrolls.

#include "platform/database/database.h"
#include "platform/forms/control.h"
#include "platform/forms/controls.h"

#include <QAbstractTableModel>
#include <QPixmap>
#include <QStringList>
#include <QTableView>

#include <memory>
#include <vector>

namespace platform {

// Sort orders.
constexpr int flexSortNone = 0;
constexpr int flexSortGenericAscending = 1;
constexpr int flexSortGenericDescending = 2;
constexpr int flexSortNumericAscending = 3;
constexpr int flexSortNumericDescending = 4;
constexpr int flexSortStringNoCaseAscending = 5;
constexpr int flexSortStringNoCaseDescending = 6;
constexpr int flexSortStringAscending = 7;
constexpr int flexSortStringDescending = 8;

// Alignments.
constexpr int flexAlignLeftTop = 0;
constexpr int flexAlignLeftCenter = 1;
constexpr int flexAlignLeftBottom = 2;
constexpr int flexAlignCenterTop = 3;
constexpr int flexAlignCenterCenter = 4;
constexpr int flexAlignCenterBottom = 5;
constexpr int flexAlignRightTop = 6;
constexpr int flexAlignRightCenter = 7;
constexpr int flexAlignRightBottom = 8;
constexpr int flexAlignGeneral = 9; // texts left, numbers right

// MergeCells.
constexpr int flexMergeNever = 0;
constexpr int flexMergeFree = 1;
constexpr int flexMergeRestrictRows = 2;
constexpr int flexMergeRestrictColumns = 3;
constexpr int flexMergeRestrictAll = 4;

// SelectionMode.
constexpr int flexSelectionFree = 0;
constexpr int flexSelectionByRow = 1;
constexpr int flexSelectionByColumn = 2;

// FillStyle: the Cell* properties change the current cell or the selection.
constexpr int flexFillSingle = 0;
constexpr int flexFillRepeat = 1;

// CellPictureAlignment: the nine flexAlign* positions (but General), and these.
constexpr int flexPicAlignStretch = 9;
constexpr int flexPicAlignTile = 10;

// The generic comparison of two cell texts: numbers as numbers before texts,
// texts without regard to case. Negative, 0 or positive.
int CompareGeneric(const QString &a, const QString &b);

class FlexGridModel;

class FlexGrid : public Control<QTableView> {
public:
    explicit FlexGrid(QWidget *parent);
    ~FlexGrid() override;

    int Rows() const;
    void SetRows(int rows);
    int Cols() const;
    void SetCols(int cols);
    int FixedRows() const;
    void SetFixedRows(int rows);
    int FixedCols() const;
    void SetFixedCols(int cols);

    // Out-of-range cells read "" and ignore writes.
    QString TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const QString &text);
    // The current cell's text.
    QString Text() const { return TextMatrix(Row(), Col()); }
    void SetText(const QString &text);
    // Every cell's text, keeping the size.
    void Clear();
    // The selection's texts (Row..RowSel by Col..ColSel): cells apart by
    // tabs, rows by carriage returns. Setting fills the selection from such a
    // text; cells the text does not reach keep theirs, and text beyond the
    // selection is dropped.
    QString Clip() const;
    void SetClip(const QString &text);
    // A cell by one number, row * Cols + col; out of range reads "".
    QString TextArray(int index) const;
    void SetTextArray(int index, const QString &text);
    // Adds a row whose cells are the tab-separated parts of `text` (-1: at the end).
    void AddItem(const QString &text, int index = -1);
    void RemoveItem(int index);

    // 0 hides the column; its cells are still read and written.
    double ColWidth(int col) const;
    void SetColWidth(int col, double twips);
    // 0 hides the row.
    double RowHeight(int row) const;
    void SetRowHeight(int row, double twips);
    void SetRowHeightMin(double twips);
    int ColAlignment(int col) const;
    void SetColAlignment(int col, int alignment);
    // Alignment of the column's fixed cells (-1: as ColAlignment).
    int FixedAlignment(int col) const;
    void SetFixedAlignment(int col, int alignment);
    long RowData(int row) const;
    void SetRowData(int row, long value);
    long ColData(int col) const;
    void SetColData(int col, long value);

    // Cell formats by position.
    long CellBackColor(int row, int col) const;
    void SetCellBackColor(int row, int col, long color);
    long CellForeColor(int row, int col) const;
    void SetCellForeColor(int row, int col, long color);
    bool CellFontBold(int row, int col) const;
    // The pixels the widest (trimmed) text of a column needs, each cell in
    // its own weight; long lists are measured on their longest texts.
    int TextWidthNeeded(int col) const;
    void SetCellFontBold(int row, int col, bool on);
    int CellAlignment(int row, int col) const;
    void SetCellAlignment(int row, int col, int alignment);
    QPixmap CellPicture(int row, int col) const;
    void SetCellPicture(int row, int col, const QPixmap &picture);
    // Where the picture sits in its cell (flexAlignLeftCenter unless set).
    int CellPictureAlignment(int row, int col) const;
    void SetCellPictureAlignment(int row, int col, int alignment);
    // The cell's font: the grid's unless set.
    QString CellFontName(int row, int col) const;
    void SetCellFontName(int row, int col, const QString &family);
    double CellFontSize(int row, int col) const;
    void SetCellFontSize(int row, int col, double points);
    bool CellFontItalic(int row, int col) const;
    void SetCellFontItalic(int row, int col, bool on);
    bool CellFontUnderline(int row, int col) const;
    void SetCellFontUnderline(int row, int col, bool on);
    // The same for the current cell, or for the selection with FillStyle repeat.
    long CellBackColor() const { return CellBackColor(Row(), Col()); }
    void SetCellBackColor(long color);
    long CellForeColor() const { return CellForeColor(Row(), Col()); }
    void SetCellForeColor(long color);
    bool CellFontBold() const { return CellFontBold(Row(), Col()); }
    void SetCellFontBold(bool on);
    void SetCellAlignment(int alignment);
    void SetCellPicture(const QPixmap &picture);
    int CellPictureAlignment() const { return CellPictureAlignment(Row(), Col()); }
    void SetCellPictureAlignment(int alignment);
    QString CellFontName() const { return CellFontName(Row(), Col()); }
    void SetCellFontName(const QString &family);
    double CellFontSize() const { return CellFontSize(Row(), Col()); }
    void SetCellFontSize(double points);
    bool CellFontItalic() const { return CellFontItalic(Row(), Col()); }
    void SetCellFontItalic(bool on);
    bool CellFontUnderline() const { return CellFontUnderline(Row(), Col()); }
    void SetCellFontUnderline(bool on);
    int FillStyle() const { return fillStyle_; }
    void SetFillStyle(int style) { fillStyle_ = style; }

    void SetBackColorFixed(long color);
    void SetForeColorFixed(long color);
    void SetBackColorBkg(long color);
    void SetBackColorSel(long color);
    // Selected cells drawn in their own text colour (a cell without one in
    // the grid's), on a selection light enough for them, instead of the
    // selection's text colour.
    void SetSelectionKeepsCellColors(bool on);
    void SetGridColor(long color);

    // The current cell and the selection's other corner.
    int Row() const { return row_; }
    void SetRow(int row);
    int Col() const { return col_; }
    void SetCol(int col);
    int RowSel() const { return rowSel_; }
    void SetRowSel(int row);
    int ColSel() const { return colSel_; }
    void SetColSel(int col);
    int SelectionMode() const { return selectionMode_; }
    void SetSelectionMode(int mode);
    int TopRow() const;
    void SetTopRow(int row);
    int LeftCol() const;
    bool RowIsVisible(int row) const;
    bool ColIsVisible(int col) const;
    // The cell under the mouse at its last event.
    int MouseRow() const { return mouseRow_; }
    int MouseCol() const { return mouseCol_; }
    // Where a column or row starts, in twips within the grid.
    double ColPos(int col) const;
    double RowPos(int row) const;
    // The current cell's rectangle in twips within the grid.
    double CellLeft() const;
    double CellTop() const;
    double CellWidth() const;
    double CellHeight() const;

    // Sorts the selected rows (all scrollable rows when fewer than two are
    // selected) by the columns Col to ColSel.
    void Sort(int order);
    // "<Code|^Name|>Amount;|first|second": header texts and column
    // alignments (< left, ^ centre, > right), then row header texts.
    void SetFormatString(const QString &format);

    int MergeCells() const { return mergeCells_; }
    void SetMergeCells(int mode);
    bool MergeRow(int row) const;
    void SetMergeRow(int row, bool on);
    bool MergeCol(int col) const;
    void SetMergeCol(int col, bool on);

    // Appends rows in one pass, each given as its cells' texts from column
    // 0 (cells past the grid's columns are dropped); the columns keep their
    // widths, headers and alignments. For filling a large list at once.
    void AddRows(std::vector<QStringList> rows);

    // Fills the grid from a recordset: row 0 the field names, one row per
    // record, the fields from the first scrollable column.
    void SetDataSource(const Recordset &recordset);

    // False holds back repainting during bulk changes; true repaints.
    bool Redraw() const { return redraw_; }
    void SetRedraw(bool on);
    void SetAllowUserResizing(int mode);
    void SetWordWrap(bool on) { setWordWrap(on); }
    void SetFocusRect(int) {}
    void SetHighLight(int mode);
    void SetScrollBars(int mode);

    // An edit box over the current cell: Enter writes its text into the cell
    // and runs AfterEdit, Esc leaves the cell unchanged.
    TextBox *EditBox();
    void StartEdit();
    void StartEdit(const QString &text);
    void EndEdit(bool commit);
    bool Editing() const;
    std::function<void(int Row, int Col, bool &Cancel)> ValidateEdit;
    std::function<void(int Row, int Col)> AfterEdit;

    std::function<void()> EnterCell, LeaveCell, RowColChange, SelChange, Scroll;

    std::vector<QObject *> eventTargets() override;
    bool clicksFromMouse() const override { return true; }
    void mouseAt(QObject *target, QPoint position) override;

    // Typing does not jump to a matching row: the windows' KeyPress decides.
    void keyboardSearch(const QString &) override {}

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    // The arrow and page keys move from the grid's own current row (see the
    // source for the cells the view cannot stand on).
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    // A click on the fixed column (a row's tick box or number) chooses its row.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    QPalette::ColorRole backRole() const override { return QPalette::Base; }

private:
    friend class FlexGridModel;
    int ro() const; // 1 when row 0 is shown as the header
    int co() const;
    void moveCurrent(int row, int col, bool fromView);
    void resetSelection(bool rows, bool cols);
    void syncView();
    void syncSelection();
    void applyColumn(int col);
    void applyRow(int row);
    void applyAllGeometry();
    void scheduleMerge();
    void computeMerges();
    void forEachTarget(const std::function<void(int, int)> &fn);
    void editorKey(int key);

    std::unique_ptr<FlexGridModel> model_;
    int row_ = 0, col_ = 0, rowSel_ = 0, colSel_ = 0;
    int mouseRow_ = -1, mouseCol_ = -1;
    int selectionMode_ = flexSelectionFree;
    int fillStyle_ = flexFillSingle;
    int mergeCells_ = flexMergeNever;
    bool redraw_ = true;
    bool syncing_ = false;
    bool mergePending_ = false;
    double rowHeightMin_ = 0;
    TextBox *editor_ = nullptr;
    int editRow_ = -1, editCol_ = -1;
};

} // namespace platform
