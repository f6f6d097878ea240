// One start of a program under the benchmark.
#include "RealBinaryRun.h"

#include "ChildProcess.h"
#include "InstancePinger.h"
#include "support/FilledStore.h"

#include <stdexcept>
#include <thread>

namespace almanest::bench {

namespace {

using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr char kFakeTimeLibrary[] = "/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1";
// The text the running program ends on, as when the user chooses 退出程序.
constexpr char kCloseLine[] = "Close Almanest\n";
// At 100,000 reminders the first start of a day takes a while.
constexpr std::chrono::minutes kWindowTimeout{15};
constexpr std::chrono::minutes kExitTimeout{1};
constexpr Milliseconds kSlowPing{100};

double MillisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    // The conversion to a floating-point duration keeps fractions of a millisecond, which an
    // integer millisecond cast would cut off.
    return Milliseconds(to - from).count();
}

// A ping belongs to the range by the moment it was sent, with `to` excluded, and counts with its
// whole latency even when the answer came after the range. Latencies of 20, 100 and 250 ms give
// longestMs 250, pings 3 and slow 1, since exactly 100 ms is not slow yet. An empty range leaves
// all figures at zero.
StallFigures StallsBetween(const std::vector<Ping>& pings, Clock::time_point from, Clock::time_point to)
{
    StallFigures figures;
    for (const Ping& ping : pings) {
        if (ping.sent < from || ping.sent >= to)
            continue;
        ++figures.pings;
        figures.longestMs = std::max(figures.longestMs, ping.latency.count());
        if (ping.latency > kSlowPing)
            ++figures.slow;
    }
    return figures;
}

// The program's clock starts at the plan's local time and runs on from there; the timers' clock is real.
std::map<std::string, std::string> EnvironmentOf(const RunPlan& plan, const BenchFolders& folders)
{
    std::map<std::string, std::string> environment = folders.Environment();
    if (plan.clockStartsAt.empty())
        return environment;
    environment["LD_PRELOAD"] = kFakeTimeLibrary;
    // The leading "@" makes libfaketime run on from this time; without it the program's clock
    // would stand still and never reach midnight.
    environment["FAKETIME"] = "@" + plan.clockStartsAt;
    environment["FAKETIME_DONT_FAKE_MONOTONIC"] = "1";
    environment["FONTCONFIG_FILE"] = folders.FontConfigFile();
    return environment;
}

// Used only for the error text of WaitForMainWindow. The empty exception leaves out windows that
// have no title.
std::string TitlesMapped(const X11MapWatcher& watcher, Clock::time_point since)
{
    std::string titles;
    for (const MappedWindow& window : watcher.MappedBetween(since, Clock::now(), {}))
        titles += " [" + window.title + "]";
    return titles;
}

// The search begins at the child's own start, because the watcher keeps the windows of earlier
// runs and those carry the same title.
MappedWindow WaitForMainWindow(X11MapWatcher& watcher, const ChildProcess& child, const std::string& title)
{
    const std::optional<MappedWindow> mapped =
        watcher.WaitForWindow(title, child.StartedAt(), kWindowTimeout);
    if (!mapped)
        throw std::runtime_error("no window \"" + title +
                                 "\" was mapped; windows mapped:" + TitlesMapped(watcher, child.StartedAt()));
    return *mapped;
}

// `asked` is taken by the caller before the line is sent, so the time spent on sending is part of
// the figure.
double ExitMs(ChildProcess& child, const BenchFolders& folders, Clock::time_point asked)
{
    SendLine(folders.SocketPath(), kCloseLine, kExitTimeout);
    const std::optional<Clock::time_point> gone = child.WaitUntilGone(kExitTimeout);
    return gone ? MillisecondsBetween(asked, *gone) : -1;
}

// Waits for the X server to remove the ended program's windows, so that the next start is measured on a
// settled server; the time from `asked` on.
double ScreenClearMs(const X11MapWatcher& watcher, Clock::time_point asked)
{
    const std::optional<Clock::time_point> clear = watcher.WaitUntilNoWindows(kExitTimeout);
    return clear ? MillisecondsBetween(asked, *clear) : -1;
}

} // namespace

std::string MainWindowTitle()
{
    return std::string("Almanest - ") + kBenchUser;
}

RunFigures RunProgram(const RunPlan& plan, const BenchFolders& folders, X11MapWatcher& watcher)
{
    folders.RestoreStore();
    ChildProcess child({plan.program}, EnvironmentOf(plan, folders));
    const MappedWindow mainWindow = WaitForMainWindow(watcher, child, MainWindowTitle());
    RunFigures figures;
    figures.mappedMs = MillisecondsBetween(child.StartedAt(), mainWindow.at);

    // Read once the window is there, so cpuSeconds leaves out the start-up: 2.5 s here and 6.0 s
    // afterwards give 3.5 s. The peak memory is taken from the later reading alone.
    const ProcessUsage before = child.Usage();
    InstancePinger pinger(folders.SocketPath());
    // Counted from the mapping rather than from this line. With `watched` at zero the moment has
    // already passed and the sleep returns at once.
    std::this_thread::sleep_until(mainWindow.at + plan.watched);
    const std::vector<Ping> pings = pinger.Stop();
    const auto watchedUntil = Clock::now();
    const ProcessUsage after = child.Usage();

    figures.watched = StallsBetween(pings, mainWindow.at, watchedUntil);
    // The focus counts from the process start, not from the mapping, because the faked clock
    // starts there too. A clock starting at 23:58:30 reaches midnight after 90 s, so 80 s to 150 s
    // covers 10 s before it to 60 s after it. The default of 0 to 0 matches no ping.
    figures.focus =
        StallsBetween(pings, child.StartedAt() + plan.focusFrom, child.StartedAt() + plan.focusTo);
    figures.popupsMapped =
        static_cast<int>(watcher.MappedBetween(mainWindow.at, watchedUntil, mainWindow.title).size());
    figures.peakRssMiB = after.peakRssMiB;
    figures.cpuSeconds = after.cpuSeconds - before.cpuSeconds;
    // Both exit figures count from this one moment. The screen is looked at only after the wait
    // for the process, so screenClearMs includes that wait.
    const auto exitAsked = Clock::now();
    figures.exitMs = ExitMs(child, folders, exitAsked);
    figures.screenClearMs = ScreenClearMs(watcher, exitAsked);
    return figures;
}

double BareWindowMs(const std::string& bareWindow, const RunPlan& plan, const BenchFolders& folders,
                    X11MapWatcher& watcher)
{
    double mappedMs = 0;
    {
        // The child's lifetime ends with this block, before the screen is waited for; a window
        // still open would hold that wait up until kExitTimeout.
        const ChildProcess child({bareWindow, MainWindowTitle()}, EnvironmentOf(plan, folders));
        mappedMs =
            MillisecondsBetween(child.StartedAt(), WaitForMainWindow(watcher, child, MainWindowTitle()).at);
    }
    // The time is dropped here; only the waiting matters, so that the next start finds no leftover
    // window.
    ScreenClearMs(watcher, Clock::now());
    return mappedMs;
}

} // namespace almanest::bench
