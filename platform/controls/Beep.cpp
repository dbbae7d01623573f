#include "platform/controls/Beep.h"

#include <QApplication>

namespace {
std::function<void()>& seam() {
    static std::function<void()> installed;
    return installed;
}
}  // namespace

void Beep() {
    if (seam()) {
        seam()();
    } else {
        QApplication::beep();
    }
}

void setBeepSeam(std::function<void()> listener) { seam() = std::move(listener); }
