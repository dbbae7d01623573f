#include "platform/accessibility/StatusBarAccessible.h"

#include <QFile>

#include "platform/controls/TStatusBar.h"

StatusBarAccessible::StatusBarAccessible(TStatusBar* bar)
    : QAccessibleWidget(bar, QAccessible::StatusBar) {}

QString StatusBarAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Name || t == QAccessible::Value) {
        const auto* bar = static_cast<const TStatusBar*>(widget());
        return QFile::decodeName(QByteArray::fromStdString(bar->SimpleText()));
    }
    return QAccessibleWidget::text(t);
}
