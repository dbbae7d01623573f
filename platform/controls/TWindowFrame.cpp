#include "platform/controls/TWindowFrame.h"

#include <qdrawutil.h>

#include <QPainter>
#include <QShortcut>

#include "platform/Application.h"
#include "platform/controls/TGradientCaption.h"

TWindowFrame::TWindowFrame(QWidget* window, QSize clientSize) : QWidget(window) {
    window->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    const QSize outer(clientSize.width() + 2 * kBorderWidth,
                      clientSize.height() + 2 * kBorderWidth + kCaptionHeight);
    window->setFixedSize(outer);
    setGeometry(0, 0, outer.width(), outer.height());
    lower();

    caption_ = new TGradientCaption(window);
    caption_->setGeometry(kBorderWidth, kBorderWidth, clientSize.width(),
                          TGradientCaption::kBarHeight);
    client_ = new QWidget(window);
    client_->setGeometry(kBorderWidth, kBorderWidth + kCaptionHeight, clientSize.width(),
                         clientSize.height());

    // Without a window manager nobody else answers these keys.
    auto* close = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F4), window);
    close->setContext(Qt::WindowShortcut);
    connect(close, &QShortcut::activated, window, [window] { window->close(); });
    auto* menu = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), window);
    menu->setContext(Qt::WindowShortcut);
    connect(menu, &QShortcut::activated, caption_,
            [this] { guarded([this] { caption_->showSystemMenu(); }); });
}

void TWindowFrame::paintEvent(QPaintEvent*) {
    guarded([this] {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Button));
        // Light grey and black outside, white and dark grey inside: the raised dialog edge.
        qDrawWinPanel(&painter, rect(), palette(), false, nullptr);
    });
}
