// Runs a job on a worker thread while the calling thread waits for it with a time limit; on the main
// thread, pending window messages are processed while it waits, other threads just wait.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

namespace almanest {

class WorkerJob {
public:
    struct State;
    explicit WorkerJob(std::shared_ptr<State> state) : state_(std::move(state)) {}

    // Becomes true once the waiting caller gave up; a long operation should then stop.
    const std::atomic<bool>& cancelFlag() const;
    // Runs `commit` unless the caller gave up, and makes its result the job's outcome. The caller cannot
    // give up while `commit` runs, so what `commit` does is never half seen. Only the first call counts.
    bool Finish(const std::function<bool()>& commit);

private:
    std::shared_ptr<State> state_;
};

// Starts `job` on a new thread and waits at most `limit` for its outcome (a job that ends without calling
// Finish failed), and no longer than the work budget of the calling thread allows. Returns the outcome, or
// false when the limit passed first: the job is then told to stop and ends on its own, and nothing it does
// afterwards reaches the caller.
bool RunOnWorkerAndWait(std::function<void(WorkerJob&)> job, std::chrono::milliseconds limit);

} // namespace almanest
