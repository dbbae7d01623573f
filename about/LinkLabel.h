#pragma once
// A label that acts as a link: link colour, underlined, hand cursor, and a click event; a screen
// reader sees a link with a press action.

#include "platform/controls/TLabel.h"

class LinkLabel : public TLabel {
    Q_OBJECT
public:
    explicit LinkLabel(QWidget* parent = nullptr);

signals:
    // A left-button press and release, both over the label.
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
};
