// Speed of the recurrence engine: UpdateNextTrigger over 10,000 mixed reminders (every recurrence kind, solar
// and lunar, with and without an advance warning), and a minute reminder a year behind.
#include "foundation/reminders/ScheduleInfo.h"
#include "support/MixedReminders.h"

#include <benchmark/benchmark.h>
#include <random>
#include <vector>

namespace almanest {
namespace {

const TDateTime kNow = EncodeDateTime(2024, 5, 10, 8, 30, 0, 0);

// The benchmark mix; a third has fired before.
TScheduleInfo MixedReminder(std::mt19937& random, int index)
{
    TScheduleInfo info = bench::MixedReminder(random, index, kNow);
    if (bench::Pick(random, 0, 2) == 0) {
        info.LastTriggeredBase = kNow - bench::Pick(random, 1, 60);
        info.LastTriggered = info.LastTriggeredBase;
        info.TriggerCount = 5;
    }
    return info;
}

void MixedReminders(benchmark::State& state)
{
    std::mt19937 random(20240510);
    std::vector<TScheduleInfo> reminders;
    for (int index = 0; index < 10000; ++index) {
        reminders.push_back(MixedReminder(random, index));
    }
    g_ProgramStartTime = kNow - 0.1;
    for (auto _ : state) {
        for (TScheduleInfo& info : reminders) {
            benchmark::DoNotOptimize(UpdateNextTrigger(info, kNow));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(reminders.size()));
}
BENCHMARK(MixedReminders)->Unit(benchmark::kMillisecond);

void MinuteReminderAYearBehind(benchmark::State& state)
{
    TScheduleInfo info;
    info.RecurringKind = srkMinute;
    info.RecurringCount = 1;
    info.isUseTime = true;
    info.StartTime = kNow - 366;
    info.RecurringConfig = "111111111111111";
    for (auto _ : state) {
        benchmark::DoNotOptimize(UpdateNextTrigger(info, kNow));
    }
}
BENCHMARK(MinuteReminderAYearBehind);

} // namespace
} // namespace almanest
