// Speed of filling the reminder list page: one group of 10,000 reminders in an encrypted store, refreshed
// into the page's list (query, rows and cell texts, sorting by the next alert, the view's update), and the
// same under the month filter. The reminders are the benchmarks' shared mix.
#include "foundation/calendar/DateTime.h"
#include "foundation/reminders/ScheduleInfo.h"
#include "store/database/SqlTransaction.h"
#include "store/reminders/RemindDB.h"
#include "store/reminders/SchemaFile.h"
#include "support/MixedReminders.h"
#include "ui/reminderlist/ReminderListModel.h"
#include "ui/reminderlist/ReminderListPage.h"
#include "ui/widgets/ImageList.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <filesystem>

namespace almanest {
namespace {

constexpr int kReminders = 10000;
constexpr int32_t kGroup = 3;

std::filesystem::path Assets()
{
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "assets";
}

class FilledStore {
public:
    FilledStore()
    {
        db.SetPassword("bench");
        db.CreateNew(folder.path().toStdString());
        db.Open(folder.path().toStdString());
        std::mt19937 random(15);
        SqlTransaction transaction(db.Database());
        for (int i = 0; i < kReminders; ++i) {
            TScheduleInfo info = bench::MixedReminder(random, i, Now());
            info.Caption = "提醒 " + std::to_string(i);
            info.Parent = kGroup;
            UpdateNextTrigger(info, Now());
            db.Reminders().SaveReminder(true, info);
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
};

FilledStore& Store()
{
    static FilledStore store;
    return store;
}

void FillPage(benchmark::State& state, const char* filter)
{
    FilledStore& store = Store();
    ReminderListPage page(store.db, store.listImages, store.groupImages);
    page.resize(900, 600);
    page.show();
    page.LoadTree();
    page.SelectGroup(kGroup);
    page.listModel()->ClickColumn(1);
    page.ApplyReminderFilter(filter, false);
    for (auto _ : state) {
        page.RefreshList();
        QApplication::processEvents();
        benchmark::DoNotOptimize(page.listModel()->rowCount());
    }
    state.counters["rows"] = page.listModel()->rowCount();
}

void BM_FillListPageWith10000Reminders(benchmark::State& state)
{
    FillPage(state, "");
}
BENCHMARK(BM_FillListPageWith10000Reminders)->Unit(benchmark::kMillisecond);

void BM_FillListPageMonthFilter(benchmark::State& state)
{
    FillPage(state, "Month");
}
BENCHMARK(BM_FillListPageMonthFilter)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace almanest

// The page is a widget: the benchmarks run inside an application object on the offscreen platform.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
