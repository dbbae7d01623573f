#include "platform/controls/PictureRowDelegate.h"

#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include "platform/Application.h"
#include "platform/controls/PixelArt.h"

void PictureRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    guarded([&] {
        const QRect row = option.rect;
        const int indent = index.data(kIndentRole).toInt() * kIndentStep;
        const QPixmap picture = index.data(Qt::DecorationRole).value<QPixmap>();
        const QString name = index.data(Qt::DisplayRole).toString();
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& pal = option.palette;

        const int pictureLeft = row.left() + 2 + indent;
        const int textLeft = pictureLeft + 16 + 2;
        const QRect textRect(textLeft, row.top(), option.fontMetrics.horizontalAdvance(name) + 4,
                             row.height());
        painter->save();
        painter->setClipRect(row);
        drawPixelArt(*painter,
                     QRect(QPoint(pictureLeft, row.top() + (row.height() - picture.height()) / 2),
                           picture.size()),
                     picture);
        if (selected) painter->fillRect(textRect, pal.color(QPalette::Highlight));
        painter->setPen(pal.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(textRect.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::TextSingleLine,
                          name);
        if ((option.state & QStyle::State_HasFocus) && option.widget && option.widget->hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.rect = textRect;
            focus.palette = pal;
            focus.state = QStyle::State_KeyboardFocusChange;
            focus.backgroundColor = pal.color(selected ? QPalette::Highlight : QPalette::Base);
            option.widget->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter,
                                                  option.widget);
        }
        painter->restore();
    });
}

QSize PictureRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    // Every row is as wide as the list: the lists never scroll sideways.
    const int width = option.widget ? option.widget->width() : 100;
    return QSize(width, kRowHeight);
}
