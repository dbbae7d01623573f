#pragma once
// A part that a control draws itself (a list row, a caption button), without a widget of its own:
// no children, and its window and validity those of the control it is drawn in.

#include <QAccessible>
#include <QAccessibleInterface>
#include <cstddef>
#include <vector>

class DrawnPartAccessible : public QAccessibleInterface {
public:
    explicit DrawnPartAccessible(QAccessibleInterface* control) : control_(control) {}

    bool isValid() const override { return control_->isValid(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return control_->window(); }
    QAccessibleInterface* parent() const override { return control_; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}

private:
    QAccessibleInterface* control_;
};

// The interfaces of a control's drawn parts by index, each made when first asked for and let go
// with the control's own.
class DrawnParts {
public:
    DrawnParts() = default;
    DrawnParts(const DrawnParts&) = delete;
    DrawnParts& operator=(const DrawnParts&) = delete;
    ~DrawnParts() {
        for (QAccessible::Id id : ids_)
            if (id) QAccessible::deleteAccessibleInterface(id);
    }

    // make() builds the part's interface the first time index is asked for.
    template <class Make>
    QAccessibleInterface* at(std::size_t index, Make make) {
        if (ids_.size() <= index) ids_.resize(index + 1, 0);
        if (!ids_[index]) ids_[index] = QAccessible::registerAccessibleInterface(make());
        return QAccessible::accessibleInterface(ids_[index]);
    }

    // The index of a part made here, or -1.
    int indexOf(const QAccessibleInterface* part) const {
        for (std::size_t i = 0; i < ids_.size(); ++i)
            if (part && ids_[i] && QAccessible::accessibleInterface(ids_[i]) == part)
                return static_cast<int>(i);
        return -1;
    }

private:
    std::vector<QAccessible::Id> ids_;
};
