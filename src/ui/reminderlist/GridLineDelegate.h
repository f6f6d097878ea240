// Draws the cells of a list view with or without grid lines (the list page's "网格" option).
#pragma once

#include <QStyledItemDelegate>

namespace almanest {

class GridLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void SetGridLines(bool on) { gridLines_ = on; }
    bool GridLines() const { return gridLines_; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    bool gridLines_ = false;
};

} // namespace almanest
