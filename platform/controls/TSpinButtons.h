#pragma once
// The up and down buttons of a spin edit; held down, they repeat.

#include <QTimer>
#include <QWidget>

class TSpinEdit;

class TSpinButtons : public QWidget {
    Q_OBJECT
public:
    explicit TSpinButtons(TSpinEdit* owner);

    static constexpr int kFirstRepeatMs = 400;
    static constexpr int kRepeatMs = 100;

    QRect upRect() const;
    QRect downRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void fire();

    TSpinEdit* owner_;
    QTimer repeat_;
    int pressed_ = 0;  // +1 up, -1 down, 0 none
};
