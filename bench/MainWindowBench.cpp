// What the user waits for in the assembled program with N reminders (the benchmark's argument): start-up to
// the main window, the first tick of the main loop after start-up, a tick at the change of day, the ticks of
// a night, saving one reminder with each page open, and deleting every reminder of the list at once. A tick
// is timed until the work it started is done (the store's slices, the action chains and the pop-ups they
// open). The real main window, the real encrypted store and the real main loop run on the offscreen platform;
// only the clock, the desktop's power, processes and hot key are fakes, and a forecast of an earlier run
// stands in for the weather service.
#include "foundation/settings/IniKeys.h"
#include "platform/hotkey/FakeGlobalHotKey.h"
#include "platform/power/FakePowerControl.h"
#include "platform/processes/FakeProcessLauncher.h"
#include "platform/session/FakeSystemTray.h"
#include "store/reminders/RemindDB.h"
#include "store/reminders/SchemaFile.h"
#include "support/AppPathsSandbox.h"
#include "support/FilledStore.h"
#include "support/TestData.h"
#include "support/WidgetBenchmarks.h"
#include "ui/main/AlmanestProgram.h"
#include "ui/popups/DefaultPopup.h"
#include "ui/reminderlist/ReminderListModel.h"
#include "ui/reminderlist/ReminderListPage.h"
#include "ui/services/ScriptedMessageBoxService.h"
#include "ui/widgets/MsnMsgForm.h"
#include "weather/WeatherInfoFile.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

namespace almanest {
namespace {

namespace fs = std::filesystem;

const TDateTime kMorning = bench::MorningAfterFilling();
const TDateTime kBeforeMidnight = EncodeDateTime(2026, 12, 16, 23, 59, 58, 0);

SchemaLoader Schema()
{
    return SchemaFileLoader(test::ShippedAssetPath(kSchemaFileName));
}

// A program folder with one account whose encrypted store holds `count` reminders of the benchmarks' mix, a
// tenth of them needing confirmation. The store file is kept aside, so that each run starts from the same
// file.
class FilledProgramFolder {
public:
    explicit FilledProgramFolder(int count)
    {
        IniWriteBool("system", "ShowSplashForm", false);
        database_ = bench::CreateFilledUser(count, Schema(), bench::StoreFilledAt());
        fs::copy_file(Database(), Pristine(), fs::copy_options::overwrite_existing);
        // The forecast of an earlier run is there: start-up does not fetch the weather from the network.
        fs::create_directories(fs::path(WeatherInfoFile()).parent_path());
        std::ofstream(WeatherInfoFile()) << "[WeatherInfo]\n";
        paths_ = CurrentAppPaths();
    }

    // Points the program's paths at this folder.
    void Activate() const { SetAppPaths(paths_); }

    // Puts the store back as it was filled.
    void Restore() const { fs::copy_file(Pristine(), Database(), fs::copy_options::overwrite_existing); }

private:
    fs::path Database() const { return database_; }
    fs::path Pristine() const { return sandbox_.folder() / "pristine.db"; }

