// A reproducible mix of reminders for the benchmarks: every recurrence kind, solar and lunar, with and
// without a time of day, an advance warning and each end rule.
#pragma once

#include "foundation/reminders/ScheduleInfo.h"

#include <random>

namespace almanest::bench {

// The index picks the recurrence kind (index % 7), the calendar (lunar for every other run of 7) and the
// advance warning (on for every other run of 14); the random source picks the rest. Start times lie up to two
// years before `around`, end dates up to a month before and two years after it.
TScheduleInfo MixedReminder(std::mt19937& random, int index, TDateTime around);

// A whole number drawn evenly from low .. high.
int Pick(std::mt19937& random, int low, int high);

} // namespace almanest::bench
