#pragma once
// The flex grid's cells behind its view. Internal to the grid.

#include "platform/grid/flexgrid.h"

#include <QAbstractTableModel>
#include <QPixmap>

#include <memory>
#include <vector>

namespace platform {

// A cell's own font beside its bold: unset parts follow the grid's font.
struct FlexCellFont {
    QString name;
    double size = 0;
    qint8 italic = -1;
    qint8 underline = -1;
};

struct FlexCell {
    QString text;
    long back = -1;
    long fore = -1;
    qint8 bold = -1;         // -1: the grid's font
    qint8 align = -1;        // -1: the column's alignment
    qint8 pictureAlign = -1; // -1: left centre
    std::shared_ptr<QPixmap> picture;
    std::shared_ptr<const FlexCellFont> font; // shared between cells set alike
};

struct FlexRow {
    std::vector<FlexCell> cells;
    long data = 0;
    int height = -1; // pixels; -1 the default
    bool merge = false;
};

struct FlexCol {
    int width = -1; // pixels; -1 the default
    int align = flexAlignGeneral;
    int fixedAlign = -1; // fixed cells; -1 follows align
    long data = 0;
    bool merge = false;
};

class FlexGridModel : public QAbstractTableModel {
public:
    explicit FlexGridModel(FlexGrid *grid) : grid_(grid) {}

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    QVariant cellData(int row, int col, int role) const;
    // The picture's place in its cell (a flexAlign* or flexPicAlign* value).
    static constexpr int PictureAlignmentRole = Qt::UserRole + 1;
    // Tells the view that one cell changed (a header cell or a body cell).
    void cellChanged(int row, int col);
    void beginReset() { beginResetModel(); }
    void endReset() { endResetModel(); }
    void resizeRows(int rows);
    void insertRow(int at, FlexRow row); // at: grid row
    void removeRow(int at);
    void resizeCols(int cols);

    std::vector<FlexRow> rows;
    std::vector<FlexCol> cols;
    int fixedRows = 1;
    int fixedCols = 1;
    long backFixed = vbButtonFace;
    long foreFixed = vbButtonText;
    bool quiet = false; // Redraw off: no signals

private:
    FlexGrid *grid_;
};

} // namespace platform
