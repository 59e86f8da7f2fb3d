#pragma once
// How the flex grid paints a cell: the style's background and text, and the
// cell's picture where its CellPictureAlignment puts it (a corner, an edge,
// the centre, stretched over the cell or tiled). Internal to the grid.

#include <QStyledItemDelegate>

namespace platform {

class FlexGridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

    // Where a picture of `size` goes in `cell` for a picture alignment.
    static QRect pictureRect(const QRect &cell, const QSize &size, int alignment);

    // Selected cells keep their own text colour.
    bool keepCellColors = false;
};

} // namespace platform
