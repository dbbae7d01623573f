#pragma once
// A piece of work that a picture's first draw would do, done once: by the picture worker when it
// gets there first, else by the draw itself, which otherwise waits for the worker to finish it.

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>

class PictureTask {
public:
    virtual ~PictureTask() = default;

    // The worker's turn: does the work unless someone has already started it.
    void RunAhead();
    // The draw's turn: does the work here if nobody has started it, else waits until it ends.
    void RunHere();
    bool Finished() const;

protected:
    virtual void work() = 0;

private:
    bool claim();
    void finish();

    enum class State { Waiting, Running, Finished };
    mutable std::mutex mutex_;
    std::condition_variable finished_;
    State state_ = State::Waiting;
};

// A task with a result, read by the draw once the work has ended.
template <class Result>
class PreparedResult : public PictureTask {
public:
    explicit PreparedResult(std::function<Result()> make) : make_(std::move(make)) {}

    // The result if the work has ended without raising; never waits.
    const Result* Peek() const { return Finished() && !failure_ ? &*result_ : nullptr; }

    // Raises what the work raised (out of memory, say), at every call.
    const Result& Get() {
        RunHere();
        if (failure_) std::rethrow_exception(failure_);
        return *result_;
    }

protected:
    void work() override {
        try {
            result_.emplace(make_());
        } catch (...) {
            failure_ = std::current_exception();
        }
        make_ = nullptr;  // frees what the work captured
    }

private:
    std::function<Result()> make_;
    std::optional<Result> result_;
    std::exception_ptr failure_;
};
