#pragma once
// The non-client part of a window drawn by the program itself: a fixed single border (3 px,
// raised) and a caption bar over a client area of the designed size. The window system's own
// frame is switched off.

#include <QSize>
#include <QWidget>

class TGradientCaption;

class TWindowFrame : public QWidget {
    Q_OBJECT
public:
    TWindowFrame(QWidget* window, QSize clientSize);

    static constexpr int kBorderWidth = 3;
    // The caption bar and the line of button face below it.
    static constexpr int kCaptionHeight = 19;

    TGradientCaption* Caption() const { return caption_; }
    QWidget* client() const { return client_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TGradientCaption* caption_;
    QWidget* client_;
};
