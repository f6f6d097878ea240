// How long the built program takes to end with N reminder pop-ups open (the benchmark's first argument):
// from SIGTERM (the second argument 0) or from the single-instance channel's "Close Almanest" (1) to the
// process gone. Each reminder needs confirmation and alerted a minute before the start, so the first tick
// opens all N default pop-ups and none closes by itself. Run it on an X display: `xvfb-run -a
// ProgramEndBench` (xwininfo counts the pop-ups).
#include "app/BuiltProgramSandbox.h"
#include "store/reminders/RemindType.h"

#include <QCoreApplication>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

namespace almanest {
namespace {

using namespace std::chrono_literals;

std::vector<TScheduleInfo> PopupReminders(int count)
{
    std::vector<TScheduleInfo> reminders;
    const TDateTime now = Now();
    for (int i = 0; i < count; ++i) {
        TScheduleInfo& info = reminders.emplace_back();
        InitScheduleInfo(info);
        info.Caption = "提醒" + std::to_string(i);
        info.Parent = kRootGroupId;
        info.StartTime = now - 60.0 / 86400;
        info.isUseTime = true;
        info.isOverdueRemind = true;
        info.Enabled = true;
        info.Actions = "ActionName=Action_Win_Default";
    }
    return reminders;
}

// The processor time the process has used, in clock ticks.
long CpuTicks(qint64 pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long user = 0, system = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            user = std::stol(field);
        if (i == 15)
            system = std::stol(field);
    }
    return user + system;
}

// The pop-ups the display shows: the windows whose title begins with "提醒".
int PopupWindows()
{
    QProcess list;
    list.start(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-children")});
    list.waitForFinished(60000);
    return static_cast<int>(QString::fromUtf8(list.readAllStandardOutput()).count(QStringLiteral("\"提醒")));
}

// Waits until the display shows the pop-ups and the program has then used no processor time for a second.
void WaitUntilSettled(const QProcess& process, int popups)
{
    long ticks = -1;
    int quietSeconds = 0;
    for (int second = 0; second < 600 && quietSeconds < 2; ++second) {
        std::this_thread::sleep_for(1s);
        const long now = CpuTicks(process.processId());
        quietSeconds = now - ticks <= 2 && PopupWindows() >= popups ? quietSeconds + 1 : 0;
        ticks = now;
    }
}

void BM_EndWithPopupsOpen(benchmark::State& state)
{
    const int popups = static_cast<int>(state.range(0));
    const bool bySignal = state.range(1) == 0;
    for (auto _ : state) {
        test::BuiltProgramSandbox sandbox(ALMANEST_PROGRAM);
        sandbox.StoreReminders(PopupReminders(popups), Now() - 120.0 / 86400);
        QProcess process;
        if (!sandbox.Start(process)) {
            state.SkipWithError("the program did not start");
            return;
        }
        WaitUntilSettled(process, popups);
        const auto asked = std::chrono::steady_clock::now();
        if (bySignal)
            ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
        else
            sandbox.SendCommand(QStringLiteral("Close Almanest"));
        process.waitForFinished(120000);
        const auto gone = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(gone - asked).count());
        // The display server removes what windows are left when the program's connection ends.
        while (PopupWindows() > 0)
            std::this_thread::sleep_for(10ms);
        state.counters["off_screen_ms"] =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - asked).count();
    }
    state.SetLabel(bySignal ? "SIGTERM" : "Close Almanest");
}

BENCHMARK(BM_EndWithPopupsOpen)
    ->ArgsProduct({{10, 2000}, {0, 1}})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace almanest

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
