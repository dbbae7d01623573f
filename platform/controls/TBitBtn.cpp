#include "platform/controls/TBitBtn.h"

#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "platform/Application.h"
#include "platform/controls/PixelArt.h"

TBitBtn::TBitBtn(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] {
        guarded([this] {
            if (OnClick) OnClick();
        });
    });
}

void TBitBtn::SetGlyph(const QString& path) { SetGlyph(QImage(path)); }

void TBitBtn::SetGlyph(const QImage& twoImages) {
    enabledGlyph_ = QPixmap();
    disabledGlyph_ = QPixmap();
    if (twoImages.isNull() || twoImages.width() < 2) {
        update();
        return;
    }
    QImage image = twoImages.convertToFormat(QImage::Format_ARGB32);
    const QRgb transparent = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] == transparent) line[x] = qRgba(0, 0, 0, 0);
    }
    const int half = image.width() / 2;
    enabledGlyph_ = QPixmap::fromImage(image.copy(0, 0, half, image.height()));
    disabledGlyph_ = QPixmap::fromImage(image.copy(half, 0, half, image.height()));
    update();
}

void TBitBtn::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

QColor TBitBtn::FontColor() const { return palette().color(QPalette::ButtonText); }

void TBitBtn::SetFontColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::Active, QPalette::ButtonText, color);
    p.setColor(QPalette::Inactive, QPalette::ButtonText, color);
    setPalette(p);
}

QString TBitBtn::plainCaption() const {
    QString plain;
    const QString caption = text();
    for (int i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) ++i;
        plain += caption[i];
    }
    return plain;
}

QRect TBitBtn::glyphRect() const {
    const QSize glyph = enabledGlyph_.isNull() ? QSize(0, 0) : enabledGlyph_.size();
    const int textWidth = fontMetrics().horizontalAdvance(plainCaption());
    const int spacing = glyph.isEmpty() || textWidth == 0 ? 0 : kGlyphSpacing;
    const int left = (width() - (glyph.width() + spacing + textWidth)) / 2;
    return QRect(QPoint(left, (height() - glyph.height()) / 2), glyph);
}

QRect TBitBtn::captionRect() const {
    const QRect glyph = glyphRect();
    const int textWidth = fontMetrics().horizontalAdvance(plainCaption());
    const int left =
        glyph.isEmpty() ? (width() - textWidth) / 2 : glyph.right() + 1 + kGlyphSpacing;
    const int textHeight = fontMetrics().height();
    return QRect(left, (height() - textHeight) / 2, textWidth, textHeight);
}

void TBitBtn::paintEvent(QPaintEvent*) {
    guarded([this] {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        painter.drawControl(QStyle::CE_PushButtonBevel, option);

        // The face's contents move down-right by one pixel while the button is held down.
        const bool down = isDown() || isChecked();
        const QPoint shift = down ? QPoint(1, 1) : QPoint(0, 0);
        const bool enabled = isEnabled();
        const QPixmap& glyph = enabled || disabledGlyph_.isNull() ? enabledGlyph_ : disabledGlyph_;
        drawPixelArt(painter, glyphRect().translated(shift), glyph);

        const QRect textRect = captionRect().translated(shift);
        const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic;
        if (enabled) {
            painter.setPen(palette().color(QPalette::Active, QPalette::ButtonText));
            painter.drawText(textRect, flags, text());
        } else {
            // Engraved, as disabled captions are drawn on this desktop.
            painter.setPen(palette().color(QPalette::Light));
            painter.drawText(textRect.translated(1, 1), flags, text());
            painter.setPen(palette().color(QPalette::Dark));
            painter.drawText(textRect, flags, text());
        }
        if (hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = rect().adjusted(4, 4, -4, -4);
            painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
        }
    });
}
