#pragma once
// The slide timer: ticks every Interval milliseconds while Enabled. Setting either property to
// the value it has does nothing; any change stops the running countdown, and an enabled timer
// with a non-zero interval then starts a new full one. Interval 0 never ticks.
//
// Each tick is due a whole number of intervals after the countdown started. Qt's event loop
// wakes a timer up to a millisecond after it is due (it rounds waits up to whole milliseconds),
// which over a long show adds up to seconds; so the platform timer is set a little ahead of the
// due time and the last stretch is slept out precisely.

#include <QObject>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <functional>

class TTimer : public QObject {
    Q_OBJECT
public:
    explicit TTimer(QObject* owner = nullptr);

    std::int32_t Interval() const { return interval_; }
    // Both setters raise EOutOfResources "Not enough timers available" when the platform refuses
    // a timer; the new value is kept all the same.
    void SetInterval(std::int32_t milliseconds);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    // A countdown is running, and the milliseconds left of it (-1 when none runs).
    bool counting() const { return timer_.isActive(); }
    int remainingTime() const;

    // Runs under the application's guard at each tick.
    std::function<void()> OnTimer;

    // Asked when a tick is due: while it answers true the tick waits, and it is asked again a
    // few milliseconds later. The show holds its tick while the slide has not been drawn.
    std::function<bool()> holdTick;
    // A running countdown starts again, full, from now: the show counts a slide's interval from
    // the moment the slide is seen.
    void countAgain();

    // One tick, as the platform delivers it (the next countdown is already running). Tests call
    // it to drive a show tick by tick without waiting.
    void tick();

    // Tests: make the platform refuse every new timer.
    static void setRefuseTimersForTesting(bool refuse);

private:
    using Clock = std::chrono::steady_clock;

    void updateTimer();
    void armFor(Clock::time_point due);
    void platformTimeout();

    std::int32_t interval_ = 1000;
    bool enabled_ = false;
    Clock::time_point due_;
    QTimer timer_;
};
