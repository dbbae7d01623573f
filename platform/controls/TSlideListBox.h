#pragma once
// The owner-drawn list of chosen slides: each entry is a path as bytes, drawn as one 13 px row.
// Simple multiple selection: a click or Space toggles one row.

#include <QAbstractScrollArea>
#include <functional>
#include <string>
#include <vector>

class TSlideListBox : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TSlideListBox(QWidget* parent = nullptr);

    static constexpr int ItemHeight = 13;

    int Count() const { return static_cast<int>(items_.size()); }
    const std::string& Item(int index) const;
    std::vector<std::string> Items() const { return items_; }
    // Appends; raises EListError "Unable to insert a line" when the list refuses the entry.
    void Add(const std::string& item);
    // Replaces all entries; on a refusal the entries before it stay.
    void SetItems(const std::vector<std::string>& items);
    void Clear();

    bool Selected(int index) const;
    void SetSelected(int index, bool selected);
    int SelCount() const { return selCount_; }

    int ItemIndex() const { return itemIndex_; }
    int TopIndex() const;

    // The most entries the list takes (a test seam; the default is the list's own limit).
    void SetCapacity(std::size_t capacity) { capacity_ = capacity; }

    std::function<void()> OnClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void updateScrollBar();
    void setItemIndex(int index);
    int visibleRows() const;

    std::vector<std::string> items_;
    std::vector<char> selected_;
    int selCount_ = 0;
    int itemIndex_ = -1;
    std::size_t capacity_;
};
