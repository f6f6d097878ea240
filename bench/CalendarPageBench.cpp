// Speed of the calendar page over an encrypted store of N reminders (the benchmarks' shared mix; N is the
// size argument): opening the page on the month of today (its day lists filled from the store), filling
// them again as the main window does when it shows the page, drawing the grid, moving to the next month and
// back, and saving one reminder of the shown month while the page is open (the store's write, today's list
// and the page following the change), beside the same save with no page open.
#include "actions/ActionManager.h"
#include "actions/UnwiredActionServices.h"
#include "store/database/SqlTransaction.h"
#include "store/reminders/CalendarMonthLists.h"
#include "store/reminders/RemindDB.h"
#include "store/reminders/SchemaFile.h"
#include "support/MixedReminders.h"
#include "support/WidgetBenchmarks.h"
#include "ui/calendar/CalendarGrid.h"
#include "ui/calendar/CalendarPage.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <map>
#include <memory>
#include <random>

namespace almanest {
namespace {

const TDateTime kToday = EncodeDateTime(2026, 12, 16, 10, 0, 0, 0);

std::filesystem::path Assets()
{
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "assets";
}

class QuietLog : public ILogSink {
public:
    void Info(std::string_view) override {}
    void Error(std::string_view) override {}
};

// An encrypted store of `count` reminders in a temporary folder. The reminder that the save benchmarks
// change is a daily one of the shown month.
class FilledStore {
public:
    explicit FilledStore(int count)
    {
        db.SetPassword("bench");
        db.CreateNew(folder.path().toStdString());
        db.Open(folder.path().toStdString());
        std::mt19937 random(21);
        SqlTransaction transaction(db.Database());
        for (int i = 0; i < count; ++i) {
            TScheduleInfo info = bench::MixedReminder(random, i, kToday);
            info.Caption = "提醒 " + std::to_string(i);
            info.Parent = static_cast<uint32_t>(3 + i % 6);
            UpdateNextTrigger(info, kToday);
            db.Reminders().SaveReminder(true, info);
            if (changed.ID == 0 && info.RecurringKind == srkDaily && info.EndKind == sekNone) {
                changed = info;
            }
        }
        transaction.Commit();
    }

    // Saves the changed reminder once more, a day later or earlier than the time before and renamed.
    void SaveChangedReminder()
    {
        flip_ = !flip_;
        changed.StartTime += flip_ ? 1 : -1;
        changed.Caption = flip_ ? "改过的提醒" : "提醒";
        db.Reminders().SaveReminder(false, changed);
    }

    ClockOverride clock{kToday};
    QTemporaryDir folder;
    TRemindDB db{SchemaFileLoader(Assets() / kSchemaFileName)};
    TScheduleInfo changed;

private:
    bool flip_ = false;
};

FilledStore& Store(int count)
{
    static std::map<int, std::unique_ptr<FilledStore>> stores;
    std::unique_ptr<FilledStore>& store = stores[count];
    if (!store) {
        store = std::make_unique<FilledStore>(count);
    }
    return *store;
}

// The calendar page on the month of today at the size of the main window's page.
class OpenPage {
public:
    explicit OpenPage(TRemindDB& db) : page(db, actions, QString()) { page.resize(900, 600); }

    QuietLog log;
    TUnwiredActionServices unwired{log};
    TActionManager actions{unwired.Services("")};
    CalendarPage page;
};

void BM_CalendarPageOpen(benchmark::State& state)
{
    FilledStore& store = Store(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        OpenPage open(store.db);
        benchmark::DoNotOptimize(open.page.Grid().Date());
    }
}
BENCHMARK(BM_CalendarPageOpen)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The store's share of opening the page: reading the reminders that may occur in the month (their days are
// worked out meanwhile on other threads).
void BM_ReadMonthReminders(benchmark::State& state)
{
    FilledStore& store = Store(static_cast<int>(state.range(0)));
    const CalendarMonth month = *CalendarMonthOf(2026, 12);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadMonthReminders(store.db.Database(), month).size());
    }
}
BENCHMARK(BM_ReadMonthReminders)->Arg(100000)->Unit(benchmark::kMillisecond);

// What the main window does each time it shows the page: the day lists of the shown month filled again.
void BM_CalendarPageRefresh(benchmark::State& state)
{
    FilledStore& store = Store(static_cast<int>(state.range(0)));
    OpenPage open(store.db);
    for (auto _ : state) {
        open.page.Refresh();
    }
}
BENCHMARK(BM_CalendarPageRefresh)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_CalendarGridPaint(benchmark::State& state)
{
    FilledStore& store = Store(static_cast<int>(state.range(0)));
    OpenPage open(store.db);
    TlkCalendar& grid = open.page.Grid();
    QImage image(grid.size(), QImage::Format_ARGB32);
    for (auto _ : state) {
        grid.render(&image);
    }
    state.counters["lines"] = static_cast<double>(grid.Holiday_Other().Count());
}
BENCHMARK(BM_CalendarGridPaint)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_CalendarPageNextMonthAndBack(benchmark::State& state)
{
    FilledStore& store = Store(static_cast<int>(state.range(0)));
    OpenPage open(store.db);
    for (auto _ : state) {
        open.page.NextMonth();
        open.page.PrevMonth();
    }
}
BENCHMARK(BM_CalendarPageNextMonthAndBack)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SaveOneReminderWithCalendarPageOpen(benchmark::State& state)
{
    FilledStore& store = Store(static_cast<int>(state.range(0)));
    OpenPage open(store.db);
    for (auto _ : state) {
        store.SaveChangedReminder();
    }
}
BENCHMARK(BM_SaveOneReminderWithCalendarPageOpen)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

void BM_SaveOneReminderWithNoPageOpen(benchmark::State& state)
{
    FilledStore& store = Store(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        store.SaveChangedReminder();
    }
}
BENCHMARK(BM_SaveOneReminderWithNoPageOpen)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace almanest

int main(int argc, char** argv)
{
    return almanest::bench::RunWidgetBenchmarks(argc, argv);
}
