#pragma once
// Holds the picture worker at the start of every task it takes (after the first letThrough)
// until the test opens the gate, so that a test can act while a picture's work is queued or
// running. A task that a draw started first counts as let through: the worker only passes it.

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "pictures/PictureWorker.h"

class WorkerGate {
public:
    explicit WorkerGate(int letThrough = 0) : letThrough_(letThrough) {
        // The hook is read by the worker as it takes each task: set it while none is running
        // (work left over from before, say).
        PictureWorker::waitIdle();
        PictureWorker::setBeforeWorkForTesting([this](bool runs) {
            std::unique_lock lock(mutex_);
            if (letThrough_ > 0 || !runs) {
                letThrough_ = std::max(letThrough_ - 1, 0);
                return;
            }
            ++held_;
            changed_.notify_all();
            changed_.wait(lock, [this] { return open_; });
        });
    }
    ~WorkerGate() {
        open();
        if (opener_.joinable()) opener_.join();
        PictureWorker::waitIdle();
        PictureWorker::setBeforeWorkForTesting(nullptr);
    }
    WorkerGate(const WorkerGate&) = delete;
    WorkerGate& operator=(const WorkerGate&) = delete;

    // Returns once the worker has taken (and is held at) its count-th task.
    void waitUntilHeld(int count = 1) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return held_ >= count; });
    }
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    // Opens from another thread a moment from now: for a test that then blocks on the work.
    void openSoon() {
        opener_ = std::thread([this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            open();
        });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int letThrough_;
    int held_ = 0;
    bool open_ = false;
    std::thread opener_;
};
