#pragma once
// The seconds box as a spin button: its value, its range (0 to 360) and a step of 1; a value set
// by a screen reader is set as the spin buttons set it.

#include <QAccessibleWidget>

class TSpinEdit;

class SpinEditAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit SpinEditAccessible(TSpinEdit* edit);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text t) const override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

private:
    TSpinEdit* edit() const;
};
