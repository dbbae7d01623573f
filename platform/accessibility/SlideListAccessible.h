#pragma once
// The slide list as a list whose children are its entries: each a list item with the entry's
// text, selectable and focusable, selected and focused as the list draws them.

#include <QAccessibleWidget>
#include <memory>

class DrawnParts;
class TSlideListBox;

class SlideListAccessible : public QAccessibleWidget {
public:
    explicit SlideListAccessible(TSlideListBox* list);
    ~SlideListAccessible() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

    TSlideListBox* list() const;

private:
    // One interface per row index; a row's interface reads the entry at its index afresh, so the
    // list's changes need no bookkeeping here.
    std::unique_ptr<DrawnParts> rows_;
};
