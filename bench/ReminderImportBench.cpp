// Speed of the text import of reminders into an encrypted database when every line has the same caption:
// each reminder gets the next free number ("周会", "周会1", "周会2", ...), at 10,000 and 100,000 lines. The
// time covers reading the lines and storing them; every iteration starts from a new database.
#include "foundation/reminders/ReminderExportLine.h"
#include "store/importexport/ReminderTextImport.h"
#include "store/reminders/RemindDB.h"
#include "store/reminders/SchemaFile.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>

namespace almanest {
namespace {

constexpr int32_t kImportGroup = 3;

std::filesystem::path SchemaFile()
{
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "assets" / kSchemaFileName;
}

std::vector<std::string> LinesOfOneCaption(int count)
{
    TScheduleInfo info;
    InitScheduleInfo(info);
    info.Caption = "周会";
    info.Parent = kImportGroup;
    info.StartTime = EncodeDateTime(2026, 12, 21, 9, 30, 0, 0);
    info.isUseTime = true;
    info.RecurringKind = srkWeekly;
    return std::vector<std::string>(static_cast<std::size_t>(count), ScheduleInfoToLine(info));
}

// A new encrypted database in a temporary folder, removed with the object.
class ScratchStore {
public:
    ScratchStore()
    {
        char pattern[] = "/tmp/almanest-bench-XXXXXX";
        folder_ = mkdtemp(pattern);
        db.SetPassword("bench-password");
        db.CreateNew(folder_);
        db.Open(folder_);
    }
    ~ScratchStore()
    {
        db.Close();
        std::error_code error;
        std::filesystem::remove_all(folder_, error);
    }

    TRemindDB db{SchemaFileLoader(SchemaFile())};

private:
    std::filesystem::path folder_;
};

void BM_ImportRemindersOfOneCaption(benchmark::State& state)
{
    const std::vector<std::string> lines = LinesOfOneCaption(static_cast<int>(state.range(0)));
    int imported = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<ScratchStore>();
        state.ResumeTiming();
        imported = ImportReminderFile(store->db, ParseReminderLines(lines), kImportGroup, TImportMode::Append)
                       .Imported;
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    state.counters["imported"] = imported;
}
BENCHMARK(BM_ImportRemindersOfOneCaption)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

} // namespace
} // namespace almanest
