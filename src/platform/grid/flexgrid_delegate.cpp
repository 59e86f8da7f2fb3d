/*
 * Paints one grid cell in two passes: the style draws background, selection and text as if the
 * cell had no picture, then the picture is drawn on top, clipped to the cell. The model supplies
 * both the picture and its alignment through roles, and pictureRect turns the alignment into a
 * rectangle.
 */
#include "platform/grid/flexgrid_delegate.h"

#include "platform/grid/flexgrid_model.h"

#include <QApplication>
#include <QPainter>

namespace platform {

QRect FlexGridDelegate::pictureRect(const QRect &cell, const QSize &size, int alignment)
{
    if (alignment == flexPicAlignStretch || alignment == flexPicAlignTile) return cell;
    const int a =
        alignment >= flexAlignLeftTop && alignment <= flexAlignRightBottom ? alignment : flexAlignLeftCenter;
    // The nine positions run down each column in turn, so 7 (right centre) gives column 2 and row
    // 1.
    const int column = a / 3, row = a % 3; // left/centre/right, top/centre/bottom
    const int x = column == 0   ? cell.left()
                  : column == 1 ? cell.left() + (cell.width() - size.width()) / 2
                                : cell.right() + 1 - size.width();
    // QRect's bottom() is top + height - 1, hence the + 1. A picture larger than the cell gets an
    // origin outside it, and paint's clip cuts the overhang.
    const int y = row == 0   ? cell.top()
                  : row == 1 ? cell.top() + (cell.height() - size.height()) / 2
                             : cell.bottom() + 1 - size.height();
    return QRect(QPoint(x, y), size);
}

void FlexGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // The cell's text colour (set by the foreground role into Text) shows on
    // the selection too.
    if (keepCellColors && (opt.state & QStyle::State_Selected))
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            opt.palette.setBrush(group, QPalette::HighlightedText, opt.palette.brush(group, QPalette::Text));
    const QVariant decoration = index.data(Qt::DecorationRole);
    const QPixmap picture = decoration.canConvert<QPixmap>() ? decoration.value<QPixmap>() : QPixmap();
    // The text keeps its own place; the picture is laid over the cell apart.
    opt.features &= ~QStyleOptionViewItem::HasDecoration;
    opt.icon = QIcon();
    opt.decorationSize = QSize();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    if (picture.isNull()) return;
    const int alignment = index.data(FlexGridModel::PictureAlignmentRole).toInt();
    painter->save();
    painter->setClipRect(option.rect);
    const QRect cell = option.rect;
    if (alignment == flexPicAlignTile)
        painter->drawTiledPixmap(cell, picture);
    else if (alignment == flexPicAlignStretch)
        painter->drawPixmap(cell, picture);
    else
        painter->drawPixmap(pictureRect(cell, picture.size(), alignment), picture);
    painter->restore();
}

} // namespace platform
