#include "platform/controls/TStatusBar.h"

#include <qdrawutil.h>

#include <QAccessible>
#include <QFile>
#include <QPainter>

#include "platform/Application.h"

TStatusBar::TStatusBar(QWidget* parent) : QWidget(parent) {}

void TStatusBar::SetSimpleText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    update();
    // A screen reader reads the text as the bar's name.
    if (!QAccessible::isActive()) return;
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void TStatusBar::paintEvent(QPaintEvent*) {
    guarded([this] {
        QPainter painter(this);
        const QPalette& pal = palette();
        painter.fillRect(rect(), pal.color(QPalette::Window));
        // One sunken panel, 2 px from the top, over the whole width.
        const QRect panel = rect().adjusted(0, 2, 0, 0);
        qDrawShadePanel(&painter, panel, pal, true, 1);
        painter.setPen(pal.color(QPalette::WindowText));
        painter.setFont(font());
        const QRect textRect = panel.adjusted(3, 1, -3, -1);
        const QString text = QFile::decodeName(QByteArray::fromStdString(text_));
        painter.setClipRect(textRect);
        painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text);
    });
}
