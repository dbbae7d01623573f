#include "platform/accessibility/SlideListAccessible.h"

#include <QFile>
#include <memory>

#include "platform/accessibility/DrawnPartAccessible.h"
#include "platform/controls/TSlideListBox.h"

namespace {
class SlideRowAccessible : public DrawnPartAccessible {
public:
    SlideRowAccessible(SlideListAccessible* list, int index)
        : DrawnPartAccessible(list), list_(list), index_(index) {}

    bool isValid() const override {
        return DrawnPartAccessible::isValid() && index_ < list_->list()->Count();
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name || !isValid()) return QString();
        return QFile::decodeName(QByteArray::fromStdString(list_->list()->Item(index_)));
    }

    QRect rect() const override {
        if (!isValid()) return QRect();
        const TSlideListBox* box = list_->list();
        const QRect row = box->ItemRect(index_);
        return QRect(box->viewport()->mapToGlobal(row.topLeft()), row.size());
    }

    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        const TSlideListBox* box = list_->list();
        s.selectable = true;
        s.focusable = true;
        s.selected = box->Selected(index_);
        s.focused = box->hasFocus() && box->ItemIndex() == index_;
        const int top = box->TopIndex();
        if (index_ < top || index_ >= top + box->visibleRows()) {
            s.invisible = true;
            s.offscreen = true;
        }
        return s;
    }

private:
    SlideListAccessible* list_;
    int index_;
};
}  // namespace

SlideListAccessible::SlideListAccessible(TSlideListBox* list)
    : QAccessibleWidget(list, QAccessible::List), rows_(std::make_unique<DrawnParts>()) {}

SlideListAccessible::~SlideListAccessible() = default;

TSlideListBox* SlideListAccessible::list() const { return static_cast<TSlideListBox*>(widget()); }

int SlideListAccessible::childCount() const { return list()->Count(); }

QAccessibleInterface* SlideListAccessible::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    auto* self = const_cast<SlideListAccessible*>(this);
    return rows_->at(static_cast<std::size_t>(index),
                     [&] { return new SlideRowAccessible(self, index); });
}

int SlideListAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const int index = rows_->indexOf(child);
    return index < childCount() ? index : -1;
}

QAccessibleInterface* SlideListAccessible::childAt(int x, int y) const {
    const TSlideListBox* box = list();
    const int index = box->itemAt(box->viewport()->mapFromGlobal(QPoint(x, y)));
    return index >= 0 ? child(index) : nullptr;
}

QAccessibleInterface* SlideListAccessible::focusChild() const {
    const TSlideListBox* box = list();
    return box->hasFocus() && box->ItemIndex() >= 0 ? child(box->ItemIndex()) : nullptr;
}
