// RunScheduleActions: starts the action chain of a fired or tested reminder. The chain runs on a copy of the
// record, queued to the main thread, after the caller has returned.
#pragma once

#include "actions/ActionThread.h"
#include "actions/CallQueue.h"

#include <cstdint>
#include <functional>

namespace almanest {

class IScheduleActionRunner {
public:
    virtual ~IScheduleActionRunner() = default;
    // Copies the record and queues the run of its actions (the test mode when isTest); returns at once.
    virtual void RunScheduleActions(const TScheduleInfo& info, bool isTest) = 0;
};

class TScheduleActionRunner final : public IScheduleActionRunner {
public:
    TScheduleActionRunner(ICallQueue& queue, TActionRunContext context) : queue_(queue), context_(context) {}

    void RunScheduleActions(const TScheduleInfo& info, bool isTest) override;
    // Hears the reminder's ID once the chain of a firing (not of a test) has run, or has ended at its
    // password prompt or by an error.
    void SetActionsRun(std::function<void(int32_t)> listener) { actionsRun_ = std::move(listener); }
    // Drops the chains that have not started, and no longer reports the ones running: the session that
    // fired them ends.
    void DropWaitingRuns()
    {
        queue_.DropWaiting();
        ++session_;
    }

private:
    ICallQueue& queue_;
    TActionRunContext context_;
    std::function<void(int32_t)> actionsRun_;
    int session_ = 0;
};

} // namespace almanest
