#include "platform/controls/TTimer.h"

#include <algorithm>
#include <thread>

#include "base/Exceptions.h"
#include "base/Messages.h"
#include "platform/Application.h"

namespace {
bool refuseTimers = false;

// How far ahead of the due time the platform timer is set: more than its rounding, and short
// enough that sleeping out the rest never holds up the window.
constexpr std::chrono::milliseconds kLead{2};
// How often a held tick asks again.
constexpr std::chrono::milliseconds kHeldRetry{4};
}  // namespace

TTimer::TTimer(QObject* owner) : QObject(owner) {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &TTimer::platformTimeout);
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

int TTimer::remainingTime() const {
    if (!timer_.isActive()) return -1;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(due_ - Clock::now());
    return int(std::max<std::int64_t>(0, left.count()));
}

void TTimer::updateTimer() {
    timer_.stop();
    if (!enabled_ || interval_ <= 0) return;
    if (!refuseTimers) armFor(Clock::now() + std::chrono::milliseconds(interval_));
    if (!timer_.isActive()) throw EOutOfResources(msg::kNoTimers);
}

void TTimer::countAgain() {
    if (enabled_ && interval_ > 0 && timer_.isActive())
        armFor(Clock::now() + std::chrono::milliseconds(interval_));
}

void TTimer::armFor(Clock::time_point due) {
    due_ = due;
    const auto wait = std::chrono::floor<std::chrono::milliseconds>(due - kLead - Clock::now());
    timer_.start(std::max(wait, std::chrono::milliseconds(0)));
}

void TTimer::platformTimeout() {
    const Clock::time_point now = Clock::now();
    if (due_ - now > kLead) {  // woken early: wait on in the loop
        armFor(due_);
        return;
    }
    std::this_thread::sleep_until(due_);
    if (holdTick && holdTick()) {
        armFor(Clock::now() + kHeldRetry);
        return;
    }
    // The next tick counts from this one's due time, as a repeating timer does, unless the loop
    // was held up past a whole interval.
    const auto interval = std::chrono::milliseconds(interval_);
    const Clock::time_point next = due_ + interval;
    armFor(next > Clock::now() ? next : Clock::now() + interval);
    tick();
}

void TTimer::tick() {
    if (OnTimer) guarded([this] { OnTimer(); });
}

void TTimer::setRefuseTimersForTesting(bool refuse) { refuseTimers = refuse; }
