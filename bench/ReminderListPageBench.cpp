// Speed of the reminder list page on a store of 1,000, 10,000 or 100,000 reminders (the benchmark's argument)
// in one group of an encrypted store: the first screen of a new page (made, shown and filled for the group,
// sorted by the next alert), the same unsorted and under the month filter, and saving one
// reminder while the page shows its group (the page following the store's batch). The reminders are the
// benchmarks' shared mix.
#include "foundation/calendar/DateTime.h"
#include "foundation/reminders/ScheduleInfo.h"
#include "store/database/SqlTransaction.h"
#include "store/reminders/RemindDB.h"
#include "store/reminders/SchemaFile.h"
#include "support/MixedReminders.h"
#include "support/WidgetBenchmarks.h"
#include "ui/reminderlist/ReminderListModel.h"
#include "ui/reminderlist/ReminderListPage.h"
#include "ui/widgets/ImageList.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <map>
#include <memory>

namespace almanest {
namespace {

constexpr int32_t kGroup = 3;

std::filesystem::path Assets()
{
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "assets";
}

class FilledStore {
public:
    explicit FilledStore(int reminders)
    {
        db.SetPassword("bench");
        db.CreateNew(folder.path().toStdString());
        db.Open(folder.path().toStdString());
        std::mt19937 random(15);
        SqlTransaction transaction(db.Database());
        for (int i = 0; i < reminders; ++i) {
            TScheduleInfo info = bench::MixedReminder(random, i, Now());
            info.Caption = "提醒 " + std::to_string(i);
            info.Parent = kGroup;
            UpdateNextTrigger(info, Now());
            db.Reminders().SaveReminder(true, info);
            if (i == reminders / 2) {
                middle = info;
            }
        }
        transaction.Commit();
        LoadPngToImageList(QString::fromStdString((Assets() / "Res/TB_RLsts.png").string()), listImages,
                           Qt::white);
        LoadPngToImageList(QString::fromStdString((Assets() / "Res/TB_Types.png").string()), groupImages,
                           Qt::white);
    }

    ClockOverride clock{EncodeDateTime(2026, 12, 16, 10, 0, 0, 0)};
    QTemporaryDir folder;
    TRemindDB db{SchemaFileLoader(Assets() / kSchemaFileName)};
    ImageList listImages{16, 16};
    ImageList groupImages{16, 16};
    // A reminder from the middle of the store, the one the save benchmark changes.
    TScheduleInfo middle;
};

// One store per size, made when first asked for and kept for the other benchmarks of that size.
FilledStore& Store(int reminders)
{
    static std::map<int, std::unique_ptr<FilledStore>> stores;
    if (!stores.contains(reminders)) {
        stores.clear(); // one store at a time keeps the memory of the larger runs down
        stores.emplace(reminders, std::make_unique<FilledStore>(reminders));
    }
    return *stores.at(reminders);
}

// Handles events until none is left to handle.
void RunUntilIdle()
{
    while (QCoreApplication::eventDispatcher()->processEvents(QEventLoop::AllEvents)) {
    }
}

// The page shown with the store's group under the filter, sorted by the column (the next alert by default;
// -1 for none).
class OpenPage {
public:
    OpenPage(FilledStore& store, const char* filter, int sortColumn = 1)
        : page(store.db, store.listImages, store.groupImages)
    {
        page.resize(900, 600);
        page.show();
        page.LoadTree();
        page.SelectGroup(kGroup);
        page.listModel()->SetSortMark({sortColumn, false});
        page.ApplyReminderFilter(filter, false);
        RunUntilIdle();
    }

    ReminderListPage page;
};

// From a new page to its first screen: the page made, shown and filled for the group, and every event that
// caused handled.
void FirstScreen(benchmark::State& state, const char* filter, int sortColumn = 1)
{
    FilledStore& store = Store(static_cast<int>(state.range(0)));
    int rows = 0;
    for (auto _ : state) {
        auto open = std::make_unique<OpenPage>(store, filter, sortColumn);
        rows = open->page.listModel()->rowCount();
        // The page's destruction is not part of its first screen.
        state.PauseTiming();
        open.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}

void BM_ListPageFirstScreen(benchmark::State& state)
{
    FirstScreen(state, "");
}
BENCHMARK(BM_ListPageFirstScreen)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ListPageFirstScreenUnsorted(benchmark::State& state)
{
    FirstScreen(state, "", -1);
}
BENCHMARK(BM_ListPageFirstScreenUnsorted)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ListPageFirstScreenMonthFilter(benchmark::State& state)
{
    FirstScreen(state, "Month");
}
BENCHMARK(BM_ListPageFirstScreenMonthFilter)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// A new caption for a reminder in the middle of the list, saved while the page shows it; the page follows
// the store's batch of one row, and the view updates.
void BM_SaveReminderWithListPageOpen(benchmark::State& state)
{
    FilledStore& store = Store(static_cast<int>(state.range(0)));
    OpenPage open(store, "");
    TScheduleInfo info = store.middle;
    int edit = 0;
    for (auto _ : state) {
        info.Caption = "改过的提醒 " + std::to_string(++edit);
        store.db.Reminders().SaveReminder(false, info);
        RunUntilIdle();
    }
    state.counters["rows"] = open.page.listModel()->rowCount();
}
BENCHMARK(BM_SaveReminderWithListPageOpen)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace almanest

int main(int argc, char** argv)
{
    return almanest::bench::RunWidgetBenchmarks(argc, argv);
}
