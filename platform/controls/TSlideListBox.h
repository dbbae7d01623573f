#pragma once
// The owner-drawn list of chosen slides: each entry is a path as bytes, drawn as one 13 px row
// (2 px from the left, cut at the right edge), selected rows in the highlight colours, the focused
// row with a dotted rectangle. Simple multiple selection: a click or Space toggles one row. The
// list shows whole rows only: its height is trimmed to a whole number of rows. A screen reader
// sees the entries as list items (platform/accessibility/SlideListAccessible).

#include <QAbstractScrollArea>
#include <QColor>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class TSlideListBox : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TSlideListBox(QWidget* parent = nullptr);

    static constexpr int ItemHeight = 13;
    static constexpr int kTextLeft = 2;

    int Count() const { return static_cast<int>(items_.size()); }
    const std::string& Item(int index) const;
    std::vector<std::string> Items() const { return items_; }
    const std::vector<std::string>& itemsRef() const { return items_; }
    // Appends; raises EListError "Unable to insert a line" when the list refuses the entry.
    void Add(const std::string& item);
    // Appends each in turn, as Add does; on a refusal the entries before it stay.
    void addItems(const std::vector<std::string>& items);
    // Replaces all entries (the selection cleared, shown from the first); on a refusal the
    // entries before it stay.
    void SetItems(const std::vector<std::string>& items);
    void Clear();

    bool Selected(int index) const;
    void SetSelected(int index, bool selected);
    int SelCount() const { return selCount_; }

    // The focused row (-1 when the list is empty).
    int ItemIndex() const { return itemIndex_; }
    int TopIndex() const;
    void SetTopIndex(int index);
    // The rows the list shows at once.
    int visibleRows() const;
    QRect ItemRect(int index) const;
    int itemAt(const QPoint& viewportPoint) const;

    QColor Color() const { return color_; }
    void SetColor(const QColor& color);
    QColor FontColor() const { return fontColor_; }
    void SetFontColor(const QColor& color);

    // The most entries the list takes; the default is the most a list can index.
    void SetCapacity(std::size_t capacity) { capacity_ = capacity; }

    // A row toggled by the mouse or the keyboard.
    std::function<void()> OnClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void append(const std::string& item);
    void itemsChanged();
    void moveFocus(int index);
    // Tells a screen reader which entry has the focus.
    void announceFocus();
    void toggle(int index);

    std::vector<std::string> items_;
    std::vector<char> selected_;
    int selCount_ = 0;
    int itemIndex_ = -1;
    std::size_t capacity_;
    QColor color_;
    QColor fontColor_;
    bool trimming_ = false;
};
