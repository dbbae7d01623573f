#pragma once
// A framed group with an etched border and a caption.

#include <QGroupBox>

class TGroupBox : public QGroupBox {
    Q_OBJECT
public:
    explicit TGroupBox(const QString& caption, QWidget* parent = nullptr);

    // The etched border's two lines, inside each edge: what a child must stay clear of.
    static constexpr int kFrameWidth = 2;
};
