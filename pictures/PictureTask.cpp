#include "pictures/PictureTask.h"

#include "pictures/PictureWorker.h"

bool PictureTask::claim() {
    std::lock_guard lock(mutex_);
    if (state_ != State::Waiting) return false;
    state_ = State::Running;
    return true;
}

void PictureTask::finish() {
    {
        std::lock_guard lock(mutex_);
        state_ = State::Finished;
    }
    finished_.notify_all();
}

void PictureTask::runAhead() {
    const bool runs = claim();
    PictureWorker::beforeWork(runs);
    if (!runs) return;
    ahead_ = true;
    work();
    finish();
}

bool PictureTask::abandoned() const {
    // Nothing can take the task up again once only the worker holds it: pictures share it only
    // by copying a holder.
    return ahead_ && weak_from_this().use_count() <= 1;
}

void PictureTask::runHere() {
    if (claim()) {
        work();
        finish();
        return;
    }
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this] { return state_ == State::Finished; });
}

bool PictureTask::finished() const {
    std::lock_guard lock(mutex_);
    return state_ == State::Finished;
}

bool PictureTask::pending() const { return queued_ && !finished(); }
