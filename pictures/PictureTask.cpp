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

void PictureTask::RunAhead() {
    const bool runs = claim();
    PictureWorker::BeforeWork(runs);
    if (!runs) return;
    ahead_ = true;
    work();
    finish();
}

bool PictureTask::Abandoned() const {
    // Nothing can take the task up again once only the worker holds it: pictures share it only
    // by copying a holder.
    return ahead_ && weak_from_this().use_count() <= 1;
}

void PictureTask::RunHere() {
    if (claim()) {
        work();
        finish();
        return;
    }
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this] { return state_ == State::Finished; });
}

bool PictureTask::Finished() const {
    std::lock_guard lock(mutex_);
    return state_ == State::Finished;
}

bool PictureTask::Pending() const { return queued_ && !Finished(); }
