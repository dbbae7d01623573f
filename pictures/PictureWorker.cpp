#include "pictures/PictureWorker.h"

#include <malloc.h>

#include <QCoreApplication>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "pictures/PictureTask.h"

namespace {
constexpr int kMappedBytes = 32 * 1024 * 1024;

class Worker {
public:
    ~Worker() { stop(); }

    void submit(const std::shared_ptr<PictureTask>& task) {
        std::lock_guard lock(mutex_);
        // Only pictures still alive keep a place: the queue never outgrows them.
        const auto gone =
            std::erase_if(queue_, [](const std::weak_ptr<PictureTask>& t) { return t.expired(); });
        for (std::size_t i = 0; i < gone; ++i) PictureWorker::BeforeWork(false);
        queue_.push_back(task);
        if (!thread_.joinable()) start();
        wake_.notify_all();
    }

    void release(std::shared_ptr<const void> garbage) {
        std::lock_guard lock(mutex_);
        garbage_.push_back(std::move(garbage));
        if (!thread_.joinable()) start();
        wake_.notify_all();
    }

    void waitIdle() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return queue_.empty() && garbage_.empty() && !busy_; });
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
        queue_.clear();
        garbage_.clear();
        stopping_ = false;
        idle_.notify_all();
    }

    std::function<void(bool)> beforeWork;

private:
    void start() {
        // Pixels and file bytes are made on one thread and freed on the other: above this size
        // they go straight back to the system, rather than piling up in two heaps.
        static std::once_flag mapped;
        std::call_once(mapped, [] { mallopt(M_MMAP_THRESHOLD, kMappedBytes); });
        static std::once_flag registered;
        if (QCoreApplication::instance())
            std::call_once(registered, [] { qAddPostRoutine(PictureWorker::Stop); });
        thread_ = std::thread([this] { run(); });
    }

    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty() || !garbage_.empty(); });
            if (stopping_) return;
            if (!garbage_.empty()) {
                std::vector<std::shared_ptr<const void>> garbage;
                garbage.swap(garbage_);
                busy_ = true;
                lock.unlock();
                garbage.clear();
                lock.lock();
                busy_ = false;
                notifyIfIdle();
                continue;
            }
            std::shared_ptr<PictureTask> task = queue_.front().lock();
            queue_.pop_front();
            if (!task) {
                PictureWorker::BeforeWork(false);
                notifyIfIdle();
                continue;
            }
            busy_ = true;
            lock.unlock();
            task->RunAhead();
            task.reset();  // the last owner may be this thread: its result is freed here
            lock.lock();
            busy_ = false;
            notifyIfIdle();
        }
    }

    void notifyIfIdle() {
        if (queue_.empty() && garbage_.empty()) idle_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::weak_ptr<PictureTask>> queue_;
    std::vector<std::shared_ptr<const void>> garbage_;
    std::thread thread_;
    bool busy_ = false;
    bool stopping_ = false;
};

Worker& worker() {
    static Worker instance;
    return instance;
}

std::atomic<bool> enabled{true};
}  // namespace

namespace PictureWorker {

void Submit(const std::shared_ptr<PictureTask>& task) {
    if (task && enabled) worker().submit(task);
}

void ReleaseLater(std::shared_ptr<const void> garbage) {
    if (garbage && enabled) worker().release(std::move(garbage));
}

void SetEnabled(bool on) { enabled = on; }
bool Enabled() { return enabled; }

void WaitIdle() { worker().waitIdle(); }
void Stop() { worker().stop(); }

void SetBeforeWorkForTesting(std::function<void(bool runs)> hook) {
    worker().beforeWork = std::move(hook);
}

void BeforeWork(bool runs) {
    if (worker().beforeWork) worker().beforeWork(runs);
}

}  // namespace PictureWorker
