#pragma once
// The slide timer: ticks every Interval milliseconds while Enabled. Setting either property to
// the value it has does nothing; any change stops the running countdown, and an enabled timer
// with a non-zero interval then starts a new full one. Interval 0 never ticks. Uses Qt's precise
// timer so that a slide's time holds to a few milliseconds.

#include <QObject>
#include <QTimer>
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
    bool Counting() const { return timer_.isActive(); }
    int RemainingTime() const { return timer_.remainingTime(); }

    // Runs under the application's guard at each tick.
    std::function<void()> OnTimer;

    // One tick, as the platform delivers it (the next countdown is already running). Tests call
    // it to drive a show tick by tick without waiting.
    void Tick();

    // Tests: make the platform refuse every new timer.
    static void SetRefuseTimersForTesting(bool refuse);

private:
    void updateTimer();

    std::int32_t interval_ = 1000;
    bool enabled_ = false;
    QTimer timer_;
};
