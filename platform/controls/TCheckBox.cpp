#include "platform/controls/TCheckBox.h"

#include <QSignalBlocker>

#include "platform/Application.h"

TCheckBox::TCheckBox(QWidget* parent) : QCheckBox(parent) {
    // toggled comes with every change of state made by the user, and never without one.
    connect(this, &QCheckBox::toggled, this, [this] {
        guarded([this] {
            if (OnClick) OnClick();
        });
    });
}

void TCheckBox::SetChecked(bool checked) {
    if (checked == isChecked()) return;
    {
        const QSignalBlocker blocker(this);
        setChecked(checked);
    }
    if (OnClick) OnClick();
}
