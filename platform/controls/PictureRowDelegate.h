#pragma once
// Draws the rows of the folder and file lists: 16 px high, an indent, a 16 x 16 picture and the
// name; the selected rows in the highlight colours, the focused row with a dotted rectangle.

#include <QStyledItemDelegate>

class PictureRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int kRowHeight = 16;
    static constexpr int kIndentStep = 7;
    static constexpr int kIndentRole = Qt::UserRole;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
