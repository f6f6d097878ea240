// Runs a job on a worker thread while the calling thread waits for it with a time limit; on the main
// thread, pending window messages are processed while it waits, other threads just wait.
#include "foundation/threads/WorkerWait.h"

#include "foundation/threads/MessagePump.h"
#include "foundation/threads/WorkBudget.h"

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace almanest {

struct WorkerJob::State {
    std::mutex mutex;
    std::condition_variable finishedSignal;
    bool finished = false;
    bool succeeded = false;
    bool abandoned = false;
    std::atomic<bool> cancel{false};
};

namespace {

// How often the main thread looks for new window messages while it waits.
constexpr std::chrono::milliseconds kPumpInterval{10};

// How often a waiting thread with a work budget asks whether the budget still allows waiting.
constexpr std::chrono::milliseconds kBudgetInterval{50};

// Waits for the job's outcome until the deadline or the end of the waiting thread's work budget; gives the
// job up when either comes first.
bool AwaitOutcome(WorkerJob::State& state, std::chrono::steady_clock::time_point deadline)
{
    std::unique_lock lock(state.mutex);
    while (!state.finished && std::chrono::steady_clock::now() < deadline && !WorkOutOfTime()) {
        lock.unlock();
        const bool pumped = ProcessPendingMessages();
        lock.lock();
        const auto wakeAt =
            std::min(deadline, std::chrono::steady_clock::now() + (pumped ? kPumpInterval : kBudgetInterval));
        state.finishedSignal.wait_until(lock, wakeAt, [&] { return state.finished; });
    }
    if (!state.finished) {
        state.abandoned = true;
        state.cancel = true;
        return false;
    }
    return state.succeeded;
}

} // namespace

const std::atomic<bool>& WorkerJob::cancelFlag() const
{
    return state_->cancel;
}

bool WorkerJob::Finish(const std::function<bool()>& commit)
{
    const std::lock_guard lock(state_->mutex);
    if (state_->finished || state_->abandoned) {
        return false;
    }
    state_->succeeded = commit();
    state_->finished = true;
    state_->finishedSignal.notify_all();
    return state_->succeeded;
}

bool RunOnWorkerAndWait(std::function<void(WorkerJob&)> job, std::chrono::milliseconds limit)
{
    auto state = std::make_shared<WorkerJob::State>();
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::thread worker;
    try {
        worker = std::thread([state, job = std::move(job)] {
            WorkerJob handle(state);
            try {
                job(handle);
            } catch (...) {
                // A job that throws has failed; the Finish below records that.
            }
            handle.Finish([] { return false; });
        });
    } catch (const std::system_error&) {
        return false; // no thread could be started
    }
    const bool succeeded = AwaitOutcome(*state, deadline);
    if (state->abandoned) {
        worker.detach();
    } else {
        worker.join();
    }
    return succeeded;
}

} // namespace almanest
