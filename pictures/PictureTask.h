#pragma once
// A piece of work that a picture's first draw would do, done once: by the picture worker when it
// gets there first, else by the draw itself. A draw on the user-interface thread asks pending()
// first and, while the worker has the work, draws later instead of waiting for it.

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

class PictureTask : public std::enable_shared_from_this<PictureTask> {
public:
    virtual ~PictureTask() = default;

    // The worker's turn: does the work unless someone has already started it. The worker holds
    // the task while it runs.
    void runAhead();
    // The draw's turn: does the work here if nobody has started it, else waits until it ends.
    void runHere();
    bool finished() const;
    // Handed to the worker and not yet ended: a draw now would wait for the worker.
    bool pending() const;
    // Called by the worker as it queues the task.
    void markQueued() { queued_ = true; }

    // While the worker does the work: every picture has let go of it, so its result is for no
    // one and the work may stop where it is. Once true it stays true.
    bool abandoned() const;

protected:
    virtual void work() = 0;

private:
    bool claim();
    void finish();

    enum class State { Waiting, Running, Finished };
    mutable std::mutex mutex_;
    std::condition_variable finished_;
    State state_ = State::Waiting;
    std::atomic<bool> ahead_{false};
    std::atomic<bool> queued_{false};
};

// A task with a result, read by the draw once the work has ended.
template <class Result>
class PreparedResult : public PictureTask {
public:
    explicit PreparedResult(std::function<Result()> make)
        : make_([make = std::move(make)](const PictureTask&) { return make(); }) {}
    // For work that can stop early once the task is abandoned (the task is handed in to ask).
    explicit PreparedResult(std::function<Result(const PictureTask&)> make)
        : make_(std::move(make)) {}

    // The result if the work has ended without raising; never waits.
    const Result* peek() const { return finished() && !failure_ ? &*result_ : nullptr; }

    // Raises what the work raised (out of memory, say), at every call.
    const Result& get() {
        runHere();
        if (failure_) std::rethrow_exception(failure_);
        return *result_;
    }

protected:
    void work() override {
        try {
            result_.emplace(make_(*this));
        } catch (...) {
            failure_ = std::current_exception();
        }
        make_ = nullptr;  // frees what the work captured
    }

private:
    std::function<Result(const PictureTask&)> make_;
    std::optional<Result> result_;
    std::exception_ptr failure_;
};
