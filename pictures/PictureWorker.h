#pragma once
// The one worker thread on which pictures do ahead the work of their first draw. Tasks are held
// weakly: one whose pictures are all gone before its turn is skipped, and one that is running
// when they go finishes and is freed there, so abandoned slides never pile up work.

#include <functional>
#include <memory>

class PictureTask;

namespace PictureWorker {

// Queues the task behind those already waiting. Does nothing while the worker is off.
void submit(const std::shared_ptr<PictureTask>& task);

// Frees what it is handed on a thread of its own: letting go of a large bitmap costs the kernel
// a while, which neither a key press nor the next decode should wait for. Freed at once while
// the worker is off.
void releaseLater(std::shared_ptr<const void> garbage);

// Off: pictures do all their work at their first draw, as without a worker (benchmarks compare
// both). On by default.
void setEnabled(bool enabled);
bool enabled();

// Returns once nothing is queued, running or waiting to be freed.
void waitIdle();

// Called on the user-interface thread, through the application's event loop, after the worker
// has ended a task (nothing while no application runs): a draw that found its work pending
// looks again then. Set on the user-interface thread, before the worker has any work.
void setOnTaskEnded(std::function<void()> onEnded);

// A task is running: stopping now would wait for it. The program's end asks, and leaves without
// waiting for work nobody wants any more.
bool busy();

// Stops the threads after the running task; the next submit starts them again. Runs before the
// application object goes, since some work (metafile text) needs it.
void stop();

// Tests: called once for every task submitted, on the worker once it has taken the task and
// before the work starts; runs is false when the worker passes the task by (a draw started it
// first, or its picture is gone).
void setBeforeWorkForTesting(std::function<void(bool runs)> hook);
void beforeWork(bool runs);
// Tests: called on the worker with every task it has taken, once the work has ended (whether
// the worker did it or passed it by), the worker still holding it.
void setAfterWorkForTesting(std::function<void(const PictureTask& task)> hook);

}  // namespace PictureWorker
