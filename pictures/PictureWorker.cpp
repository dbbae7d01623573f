#include "pictures/PictureWorker.h"

#include <QCoreApplication>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "pictures/PictureTask.h"
#include "pictures/PixelBuffer.h"

namespace {
// Tells the user-interface thread, where it lives, that the worker has ended a task. The call
// is queued by name, so that Qt makes and frees the event on its side.
class TaskEndNotice : public QObject {
    Q_OBJECT
public:
    std::function<void()> onEnded;

public slots:
    void taskEnded() {
        if (onEnded) onEnded();
    }
};

// Made once, on the user-interface thread, and kept for the life of the process.
std::atomic<TaskEndNotice*> taskEndNotice{nullptr};

// A thread that takes work from a queue held under one lock: started by the first work, stopped
// after the piece in hand. Subclasses stop it in their destructors.
class QueueThread {
public:
    virtual ~QueueThread() = default;

    // Returns once nothing is queued or running.
    void waitIdle() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return !hasWork() && !busy_; });
    }

    void stop() {
        std::thread thread;
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            thread = std::move(thread_);
            wake_.notify_all();
        }
        if (thread.joinable()) thread.join();
        std::lock_guard lock(mutex_);
        clearWork();
        stopping_ = false;
        idle_.notify_all();
    }

protected:
    // The three below run under the lock.
    virtual bool hasWork() const = 0;
    virtual void clearWork() = 0;
    // Takes one piece of work and does it with the lock let go (busy_ set meanwhile).
    virtual void doWork(std::unique_lock<std::mutex>& lock) = 0;

    // Under the lock, once work has been queued.
    void wake() {
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
        wake_.notify_all();
    }

    std::mutex mutex_;
    bool busy_ = false;

private:
    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || hasWork(); });
            if (stopping_) return;
            doWork(lock);
            if (!hasWork()) idle_.notify_all();
        }
    }

    std::condition_variable wake_, idle_;
    std::thread thread_;
    bool stopping_ = false;
};

// Frees what pictures let go of, so that neither a key press nor the next decode waits for the
// kernel to take back a large bitmap.
class Releaser : public QueueThread {
public:
    ~Releaser() override { stop(); }

    void release(std::shared_ptr<const void> garbage) {
        std::lock_guard lock(mutex_);
        garbage_.push_back(std::move(garbage));
        wake();
    }

private:
    bool hasWork() const override { return !garbage_.empty(); }
    void clearWork() override { garbage_.clear(); }
    void doWork(std::unique_lock<std::mutex>& lock) override {
        std::vector<std::shared_ptr<const void>> garbage;
        garbage.swap(garbage_);
        busy_ = true;
        lock.unlock();
        garbage.clear();
        lock.lock();
        busy_ = false;
    }

    std::vector<std::shared_ptr<const void>> garbage_;
};

// Does the pictures' tasks, one at a time, in the order submitted.
class Worker : public QueueThread {
public:
    ~Worker() override { stop(); }

    void submit(const std::shared_ptr<PictureTask>& task) {
        std::lock_guard lock(mutex_);
        // Only pictures still alive keep a place: the queue never outgrows them.
        const auto gone =
            std::erase_if(queue_, [](const std::weak_ptr<PictureTask>& t) { return t.expired(); });
        for (std::size_t i = 0; i < gone; ++i) PictureWorker::beforeWork(false);
        task->markQueued();
        queue_.push_back(task);
        keepLargeBuffersMapped();
        static std::once_flag registered;
        if (QCoreApplication::instance())
            std::call_once(registered, [] { qAddPostRoutine(PictureWorker::stop); });
        wake();
    }

    bool busy() {
        std::lock_guard lock(mutex_);
        return busy_;
    }

    std::function<void(bool)> beforeWork;
    std::function<void(const PictureTask&)> afterWork;

private:
    bool hasWork() const override { return !queue_.empty(); }
    void clearWork() override { queue_.clear(); }
    void doWork(std::unique_lock<std::mutex>& lock) override {
        std::shared_ptr<PictureTask> task = queue_.front().lock();
        queue_.pop_front();
        if (!task) {
            PictureWorker::beforeWork(false);
            return;
        }
        busy_ = true;
        lock.unlock();
        task->runAhead();
        if (afterWork) afterWork(*task);
        // The last owner may be this thread: its result goes to be freed.
        PictureWorker::releaseLater(std::move(task));
        taskEnded();
        lock.lock();
        busy_ = false;
    }

    // Posted before the worker counts as idle, so that whoever waits for that finds it queued.
    static void taskEnded() {
        if (TaskEndNotice* notice = taskEndNotice.load())
            QMetaObject::invokeMethod(notice, "taskEnded", Qt::QueuedConnection);
    }

    std::deque<std::weak_ptr<PictureTask>> queue_;
};

Releaser& releaser() {
    static Releaser instance;
    return instance;
}

Worker& worker() {
    // The worker hands its leftovers to the releaser: made first, it is destroyed last.
    releaser();
    static Worker instance;
    return instance;
}

std::atomic<bool> workEnabled{true};
}  // namespace

namespace PictureWorker {

void submit(const std::shared_ptr<PictureTask>& task) {
    if (task && workEnabled) worker().submit(task);
}

void releaseLater(std::shared_ptr<const void> garbage) {
    if (garbage && workEnabled) releaser().release(std::move(garbage));
}

void setEnabled(bool on) { workEnabled = on; }
bool enabled() { return workEnabled; }

void waitIdle() {
    worker().waitIdle();
    releaser().waitIdle();
}

void stop() {
    worker().stop();
    releaser().stop();
}

void setOnTaskEnded(std::function<void()> onEnded) {
    TaskEndNotice* notice = taskEndNotice.load();
    if (!notice) {
        notice = new TaskEndNotice;
        taskEndNotice = notice;
    }
    notice->onEnded = std::move(onEnded);
}

bool busy() { return worker().busy(); }

void setBeforeWorkForTesting(std::function<void(bool runs)> hook) {
    worker().beforeWork = std::move(hook);
}

void setAfterWorkForTesting(std::function<void(const PictureTask& task)> hook) {
    worker().afterWork = std::move(hook);
}

void beforeWork(bool runs) {
    if (worker().beforeWork) worker().beforeWork(runs);
}

}  // namespace PictureWorker

#include "PictureWorker.moc"
