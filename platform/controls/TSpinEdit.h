#pragma once
// A whole-number box with spin buttons, 0..360, at most three characters. Typed characters are
// refused with a beep; Up/Down and the buttons step by one; Delete works; cut and paste do
// nothing. Text that cannot be read counts as 0. A screen reader sees a spin button with its value
// and range (platform/accessibility/SpinEditAccessible).

#include <QWidget>
#include <functional>

class QLineEdit;
class TSpinButtons;

class TSpinEdit : public QWidget {
    Q_OBJECT
public:
    explicit TSpinEdit(QWidget* parent = nullptr);

    static constexpr int MinValue = 0;
    static constexpr int MaxValue = 360;
    static constexpr int MaxLength = 3;
    static constexpr int kButtonWidth = 15;

    // The shown text read as a number; unreadable text gives 0.
    int Value() const;
    // Clamped to 0..360; OnChange fires only when the shown text changes.
    void SetValue(int value);

    QString Text() const;
    QLineEdit* editor() const { return editor_; }
    TSpinButtons* buttons() const { return buttons_; }

    // Fires on every change of the shown text, by the user or by code.
    std::function<void()> OnChange;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void step(int delta);
    // Tells a screen reader the new value.
    void announceValue();
    friend class TSpinEditor;
    friend class TSpinButtons;

    QLineEdit* editor_;
    TSpinButtons* buttons_;
};
