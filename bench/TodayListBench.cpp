// Speed of today's list and the calendar month list over 10,000 reminders in an encrypted database: the
// rebuild at a change of day (rows read, triggers recomputed, changed rows stored), the rebuild when nothing
// changed, and the reminder lines of one calendar page.
#include "store/database/SqlTransaction.h"
#include "store/reminders/RemindDB.h"
#include "store/reminders/SchemaFile.h"
#include "support/MixedReminders.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <random>

namespace almanest {
namespace {

constexpr int kReminderCount = 10000;
const TDateTime kFirstDay = EncodeDateTime(2024, 5, 10, 0, 0, 30, 0);

std::filesystem::path SchemaFile()
{
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "assets" / kSchemaFileName;
}

// The benchmark mix, with captions, groups and a tenth needing confirmation, its triggers computed.
TScheduleInfo MixedReminder(std::mt19937& random, int index)
{
    TScheduleInfo info = bench::MixedReminder(random, index, kFirstDay);
    info.Caption = "提醒" + std::to_string(index);
    info.Parent = static_cast<uint32_t>(3 + index % 6);
    info.isOverdueRemind = bench::Pick(random, 0, 9) == 0;
    UpdateNextTrigger(info, kFirstDay - 1);
    return info;
}

// Counts the rows the store writes.
class SaveCounter : public IRemindDBObserver {
public:
    void RemindersSaved(const std::vector<TScheduleInfo>& infos) override
    {
        saved += static_cast<long long>(infos.size());
    }
    void RemindersDeleted(const std::vector<int32_t>&) override {}
    void RecycleBinChanged(bool) override {}
    void GroupsChanged() override {}
    long long saved = 0;
};

// An encrypted database of 10,000 reminders in a temporary folder, removed at the end of the program.
class BenchStore {
public:
    BenchStore()
    {
        char pattern[] = "/tmp/almanest-bench-XXXXXX";
        folder_ = mkdtemp(pattern);
        db.SetPassword("bench-password");
        db.CreateNew(folder_);
        db.Open(folder_);
        std::mt19937 random(8);
        SqlTransaction transaction(db.Database());
        for (int i = 0; i < kReminderCount; ++i) {
            TScheduleInfo info = MixedReminder(random, i);
            db.Reminders().SaveReminder(true, info);
        }
        transaction.Commit();
        db.AddObserver(counter);
    }
    ~BenchStore()
    {
        db.RemoveObserver(counter);
        db.Close();
        std::error_code error;
        std::filesystem::remove_all(folder_, error);
    }

    TRemindDB db{SchemaFileLoader(SchemaFile())};
    SaveCounter counter;

private:
    std::filesystem::path folder_;
};

BenchStore& Store()
{
    static BenchStore store;
    return store;
}

// Each iteration is the next day's change: reminders that moved are stored.
void BM_RefreshTodayAtTheChangeOfDay(benchmark::State& state)
{
    BenchStore& store = Store();
    TDateTime day = kFirstDay;
    store.counter.saved = 0;
    for (auto _ : state) {
        day += 1;
        store.db.Today().RefreshToday(day);
    }
    state.counters["rows stored per day"] = benchmark::Counter(static_cast<double>(store.counter.saved) /
                                                               static_cast<double>(state.iterations()));
    state.counters["today's entries"] = store.db.TodayList().Count();
}
BENCHMARK(BM_RefreshTodayAtTheChangeOfDay)->Unit(benchmark::kMillisecond)->Iterations(30);

// A rebuild at a moment the rows are already current for: every row read and recomputed, none stored.
void BM_RefreshTodayNothingChanged(benchmark::State& state)
{
    BenchStore& store = Store();
    const TDateTime moment = kFirstDay + 100.5;
    store.db.Today().RefreshToday(moment);
    store.counter.saved = 0;
    for (auto _ : state) {
        store.db.Today().RefreshToday(moment);
    }
    state.counters["rows stored"] = static_cast<double>(store.counter.saved);
}
BENCHMARK(BM_RefreshTodayNothingChanged)->Unit(benchmark::kMillisecond);

void BM_MonthRemindersOfACalendarPage(benchmark::State& state)
{
    BenchStore& store = Store();
    StringList lines;
    for (auto _ : state) {
        store.db.MonthRemindersOf(lines, false, kFirstDay);
    }
    state.counters["lines"] = static_cast<double>(lines.Count());
}
BENCHMARK(BM_MonthRemindersOfACalendarPage)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace almanest
