// Tasks on the picture worker: work done ahead learns whether any picture still wants it.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "pictures/PictureTask.h"
#include "pictures/PictureWorker.h"
#include "tests/support/WorkerGate.h"

namespace {
// A task that notes whether it was abandoned when its work ran.
std::shared_ptr<PreparedResult<int>> noting(const std::shared_ptr<std::atomic<int>>& seen) {
    return std::make_shared<PreparedResult<int>>([seen](const PictureTask& task) {
        *seen = task.Abandoned() ? 1 : 0;
        return 0;
    });
}
}  // namespace

TEST(PictureTask, IsAbandonedOnlyWhenTheWorkerRunsItForNoOne) {
    for (const bool kept : {true, false}) {
        SCOPED_TRACE(kept ? "a picture keeps the task" : "every picture let go of it");
        const auto seen = std::make_shared<std::atomic<int>>(-1);
        {
            WorkerGate gate;
            auto task = noting(seen);
            PictureWorker::Submit(task);
            gate.WaitUntilHeld();  // taken by the worker, not yet at work
            const auto holder = kept ? task : nullptr;
            task.reset();
            gate.Open();
            PictureWorker::WaitIdle();
        }
        EXPECT_EQ(*seen, kept ? 0 : 1);
    }
    // The draw doing the work itself holds it.
    const auto seen = std::make_shared<std::atomic<int>>(-1);
    PictureWorker::SetEnabled(false);
    noting(seen)->RunHere();
    PictureWorker::SetEnabled(true);
    EXPECT_EQ(*seen, 0);
}
