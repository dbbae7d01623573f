#include "platform/controls/TGradientCaption.h"

#include <qdrawutil.h>

#include <QCursor>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWindow>

#include "platform/Application.h"
#include "platform/controls/ClassicLook.h"
#include "platform/controls/PixelArt.h"

namespace {
constexpr int kButtonWidth = 16;
constexpr int kButtonHeight = 14;

int mix(int from, int to, int step, int steps) { return from + (to - from) * step / steps; }
}  // namespace

TGradientCaption::TGradientCaption(QWidget* window)
    : QWidget(window), window_(window), systemMenu_(new QMenu(this)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    window_->installEventFilter(this);
    systemMenu_->installEventFilter(this);
    active_ = window_->isActiveWindow();

    QAction* move = systemMenu_->addAction("&Move");
    connect(move, &QAction::triggered, this,
            [this] { guarded([this] { startMove(QCursor::pos()); }); });
    QAction* minimize = systemMenu_->addAction("Mi&nimize");
    connect(minimize, &QAction::triggered, this,
            [this] { guarded([this] { window_->showMinimized(); }); });
    systemMenu_->addSeparator();
    QAction* close = systemMenu_->addAction("&Close\tAlt+F4");
    connect(close, &QAction::triggered, this, [this] { guarded([this] { window_->close(); }); });
}

void TGradientCaption::SetActive(bool active) {
    if (active == active_) return;
    active_ = active;
    update();
}

QRect TGradientCaption::iconRect() const { return QRect(1, 1, 16, 16); }

QRect TGradientCaption::closeRect() const {
    return QRect(width() - 2 - kButtonWidth, (height() - kButtonHeight) / 2, kButtonWidth,
                 kButtonHeight);
}

QRect TGradientCaption::minimizeRect() const {
    return closeRect().translated(-(kButtonWidth + 2), 0);
}

QColor TGradientCaption::bandColor(int band) const {
    const QColor from = sysColor::WindowText();
    const QColor to = sysColor::ActiveCaption();
    const int steps = kGradientBands - 1;
    return QColor(mix(from.red(), to.red(), band, steps),
                  mix(from.green(), to.green(), band, steps),
                  mix(from.blue(), to.blue(), band, steps));
}

void TGradientCaption::showSystemMenu() { systemMenu_->popup(mapToGlobal(QPoint(0, height()))); }

void TGradientCaption::paintEvent(QPaintEvent*) {
    guarded([this] {
        QPainter painter(this);
        if (active_) {
            for (int band = 0; band < kGradientBands; ++band) {
                const int left = band * width() / kGradientBands;
                const int right = (band + 1) * width() / kGradientBands;
                painter.fillRect(QRect(left, 0, right - left, height()), bandColor(band));
            }
        } else {
            painter.fillRect(rect(), sysColor::InactiveCaption());
        }

        drawPixelArt(painter, iconRect(), window_->windowIcon());

        QFont font = sansSerifFont(0, true);
        painter.setFont(font);
        painter.setPen(active_ ? sysColor::CaptionText() : sysColor::InactiveCaptionText());
        const QRect textRect(iconRect().right() + 4, 0,
                             minimizeRect().left() - iconRect().right() - 6, height());
        const QString caption = painter.fontMetrics().elidedText(window_->windowTitle(),
                                                                 Qt::ElideRight, textRect.width());
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption);

        const QPalette& pal = palette();
        auto drawButton = [&](const QRect& r, bool down, auto&& drawGlyph) {
            qDrawWinButton(&painter, r, pal, down, &pal.brush(QPalette::Button));
            painter.setPen(pal.color(QPalette::Active, QPalette::ButtonText));
            drawGlyph(r.translated(down ? 1 : 0, down ? 1 : 0));
        };
        const bool downHere = hover_;
        drawButton(minimizeRect(), pressed_ == Button::Minimize && downHere, [&](const QRect& r) {
            painter.fillRect(QRect(r.left() + 4, r.bottom() - 4, 6, 2),
                             pal.color(QPalette::Active, QPalette::ButtonText));
        });
        drawButton(closeRect(), pressed_ == Button::Close && downHere, [&](const QRect& r) {
            const int x = r.left() + 4, y = r.top() + 3;
            for (int i = 0; i < 7; ++i) {
                painter.drawLine(x + i, y + i, x + i + 1, y + i);
                painter.drawLine(x + 7 - i, y + i, x + 6 - i, y + i);
            }
        });
    });
}

