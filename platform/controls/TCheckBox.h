#pragma once
// A check box whose click event fires on every change of state, set by code or by the user.

#include <QCheckBox>
#include <functional>

class TCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit TCheckBox(QWidget* parent = nullptr);

    bool Checked() const { return isChecked(); }
    // Fires OnClick when the state changes, also when set by code; an error raised by the
    // handler then reaches the caller.
    void SetChecked(bool checked);

    std::function<void()> OnClick;
};
