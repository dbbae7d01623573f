#include "platform/accessibility/SpinEditAccessible.h"

#include "platform/Application.h"
#include "platform/controls/TSpinEdit.h"

SpinEditAccessible::SpinEditAccessible(TSpinEdit* edit)
    : QAccessibleWidget(edit, QAccessible::SpinBox) {}

TSpinEdit* SpinEditAccessible::edit() const { return static_cast<TSpinEdit*>(widget()); }

void* SpinEditAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString SpinEditAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value) return edit()->Text();
    return QAccessibleWidget::text(t);
}

QVariant SpinEditAccessible::currentValue() const { return edit()->Value(); }

void SpinEditAccessible::setCurrentValue(const QVariant& value) {
    // As the spin buttons do: not while the box is disabled; the change event's errors are shown.
    if (!edit()->isEnabled()) return;
    guarded([&] { edit()->SetValue(value.toInt()); });
}

QVariant SpinEditAccessible::maximumValue() const { return TSpinEdit::MaxValue; }
QVariant SpinEditAccessible::minimumValue() const { return TSpinEdit::MinValue; }
QVariant SpinEditAccessible::minimumStepSize() const { return 1; }
