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
    work();
    finish();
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
