#pragma once
// The window's own caption bar: a gradient from the window-text colour to the active-caption
// colour while the window is active, plain inactive-caption colour otherwise; the system-menu
// icon and a minimise button; dragging it moves the window.

#include <QWidget>

class TGradientCaption : public QWidget {
    Q_OBJECT
public:
    explicit TGradientCaption(QWidget* window);

    static constexpr int GradientBands = 64;

    bool Active() const { return active_; }
    void SetActive(bool active);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool active_ = false;
};
