// Queues the run of a reminder's actions on its own copy of the record.
#include "actions/ScheduleActionRunner.h"

namespace almanest {

void TScheduleActionRunner::RunScheduleActions(const TScheduleInfo& info, bool isTest)
{
    queue_.Post([this, thread = TActionThread(info, isTest), context = context_, session = session_] {
        thread.RunActions(context);
        if (!thread.IsTest && session == session_ && actionsRun_) {
            actionsRun_(thread.ScheduleInfo.ID);
        }
    });
}

} // namespace almanest
