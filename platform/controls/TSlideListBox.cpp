#include "platform/controls/TSlideListBox.h"

#include <QAccessible>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <algorithm>
#include <climits>
#include <new>

#include "base/Exceptions.h"
#include "base/Messages.h"
#include "platform/Application.h"
#include "platform/controls/ClassicLook.h"

TSlideListBox::TSlideListBox(QWidget* parent)
    : QAbstractScrollArea(parent),
      capacity_(INT_MAX),
      color_(sysColor::Menu()),
      fontColor_(sysColor::WindowText()) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(1);
}

const std::string& TSlideListBox::Item(int index) const {
    if (index < 0 || index >= Count()) throw EListError(formatMessage(msg::kListIndex, index));
    return items_[static_cast<std::size_t>(index)];
}

void TSlideListBox::append(const std::string& item) {
    if (items_.size() >= capacity_) throw EListError(msg::kInsertLine);
    try {
        items_.push_back(item);
        selected_.push_back(0);
    } catch (const std::bad_alloc&) {
        if (selected_.size() < items_.size()) items_.pop_back();
        throw EListError(msg::kInsertLine);
    }
    if (itemIndex_ < 0) itemIndex_ = 0;
}

void TSlideListBox::Add(const std::string& item) {
    append(item);
    itemsChanged();
}

void TSlideListBox::addItems(const std::vector<std::string>& items) {
    // The scroll range and the repaint follow once, not once per entry.
    try {
        for (const std::string& item : items) append(item);
    } catch (...) {
        itemsChanged();
        throw;
    }
    itemsChanged();
}

void TSlideListBox::SetItems(const std::vector<std::string>& items) {
    Clear();
    addItems(items);
}

void TSlideListBox::Clear() {
    items_.clear();
    selected_.clear();
    items_.shrink_to_fit();
    selected_.shrink_to_fit();
    selCount_ = 0;
    itemIndex_ = -1;
    verticalScrollBar()->setValue(0);
    itemsChanged();
}

bool TSlideListBox::Selected(int index) const {
    if (index < 0 || index >= Count()) throw EListError(formatMessage(msg::kListIndex, index));
    return selected_[static_cast<std::size_t>(index)] != 0;
}

void TSlideListBox::SetSelected(int index, bool selected) {
    if (index < 0 || index >= Count()) throw EListError(formatMessage(msg::kListIndex, index));
    char& mark = selected_[static_cast<std::size_t>(index)];
    if ((mark != 0) == selected) return;
    mark = selected ? 1 : 0;
    selCount_ += selected ? 1 : -1;
    viewport()->update(ItemRect(index));
    if (!QAccessible::isActive()) return;
    QAccessible::State changed;
    changed.selected = true;
    QAccessibleStateChangeEvent event(this, changed);
    event.setChild(index);
    QAccessible::updateAccessibility(&event);
}

int TSlideListBox::TopIndex() const { return verticalScrollBar()->value(); }

void TSlideListBox::SetTopIndex(int index) { verticalScrollBar()->setValue(index); }

int TSlideListBox::visibleRows() const { return std::max(1, viewport()->height() / ItemHeight); }

QRect TSlideListBox::ItemRect(int index) const {
    return QRect(0, (index - TopIndex()) * ItemHeight, viewport()->width(), ItemHeight);
}

int TSlideListBox::itemAt(const QPoint& point) const {
    if (point.y() < 0) return -1;
    const int index = TopIndex() + point.y() / ItemHeight;
    return index < Count() ? index : -1;
}

void TSlideListBox::SetColor(const QColor& color) {
    if (color == color_) return;
    color_ = color;
    viewport()->update();
}

void TSlideListBox::SetFontColor(const QColor& color) {
    if (color == fontColor_) return;
    fontColor_ = color;
    viewport()->update();
}

void TSlideListBox::itemsChanged() {
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(visibleRows());
    bar->setRange(0, std::max(0, Count() - visibleRows()));
    viewport()->update();
    if (!QAccessible::isActive()) return;
    QAccessibleEvent event(this, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&event);
}

