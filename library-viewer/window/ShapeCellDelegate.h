#pragma once
// Paints a cell of the design grid: its colour, its thumbnail and the name of its caption in the
// caption's font size.

#include <QStyledItemDelegate>

// The thumbnail's path of a cell, empty for a cell without a picture.
inline constexpr int kThumbnailRole = Qt::UserRole + 1;

class CShapeCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* pPainter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};
