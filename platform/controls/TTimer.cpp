#include "platform/controls/TTimer.h"

#include "platform/Application.h"
#include "platform/Exceptions.h"
#include "platform/Messages.h"

namespace {
bool refuseTimers = false;
}

TTimer::TTimer(QObject* owner) : QObject(owner) {
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &TTimer::Tick);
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
    timer_.stop();
    if (!enabled_ || interval_ <= 0) return;
    if (!refuseTimers) timer_.start(interval_);
    if (!timer_.isActive()) throw EOutOfResources(msg::NoTimers);
}

void TTimer::Tick() {
    if (OnTimer) Guarded([this] { OnTimer(); });
}

void TTimer::SetRefuseTimersForTesting(bool refuse) { refuseTimers = refuse; }
