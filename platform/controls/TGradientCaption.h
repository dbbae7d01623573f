#pragma once
// The window's own caption bar: 64 vertical bands from the window-text colour to the
// active-caption colour while the window is active, plain inactive-caption colour otherwise; the
// caption in the caption font and colour; the system-menu icon (move, minimise, close; a
// double-click closes the window), the minimise and close buttons. Dragging the bar moves the
// window.

#include <QPoint>
#include <QWidget>

class QMenu;

class TGradientCaption : public QWidget {
    Q_OBJECT
public:
    explicit TGradientCaption(QWidget* window);

    static constexpr int kGradientBands = 64;
    static constexpr int kBarHeight = 18;

    // Whether the bar is drawn as the active window's.
    bool Active() const { return active_; }
    void SetActive(bool active);

    QRect iconRect() const;
    QRect minimizeRect() const;
    QRect closeRect() const;
    // The colour of band i of the active bar.
    QColor bandColor(int band) const;

    QMenu* systemMenu() const { return systemMenu_; }
    // Opens the system menu under the icon.
    void showSystemMenu();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Button { None, Minimize, Close };
    void startMove(const QPoint& globalPos);
    bool iconClickOnMenu(QEvent* event);

    QWidget* window_;
    QMenu* systemMenu_;
    bool active_ = false;
    Button pressed_ = Button::None;
    bool hover_ = false;
    bool dragging_ = false;
    QPoint dragOffset_;
};