void TGradientCaption::startMove(const QPoint& globalPos) {
    // The window manager moves the window where there is one; otherwise follow the mouse.
    QWindow* handle = window_->windowHandle();
    if (handle && handle->startSystemMove()) return;
    dragging_ = true;
    dragOffset_ = globalPos - window_->pos();
    grabMouse();
}

void TGradientCaption::mousePressEvent(QMouseEvent* event) {
    guarded([&] {
        const QPoint at = event->position().toPoint();
        if (dragging_) {
            dragging_ = false;
            releaseMouse();
            return;
        }
        if (event->button() == Qt::RightButton) {
            systemMenu_->popup(event->globalPosition().toPoint());
            return;
        }
        if (event->button() != Qt::LeftButton) return;
        if (minimizeRect().contains(at)) {
            pressed_ = Button::Minimize;
        } else if (closeRect().contains(at)) {
            pressed_ = Button::Close;
        } else if (iconRect().contains(at)) {
            showSystemMenu();
            return;
        } else {
            startMove(event->globalPosition().toPoint());
            return;
        }
        hover_ = true;
        update();
    });
}

void TGradientCaption::mouseMoveEvent(QMouseEvent* event) {
    guarded([&] {
        if (dragging_) {
            window_->move(event->globalPosition().toPoint() - dragOffset_);
            return;
        }
        if (pressed_ == Button::None) return;
        const QRect r = pressed_ == Button::Minimize ? minimizeRect() : closeRect();
        const bool inside = r.contains(event->position().toPoint());
        if (inside != hover_) {
            hover_ = inside;
            update();
        }
    });
}

void TGradientCaption::mouseReleaseEvent(QMouseEvent* event) {
    guarded([&] {
        if (dragging_) {
            dragging_ = false;
            releaseMouse();
            return;
        }
        const Button pressed = pressed_;
        pressed_ = Button::None;
        update();
        if (pressed == Button::None || event->button() != Qt::LeftButton) return;
        const QRect r = pressed == Button::Minimize ? minimizeRect() : closeRect();
        if (!r.contains(event->position().toPoint())) return;
        if (pressed == Button::Minimize) {
            window_->showMinimized();
        } else {
            window_->close();
        }
    });
}

// The open menu takes the mouse: a second click on the icon reaches it, not the bar. As the
// second click of a double-click it closes the window; otherwise it only closes the menu.
bool TGradientCaption::iconClickOnMenu(QEvent* event) {
    const auto* press = static_cast<QMouseEvent*>(event);
    const QPoint at = mapFromGlobal(press->globalPosition().toPoint());
    if (press->button() != Qt::LeftButton || !iconRect().contains(at)) return false;
    systemMenu_->hide();
    if (event->type() == QEvent::MouseButtonDblClick) {
        // Once the menu's own event handling has returned.
        QTimer::singleShot(0, window_, [this] { guarded([this] { window_->close(); }); });
    }
    return true;
}

bool TGradientCaption::eventFilter(QObject* watched, QEvent* event) {
    if (watched == systemMenu_ &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
        return iconClickOnMenu(event);
    if (watched == window_) {
        switch (event->type()) {
            case QEvent::WindowActivate:
            case QEvent::WindowDeactivate:
            case QEvent::ActivationChange:
                SetActive(window_->isActiveWindow());
                break;
            case QEvent::WindowTitleChange:
            case QEvent::WindowIconChange:
                update();
                break;
            default:
                break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
