/*
 * Presents the grid's rows and columns to Qt's views, which count without the first fixed row and
 * column because those are shown as headers. Storage keeps grid numbering, fixed cells included,
 * so each entry point shifts by ro and co, which are 0 or 1. Reads from body and headers meet in
 * cellData. Changes to the size are wrapped in Qt's begin and end calls, unless quiet is set; then
 * the data changes without any signal and views are not told.
 */
#include "platform/grid/flexgrid_model.h"

#include <QFont>
#include <QRegularExpression>

namespace platform {

namespace {

Qt::Alignment qtAlignment(int flex, const QString &text)
{
    // General alignment, and any value outside the range, goes by the text: "1,234" loses its
    // comma, parses as a number and goes right, while "12 pcs" or an empty cell goes left.
    if (flex == flexAlignGeneral || flex < 0 || flex > 9) {
        bool numeric = false;
        const QString t = text.trimmed();
        if (!t.isEmpty()) {
            QString plain = t;
            plain.remove(QLatin1Char(','));
            plain.toDouble(&numeric);
        }
        return (numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
    // The quotient picks the horizontal place and the remainder the vertical one: 5 gives 1 and 2,
    // centre bottom.
    Qt::Alignment h = flex / 3 == 0 ? Qt::AlignLeft : flex / 3 == 1 ? Qt::AlignHCenter : Qt::AlignRight;
    Qt::Alignment v = flex % 3 == 0 ? Qt::AlignTop : flex % 3 == 1 ? Qt::AlignVCenter : Qt::AlignBottom;
    return h | v;
}

} // namespace

int FlexGridModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid()) return 0;
    const int ro = fixedRows > 0 ? 1 : 0;
    return std::max(0, static_cast<int>(rows.size()) - ro);
}

int FlexGridModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid()) return 0;
    const int co = fixedCols > 0 ? 1 : 0;
    return std::max(0, static_cast<int>(cols.size()) - co);
}

// Takes grid coordinates, not view ones. The column is checked against cols only, so every row
// must hold as many cells as there are columns.
QVariant FlexGridModel::cellData(int row, int col, int role) const
{
    if (row < 0 || col < 0 || row >= static_cast<int>(rows.size()) || col >= static_cast<int>(cols.size()))
        return QVariant();
    const FlexCell &cell = rows[static_cast<size_t>(row)].cells[static_cast<size_t>(col)];
    // Further fixed rows and columns are ordinary body cells to the view; with fixedRows 2, row 1
    // scrolls in the body but still gets the fixed colours here.
    const bool fixed = row < fixedRows || col < fixedCols;
    switch (role) {
    case Qt::DisplayRole:
        return cell.text;
    case Qt::DecorationRole:
        if (cell.picture) return *cell.picture;
        return QVariant();
    case Qt::BackgroundRole:
        if (cell.back >= 0) return ToQColor(cell.back);
        if (fixed) return ToQColor(backFixed);
        return QVariant();
    case Qt::ForegroundRole:
        if (cell.fore >= 0) return ToQColor(cell.fore);
        if (fixed) return ToQColor(foreFixed);
        return QVariant();
    case Qt::FontRole: {
        // Without a font of its own the cell returns nothing and the view's font applies.
        // Otherwise the grid's font is the base, and only the attributes set on the cell replace
        // it.
        if (cell.bold < 0 && !cell.font) return QVariant();
        QFont f = grid_->font();
        if (cell.bold >= 0) f.setBold(cell.bold == 1);
        if (const FlexCellFont *own = cell.font.get()) {
            if (!own->name.isEmpty()) f.setFamily(own->name);
            if (own->size > 0) f.setPointSizeF(own->size);
            if (own->italic >= 0) f.setItalic(own->italic == 1);
            if (own->underline >= 0) f.setUnderline(own->underline == 1);
        }
        return f;
    }
    case PictureAlignmentRole:
        return cell.pictureAlign < 0 ? flexAlignLeftCenter : int(cell.pictureAlign);
    case Qt::TextAlignmentRole: {
        const FlexCol &column = cols[static_cast<size_t>(col)];
        // The cell's own alignment wins, then the column's fixed alignment for fixed cells, then
        // the column's general one.
        const int a = cell.align >= 0                   ? cell.align
                      : fixed && column.fixedAlign >= 0 ? column.fixedAlign
                                                        : column.align;
        return QVariant::fromValue(qtAlignment(a, cell.text));
    }
    default:
        return QVariant();
    }
}

QVariant FlexGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid()) return QVariant();
    const int ro = fixedRows > 0 ? 1 : 0;
    const int co = fixedCols > 0 ? 1 : 0;
    return cellData(index.row() + ro, index.column() + co, role);
}

