#pragma once
// A push button with a small picture left of its caption. The glyph bitmap holds the enabled and
// the disabled image side by side; its bottom-left pixel is the transparent colour.

#include <QPushButton>
#include <functional>

class TBitBtn : public QPushButton {
    Q_OBJECT
public:
    explicit TBitBtn(const QString& caption, QWidget* parent = nullptr);

    // Loads a two-image glyph bitmap (from the resources).
    void SetGlyph(const QString& resourcePath);
    // Sets the caption's colour (the font colour of the button).
    void SetFontColor(const QColor& color);

    std::function<void()> OnClick;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap enabledGlyph_;
    QPixmap disabledGlyph_;
};
