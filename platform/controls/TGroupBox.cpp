#include "platform/controls/TGroupBox.h"

TGroupBox::TGroupBox(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {
    // Children are placed by hand, at their designed offsets from the box's corner.
    setFlat(false);
}
