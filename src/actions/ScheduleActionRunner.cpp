// Queues the run of a reminder's actions on its own copy of the record.
#include "actions/ScheduleActionRunner.h"

namespace almanest {

void TScheduleActionRunner::RunScheduleActions(const TScheduleInfo& info, bool isTest)
{
    queue_.Post([thread = TActionThread(info, isTest), context = context_] { thread.RunActions(context); });
}

} // namespace almanest
