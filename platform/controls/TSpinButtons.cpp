#include "platform/controls/TSpinButtons.h"

#include <qdrawutil.h>

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include "platform/Application.h"
#include "platform/controls/TSpinEdit.h"

TSpinButtons::TSpinButtons(TSpinEdit* owner) : QWidget(owner), owner_(owner) {
    setCursor(Qt::ArrowCursor);
    connect(&repeat_, &QTimer::timeout, this, [this] {
        guarded([this] {
            repeat_.setInterval(kRepeatMs);
            fire();
        });
    });
}

QRect TSpinButtons::upRect() const { return QRect(0, 0, width(), height() / 2); }

QRect TSpinButtons::downRect() const {
    const int top = height() / 2;
    return QRect(0, top, width(), height() - top);
}

void TSpinButtons::fire() {
    if (pressed_ != 0) owner_->step(pressed_);
}

void TSpinButtons::mousePressEvent(QMouseEvent* event) {
    guarded([&] {
        if (event->button() != Qt::LeftButton || !isEnabled()) return;
        pressed_ = upRect().contains(event->position().toPoint()) ? +1 : -1;
        owner_->editor_->setFocus(Qt::MouseFocusReason);
        update();
        fire();
        repeat_.start(kFirstRepeatMs);
    });
}

void TSpinButtons::mouseReleaseEvent(QMouseEvent*) {
    guarded([&] {
        repeat_.stop();
        pressed_ = 0;
        update();
    });
}

void TSpinButtons::paintEvent(QPaintEvent*) {
    guarded([this] {
        QPainter painter(this);
        const QPalette& pal = palette();
        const bool enabled = isEnabled() && owner_->isEnabled();
        auto half = [&](const QRect& r, bool down, bool up) {
            qDrawWinButton(&painter, r, pal, down, &pal.brush(QPalette::Button));
            // A small solid triangle, 5 px wide, centred on the half.
            const QPoint c = r.center() + (down ? QPoint(1, 1) : QPoint(0, 0));
            const QColor color = enabled ? pal.color(QPalette::Active, QPalette::ButtonText)
                                         : pal.color(QPalette::Dark);
            painter.setPen(color);
            for (int i = 0; i < 3; ++i) {
                const int y = up ? c.y() - 1 + i : c.y() + 1 - i;
                painter.drawLine(c.x() - i, y, c.x() + i, y);
            }
        };
        half(upRect(), pressed_ == +1, true);
        half(downRect(), pressed_ == -1, false);
    });
}
