#include "platform/controls/TTimer.h"

#include <QTimerEvent>

#include "platform/Application.h"
#include "platform/Exceptions.h"
#include "platform/Messages.h"

namespace {
bool refuseTimers = false;
}

TTimer::TTimer(QObject* owner) : QObject(owner) {}

TTimer::~TTimer() {
    if (timerId_ != 0) killTimer(timerId_);
}

void TTimer::SetInterval(std::int32_t milliseconds) {
    if (milliseconds == interval_) return;
    interval_ = milliseconds;
    updateTimer();
}

void TTimer::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    updateTimer();
}

void TTimer::updateTimer() {
    if (timerId_ != 0) {
        killTimer(timerId_);
        timerId_ = 0;
    }
    if (!enabled_ || interval_ <= 0) return;
    timerId_ = refuseTimers ? 0 : startTimer(interval_, Qt::PreciseTimer);
    if (timerId_ == 0) throw EOutOfResources(msg::NoTimers);
}

void TTimer::Tick() {
    if (OnTimer) Guarded([this] { OnTimer(); });
}

void TTimer::timerEvent(QTimerEvent* event) {
    if (event->timerId() != timerId_) {
        QObject::timerEvent(event);
        return;
    }
    Tick();
}

void TTimer::SetRefuseTimersForTesting(bool refuse) { refuseTimers = refuse; }
