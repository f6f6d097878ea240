// RunScheduleActions: starts the action chain of a fired or tested reminder. The chain runs on a copy of the
// record, queued to the main thread, after the caller has returned.
#pragma once

#include "actions/ActionThread.h"
#include "actions/CallQueue.h"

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

private:
    ICallQueue& queue_;
    TActionRunContext context_;
};

} // namespace almanest
