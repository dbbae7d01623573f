#pragma once
// The sunken bar along the window's bottom edge with one simple text.

#include <QWidget>
#include <string>

class TStatusBar : public QWidget {
    Q_OBJECT
public:
    explicit TStatusBar(QWidget* parent = nullptr);

    std::string SimpleText() const { return text_; }
    void SetSimpleText(const std::string& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string text_;
};
