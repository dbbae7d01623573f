#pragma once
// An image control: draws its picture into a rectangle, clipped by the control. Stretch on: the
// whole control; off: the picture's natural size at the top-left corner (or centred with Center).
// AutoSize on: the control takes the picture's size whenever the picture or Stretch changes.
// Bounds are in device pixels, so that a picture drawn at natural size maps one pixel to one
// screen pixel whatever the scale factor.
//
// The control never waits for a picture's work on the picture worker: given a picture whose
// work is still running, a visible control holds its window's painting, so that the window
// keeps what it shows, and paints the picture once the work has ended (a control that was not
// on screen paints nothing of it until then).

#include <QImage>
#include <QRect>
#include <QWidget>
#include <cstdint>
#include <memory>

class QPainter;
class TPicture;

class TImage : public QWidget {
    Q_OBJECT
public:
    explicit TImage(QWidget* parent = nullptr);
    ~TImage() override;

    TPicture* Picture() const { return picture_.get(); }

    bool Stretch() const { return stretch_; }
    void SetStretch(bool stretch);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);
    bool Center() const { return center_; }
    void SetCenter(bool center);

    std::int32_t Left() const { return bounds_.x(); }
    std::int32_t Top() const { return bounds_.y(); }
    std::int32_t Width() const { return bounds_.width(); }
    std::int32_t Height() const { return bounds_.height(); }
    void SetLeft(std::int32_t left);
    void SetTop(std::int32_t top);
    void SetWidth(std::int32_t width);
    void SetHeight(std::int32_t height);
    void SetBounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);

    // Where the picture is drawn, in device pixels relative to the control.
    QRect destRect() const;

    // The picture's work is still with the worker: the control has not drawn it yet.
    bool waitingForPicture() const { return waiting_; }

signals:
    // After the first paint of a picture the control was given (not a repaint of the same).
    void pictureShown();

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void paintPicture(QPaintEvent* event);
    void drawPicture(QPainter& canvas);
    void pictureChanged();
    void waitForPicture(bool holdWindow);
    void pictureReady();
    void releaseWindow();
    static void workEnded();
    void adjustSize();
    void applyGeometry();

    std::unique_ptr<TPicture> picture_;
    bool stretch_ = false;
    bool autoSize_ = false;
    bool center_ = false;
    QRect bounds_{0, 0, 105, 105};
    QImage part_;  // what the picture last drew into, unless it came as a ready frame
    bool unseen_ = false;      // given a picture not painted since
    bool waiting_ = false;     // for the picture's work, among the controls looked at as it ends
    bool holdsWindow_ = false;  // the window's painting is held until the picture can be drawn
};
