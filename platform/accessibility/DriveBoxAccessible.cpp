#include "platform/accessibility/DriveBoxAccessible.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QTimer>

#include "platform/Application.h"

DriveBoxAccessible::DriveBoxAccessible(QComboBox* box)
    : QAccessibleWidget(box, QAccessible::ComboBox) {}

QComboBox* DriveBoxAccessible::box() const { return static_cast<QComboBox*>(widget()); }

QString DriveBoxAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value) return box()->currentText();
    return QAccessibleWidget::text(t);
}

int DriveBoxAccessible::childCount() const { return box()->view() ? 1 : 0; }

QAccessibleInterface* DriveBoxAccessible::child(int index) const {
    return index == 0 && box()->view() ? QAccessible::queryAccessibleInterface(box()->view())
                                       : nullptr;
}

int DriveBoxAccessible::indexOfChild(const QAccessibleInterface* child) const {
    return child && child == this->child(0) ? 0 : -1;
}

QStringList DriveBoxAccessible::actionNames() const {
    return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
}

void DriveBoxAccessible::doAction(const QString& name) {
    if (name != showMenuAction() && name != pressAction()) return QAccessibleWidget::doAction(name);
    if (!box()->isEnabled()) return;
    // Once the request has been answered, as the list opens under the mouse's own rules.
    QComboBox* combo = box();
    QTimer::singleShot(0, combo, [combo] { guarded([combo] { combo->showPopup(); }); });
}
