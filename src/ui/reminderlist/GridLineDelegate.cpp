// Cells with grid lines.
#include "ui/reminderlist/GridLineDelegate.h"

#include <QPainter>

namespace almanest {

// Paints the cell as usual and, with grid lines on, adds its bottom and right edges on top; the
// neighbouring cells supply the other two sides.
void GridLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    if (!gridLines_) {
        return;
    }
    // Restored below so that the pen does not carry over.
    painter->save();
    painter->setPen(option.palette.color(QPalette::Mid));
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
    painter->restore();
}

} // namespace almanest