QVariant FlexGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const int ro = fixedRows > 0 ? 1 : 0;
    const int co = fixedCols > 0 ? 1 : 0;
    // Column headers read grid row 0 and row headers grid column 0, so header cells carry the same
    // colours, fonts and alignment as body cells.
    if (orientation == Qt::Horizontal) {
        if (!ro) return QVariant();
        return cellData(0, section + co, role);
    }
    if (!co) return QVariant();
    return cellData(section + ro, 0, role);
}

Qt::ItemFlags FlexGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void FlexGridModel::cellChanged(int row, int col)
{
    if (quiet) return;
    const int ro = fixedRows > 0 ? 1 : 0;
    const int co = fixedCols > 0 ? 1 : 0;
    if (ro && row == 0) {
        // The corner cell, row 0 and column 0 with both headers shown, belongs to neither header
        // and sends no signal.
        if (col >= co) emit headerDataChanged(Qt::Horizontal, col - co, col - co);
        return;
    }
    if (co && col == 0) {
        if (row >= ro) emit headerDataChanged(Qt::Vertical, row - ro, row - ro);
        return;
    }
    const QModelIndex i = index(row - ro, col - co);
    emit dataChanged(i, i);
}

// With one fixed row, growing from 5 to 8 rows turns a body of 4 into 7 and announces body rows 4
// to 6. n must not be negative, as the cast to size_t would make it huge.
void FlexGridModel::resizeRows(int n)
{
    const int ro = fixedRows > 0 ? 1 : 0;
    const int oldBody = rowCount();
    const int newBody = std::max(0, n - ro);
    FlexRow blank;
    // New rows get their full set of cells at once, as cellData relies on it.
    blank.cells.resize(cols.size());
    if (quiet) {
        rows.resize(static_cast<size_t>(n), blank);
        return;
    }
    if (newBody > oldBody) {
        beginInsertRows(QModelIndex(), oldBody, newBody - 1);
        rows.resize(static_cast<size_t>(n), blank);
        endInsertRows();
    } else if (newBody < oldBody) {
        beginRemoveRows(QModelIndex(), newBody, oldBody - 1);
        rows.resize(static_cast<size_t>(n), blank);
        endRemoveRows();
    } else {
        // The body can keep its size while the stored rows change, as between 0 and 1 rows with a
        // header, so the resize is still needed.
        rows.resize(static_cast<size_t>(n), blank);
    }
}

void FlexGridModel::insertRow(int at, FlexRow row)
{
    const int ro = fixedRows > 0 ? 1 : 0;
    const int body = at - ro;
    // A negative body row means the header row itself, which Qt does not count as a row, so no
    // insertion can be announced and the whole model is reset instead. The position must lie
    // within 0 to rows.size().
    if (quiet || body < 0) {
        if (!quiet) beginResetModel();
        rows.insert(rows.begin() + at, std::move(row));
        if (!quiet) endResetModel();
        return;
    }
    beginInsertRows(QModelIndex(), body, body);
    rows.insert(rows.begin() + at, std::move(row));
    endInsertRows();
}

void FlexGridModel::removeRow(int at)
{
    const int ro = fixedRows > 0 ? 1 : 0;
    const int body = at - ro;
    // Removing grid row 0 while it is the header makes the next row the header, so this too is a
    // reset. The row must exist.
    if (quiet || body < 0) {
        if (!quiet) beginResetModel();
        rows.erase(rows.begin() + at);
        if (!quiet) endResetModel();
        return;
    }
    beginRemoveRows(QModelIndex(), body, body);
    rows.erase(rows.begin() + at);
    endRemoveRows();
}

void FlexGridModel::resizeCols(int n)
{
    const int co = fixedCols > 0 ? 1 : 0;
    const int oldBody = columnCount();
    const int newBody = std::max(0, n - co);
    // Column records and each row's cells change together between the begin and end calls, so a
    // view never reads rows of the wrong width. Surviving cells keep their contents.
    auto apply = [&] {
        cols.resize(static_cast<size_t>(n));
        for (FlexRow &r : rows)
            r.cells.resize(static_cast<size_t>(n));
    };
    if (quiet) {
        apply();
        return;
    }
    if (newBody > oldBody) {
        beginInsertColumns(QModelIndex(), oldBody, newBody - 1);
        apply();
        endInsertColumns();
    } else if (newBody < oldBody) {
        // Shrinking from 6 to 4 columns with one fixed column takes the body from 5 to 3 and
        // announces body columns 3 to 4 as removed.
        beginRemoveColumns(QModelIndex(), newBody, oldBody - 1);
        apply();
        endRemoveColumns();
    } else {
        apply();
    }
}

} // namespace platform