void TSlideListBox::moveFocus(int index) {
    if (Count() == 0) return;
    index = std::clamp(index, 0, Count() - 1);
    const int previous = itemIndex_;
    itemIndex_ = index;
    if (index < TopIndex()) SetTopIndex(index);
    if (index >= TopIndex() + visibleRows()) SetTopIndex(index - visibleRows() + 1);
    viewport()->update(ItemRect(previous));
    viewport()->update(ItemRect(index));
    if (index != previous) announceFocus();
}

void TSlideListBox::announceFocus() {
    if (!QAccessible::isActive() || !hasFocus() || itemIndex_ < 0) return;
    QAccessibleEvent event(this, QAccessible::Focus);
    event.setChild(itemIndex_);
    QAccessible::updateAccessibility(&event);
}

void TSlideListBox::toggle(int index) {
    SetSelected(index, !Selected(index));
    if (OnClick) OnClick();
}

void TSlideListBox::paintEvent(QPaintEvent* event) {
    guarded([&] {
        QPainter painter(viewport());
        const QRect area = event->rect();
        painter.fillRect(area, color_);
        painter.setFont(font());
        const int first = TopIndex() + std::max(0, area.top()) / ItemHeight;
        const int last = std::min(Count() - 1, TopIndex() + area.bottom() / ItemHeight);
        const QColor highlight = palette().color(QPalette::Active, QPalette::Highlight);
        const QColor highlightText = palette().color(QPalette::Active, QPalette::HighlightedText);
        for (int i = first; i <= last; ++i) {
            const QRect row = ItemRect(i);
            const bool selected = selected_[static_cast<std::size_t>(i)] != 0;
            painter.fillRect(row, selected ? highlight : color_);
            painter.setPen(selected ? highlightText : fontColor_);
            painter.setClipRect(row);
            const QString text = QFile::decodeName(QByteArray::fromStdString(items_[i]));
            painter.drawText(row.adjusted(kTextLeft, 0, 0, 0),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
            painter.setClipping(false);
            if (i == itemIndex_ && hasFocus()) {
                QStyleOptionFocusRect focus;
                focus.initFrom(this);
                focus.rect = row;
                focus.backgroundColor = selected ? highlight : color_;
                style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
            }
        }
    });
}

void TSlideListBox::mousePressEvent(QMouseEvent* event) {
    guarded([&] {
        if (event->button() != Qt::LeftButton) return;
        setFocus(Qt::MouseFocusReason);
        const int index = itemAt(event->position().toPoint());
        if (index < 0) return;
        moveFocus(index);
        toggle(index);
    });
}

void TSlideListBox::keyPressEvent(QKeyEvent* event) {
    guarded([&] {
        switch (event->key()) {
            case Qt::Key_Up:
                moveFocus(itemIndex_ - 1);
                break;
            case Qt::Key_Down:
                moveFocus(itemIndex_ + 1);
                break;
            case Qt::Key_PageUp:
                moveFocus(itemIndex_ - visibleRows() + 1);
                break;
            case Qt::Key_PageDown:
                moveFocus(itemIndex_ + visibleRows() - 1);
                break;
            case Qt::Key_Home:
                moveFocus(0);
                break;
            case Qt::Key_End:
                moveFocus(Count() - 1);
                break;
            case Qt::Key_Space:
                if (itemIndex_ >= 0 && itemIndex_ < Count()) toggle(itemIndex_);
                break;
            default:
                event->ignore();
                return;
        }
        event->accept();
    });
}

void TSlideListBox::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    guarded([this] {
        // Whole rows only: the part of a row that would not fit goes.
        const int spare = viewport()->height() % ItemHeight;
        if (spare != 0 && !trimming_ && viewport()->height() > ItemHeight) {
            trimming_ = true;
            resize(width(), height() - spare);
            trimming_ = false;
        }
        itemsChanged();
    });
}

void TSlideListBox::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
    // A screen reader follows the focused entry, not the list as a whole.
    announceFocus();
}

void TSlideListBox::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void TSlideListBox::scrollContentsBy(int, int) { viewport()->update(); }