    test::AppPathsSandbox sandbox_;
    fs::path database_;
    AppPaths paths_;
};

FilledProgramFolder& Folder(int count)
{
    static std::map<int, std::unique_ptr<FilledProgramFolder>> folders;
    std::unique_ptr<FilledProgramFolder>& folder = folders[count];
    if (!folder)
        folder = std::make_unique<FilledProgramFolder>(count);
    folder->Activate();
    return *folder;
}

// The assembled program, logged on to the filled store, its message boxes answered by a script.
class RunningProgram {
public:
    explicit RunningProgram(TDateTime at) : clock_(at)
    {
        program_ = std::make_unique<TAlmanestProgram>(TProgramParts{
            std::make_unique<FakePowerControl>(), std::make_unique<FakeProcessLauncher>(),
            std::make_unique<FakeGlobalHotKey>(), Schema(), std::make_unique<FakeSystemTray>()});
        program_->Login();
        RunUntilIdle();
    }
    ~RunningProgram()
    {
        CloseWindows();
        program_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    TFrmAlmanest3& Window() { return program_->MainWindow(); }
    void SetClock(TDateTime at) { clock_.Set(at); }
    // The answer the user gives to the next message box.
    void Answer(QMessageBox::StandardButton button) { messages_.answer(button); }

    // One tick of the main loop at `at` and all the work it started: the store's slices, the action chains
    // and the pop-ups they open. Returns the number of windows opened.
    int Tick(TDateTime at)
    {
        const int before = OpenPopups();
        clock_.Set(at);
        Window().MainTimerTick();
        RunUntilIdle();
        return OpenPopups() - before;
    }

    // Handles events until none is left to handle; timers not yet due do not count.
    static void RunUntilIdle()
    {
        QAbstractEventDispatcher* dispatcher = QCoreApplication::eventDispatcher();
        while (dispatcher->processEvents(QEventLoop::AllEvents)) {
        }
    }

    // Lets the work still queued run to its end, closing the pop-ups and message windows it opens.
    static void CloseWindows()
    {
        do {
            RunUntilIdle();
        } while (CloseOpenWindows() > 0);
    }

private:
    static bool IsPopup(QWidget* widget)
    {
        return qobject_cast<TFrmMsnMsg*>(widget) != nullptr ||
               qobject_cast<TFrmAct_Win_Default*>(widget) != nullptr;
    }

    static int OpenPopups()
    {
        const QWidgetList windows = QApplication::topLevelWidgets();
        return static_cast<int>(std::count_if(windows.begin(), windows.end(), [](QWidget* widget) {
            return IsPopup(widget) && widget->isVisible();
        }));
    }

    // The number of pop-ups closed.
    static int CloseOpenWindows()
    {
        int closed = 0;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (!IsPopup(widget) || !widget->isVisible())
                continue;
            ++closed;
            widget->close();
            // A pop-up that waits for its confirmation refuses to close; it goes all the same, or thousands
            // of them would pile up over a run.
            if (widget->isVisible()) {
                widget->hide();
                widget->deleteLater();
            }
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return closed;
    }

    ScriptedMessageBoxService messages_;
    MessageBoxServiceOverride messageOverride_{messages_};
    ClockOverride clock_;
    std::unique_ptr<TAlmanestProgram> program_;
};

int Count(const benchmark::State& state)
{
    return static_cast<int>(state.range(0));
}

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void TodayCounters(benchmark::State& state, RunningProgram& program)
{
    state.counters["today's entries"] = program.Window().RemindDB().TodayList().Count();
}

// From the program object to the main window shown, on a day the store is already current for.
void BM_StartUp(benchmark::State& state)
{
    FilledProgramFolder& folder = Folder(Count(state));
    folder.Restore();
    {
        RunningProgram bringUpToDate(kMorning);
    }
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        RunningProgram program(kMorning);
        state.SetIterationTime(Seconds(start));
        TodayCounters(state, program);
    }
}

// The first start of a day, its list built and its rows moved on, and the first tick after it, which fires
// the alerts that need confirmation and were missed while the program was not running.
void BM_FirstStartOfTheDayAndItsFirstTick(benchmark::State& state)
{
    FilledProgramFolder& folder = Folder(Count(state));
    for (auto _ : state) {
        folder.Restore();
        const auto start = std::chrono::steady_clock::now();
        RunningProgram program(kMorning);
        const double open = Seconds(start);
        const TDateTime tickAt = kMorning + 0.5 / 86400;
        state.counters["moved on in the tick"] = static_cast<double>(
            program.Window().RemindDB().Today().EntriesAlertingBy(DateTimeToSeconds(tickAt)).size());
        const auto tickStart = std::chrono::steady_clock::now();
        state.counters["pop-ups opened"] = program.Tick(tickAt);
        const double tick = Seconds(tickStart);
        state.SetIterationTime(open + tick);
        state.counters["open s"] = open;
        state.counters["first tick s"] = tick;
        TodayCounters(state, program);
    }
}

// The tick that crosses midnight: the day before is finished, the new day's list built and its rows stored.
void BM_DayChangeTick(benchmark::State& state)
{
    FilledProgramFolder& folder = Folder(Count(state));
    for (auto _ : state) {
        folder.Restore();
        RunningProgram program(kBeforeMidnight);
        program.Tick(kBeforeMidnight + 0.5 / 86400);
        program.Tick(kBeforeMidnight + 1.5 / 86400);
        RunningProgram::CloseWindows();
        const auto start = std::chrono::steady_clock::now();
        state.counters["pop-ups opened"] = program.Tick(kBeforeMidnight + 2.2 / 86400);
        state.SetIterationTime(Seconds(start));
        TodayCounters(state, program);
    }
}

// Ticks in the middle of the night, one a second, each until the work it started is done: most seconds have
// nothing due, the others fire alerts whose pop-ups open in the tick (they are closed outside the time).
void BM_NightTick(benchmark::State& state)
{
    FilledProgramFolder& folder = Folder(Count(state));
    folder.Restore();
    const TDateTime night = EncodeDateTime(2026, 12, 16, 3, 17, 0, 0);
    {
        RunningProgram bringUpToDate(night);
    }
    RunningProgram program(night);
    // The first tick fires what was missed since the store was filled; its pop-ups are shown and closed
    // before the measured ticks.
    program.Tick(night + 0.5 / 86400);
    RunningProgram::CloseWindows();
    int second = 1;
    int opened = 0;
    int alertSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int popups = program.Tick(night + (second++ + 0.5) / 86400);
        state.SetIterationTime(Seconds(start));
        opened += popups;
        alertSeconds += popups > 0 ? 1 : 0;
        RunningProgram::CloseWindows();
    }
    state.counters["seconds with pop-ups"] = alertSeconds;
    state.counters["pop-ups opened"] = opened;
    TodayCounters(state, program);
}

// Saving one changed reminder as the editor does, with one page of the main window open and following it.
void SaveWithPageOpen(benchmark::State& state, TMainPage page)
{
    FilledProgramFolder& folder = Folder(Count(state));
    folder.Restore();
    {
        RunningProgram bringUpToDate(kMorning);
    }
    RunningProgram program(kMorning);
    program.Window().ShowPage(page);
    RunningProgram::RunUntilIdle();
    TRemindDB& db = program.Window().RemindDB();
    TScheduleInfo info;
    db.Reminders().ReadReminderById(Count(state) / 2, info);
    int edit = 0;
    for (auto _ : state) {
        info.Caption = "改过的提醒" + std::to_string(++edit);
        info.StartTime += 1.0 / 24;
        const auto start = std::chrono::steady_clock::now();
        db.Reminders().SaveReminder(false, info);
        db.Today().RefreshTodaySpecial(info, 0);
        RunningProgram::RunUntilIdle();
        state.SetIterationTime(Seconds(start));
    }
}

void BM_SaveWithTodayPageOpen(benchmark::State& state)
{
    SaveWithPageOpen(state, mpToday);
}
void BM_SaveWithCalendarPageOpen(benchmark::State& state)
{
    SaveWithPageOpen(state, mpCalendar);
}
void BM_SaveWithListPageOpen(benchmark::State& state)
{
    SaveWithPageOpen(state, mpRemindList);
}

// The user's "全选" and then "删除提醒" (or Shift+Delete's "彻底删除") on the list page that shows every
// reminder of the store, answered Yes, until the event loop is idle: the store's write and every page that
// follows it. The reminders go to the recycle bin, as the user's setting does by default, or for good. The
// tick that fires what was missed since the store was filled runs, and its pop-ups close, before the time.
void DeleteAllFromListPage(benchmark::State& state, const char* pageAction)
{
    FilledProgramFolder& folder = Folder(Count(state));
    for (auto _ : state) {
        folder.Restore();
        RunningProgram program(kMorning);
        program.Tick(kMorning + 0.5 / 86400);
        RunningProgram::CloseWindows();
        program.Window().ShowPage(mpRemindList);
        ReminderListPage& page = *program.Window().RemindListPage();
        page.SelectGroup(kRootGroupId);
        program.Window().Action(QStringLiteral("actEdit_SelAll"))->trigger();
        RunningProgram::RunUntilIdle();
        state.counters["selected"] = static_cast<double>(page.SelectedReminderIds().size());
        program.Answer(QMessageBox::Yes);
        const auto start = std::chrono::steady_clock::now();
        page.action(QString::fromLatin1(pageAction))->trigger();
        RunningProgram::RunUntilIdle();
        state.SetIterationTime(Seconds(start));
        state.counters["left in the list"] = page.listModel()->rowCount();
    }
}

void BM_DeleteAllToRecycleBin(benchmark::State& state)
{
    DeleteAllFromListPage(state, "actEdit_Del");
}
void BM_DeleteAllForGood(benchmark::State& state)
{
    DeleteAllFromListPage(state, "actEdit_DelThorough");
}

// Each benchmark times only what the user waits for: set-up and clean-up of a run are outside the time.
void Sizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseManualTime();
}

BENCHMARK(BM_StartUp)->Apply(Sizes)->Iterations(3);
BENCHMARK(BM_FirstStartOfTheDayAndItsFirstTick)->Apply(Sizes)->Iterations(1);
BENCHMARK(BM_DayChangeTick)->Apply(Sizes)->Iterations(2);
BENCHMARK(BM_NightTick)->Apply(Sizes)->Iterations(300);
BENCHMARK(BM_SaveWithTodayPageOpen)->Apply(Sizes)->Iterations(10);
BENCHMARK(BM_SaveWithCalendarPageOpen)->Apply(Sizes)->Iterations(10);
BENCHMARK(BM_SaveWithListPageOpen)->Apply(Sizes)->Iterations(10);
BENCHMARK(BM_DeleteAllToRecycleBin)
    ->Arg(300)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
BENCHMARK(BM_DeleteAllForGood)
    ->Arg(300)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

} // namespace
} // namespace almanest

int main(int argc, char** argv)
{
    return almanest::bench::RunWidgetBenchmarks(argc, argv);
}
