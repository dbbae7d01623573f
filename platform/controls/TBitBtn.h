#pragma once
// A push button with a small picture left of its caption, both centred together, 4 px apart. The
// glyph bitmap holds the enabled and the disabled image side by side; its bottom-left pixel is
// the transparent colour. Enter clicks the focused button, as Space does: the windows it sits on
// have no default button.

#include <QPixmap>
#include <QPushButton>
#include <functional>

class TBitBtn : public QPushButton {
    Q_OBJECT
public:
    explicit TBitBtn(const QString& caption, QWidget* parent = nullptr);

    static constexpr int kGlyphSpacing = 4;

    // Loads a two-image glyph bitmap (from the resources); a file that cannot be read leaves the
    // button without a picture.
    void SetGlyph(const QString& path);
    void SetGlyph(const QImage& twoImages);
    const QPixmap& enabledGlyph() const { return enabledGlyph_; }
    const QPixmap& disabledGlyph() const { return disabledGlyph_; }

    // Where the picture and the caption go on the unpressed button.
    QRect glyphRect() const;
    QRect captionRect() const;

    QColor FontColor() const;
    void SetFontColor(const QColor& color);

    std::function<void()> OnClick;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString plainCaption() const;

    QPixmap enabledGlyph_;
    QPixmap disabledGlyph_;
};
