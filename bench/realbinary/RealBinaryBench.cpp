// What the user waits for with the real binary on an X server: from exec to the main window mapped, how long
// the event loop stalls in the 100 s after start-up and across a midnight, the memory, the processor time,
// the pop-ups mapped and 退出程序 to the process gone, each beside the limit measured in the same run (a bare
// Qt window; reading every row of the store with its key).
//
//   RealBinaryBench <reminders> <program> <bare window program> [runs] [start-up]
//
// With "start-up" only exec -> main window mapped is measured, beside the limits.
// Runs under an X server without a window manager (scripts/bench-real.sh starts one), in folders of its own,
// in the time zone of $TZ; for the midnight the program's clock is set with libfaketime.
#include "BenchFolders.h"
#include "RealBinaryRun.h"
#include "X11MapWatcher.h"
#include "foundation/calendar/DateTime.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace almanest::bench {
namespace {

// The store is filled as it stood yesterday, half an hour before now.
TDateTime FilledAt()
{
    return Now() - 1 - 30.0 / (24 * 60);
}

// The first start of the day after the store was filled, on the real clock: every reminder of the day before
// moves on and the missed ones that need confirmation open their pop-ups.
RunPlan StartUpPlan(const std::string& program)
{
    return {program, {}, std::chrono::seconds(100)};
}

// A start shortly before the coming midnight, watched until a minute after it; the seconds from 10 s before
// midnight on are reported apart.
RunPlan MidnightPlan(const std::string& program)
{
    int year = 0;
    int month = 0;
    int day = 0;
    DecodeDate(Now(), year, month, day);
    char clock[32];
    std::snprintf(clock, sizeof clock, "%04d-%02d-%02d 23:58:30", year, month, day);
    return {program, clock, std::chrono::seconds(150), std::chrono::seconds(80), std::chrono::seconds(150)};
}

struct RunResult {
    double bareWindowMs = 0;
    double keyedSelectMs = 0;
    RunFigures startUp;
    RunFigures midnight;
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

class Report {
public:
    explicit Report(const std::vector<RunResult>& runs) : runs_(runs) {}

    void Row(const char* name, const std::function<double(const RunResult&)>& figure, const char* unit) const
    {
        std::vector<double> values;
        std::printf("| %s |", name);
        for (const RunResult& run : runs_) {
            values.push_back(figure(run));
            std::printf(" %.1f |", values.back());
        }
        std::printf(" **%.1f** %s |\n", Median(values), unit);
    }

    void Header() const
    {
        std::printf("\n| figure |");
        for (size_t run = 1; run <= runs_.size(); ++run)
            std::printf(" run %zu |", run);
        std::printf(" median |\n|---|");
        for (size_t run = 0; run <= runs_.size(); ++run)
            std::printf("---|");
        std::printf("\n");
    }

private:
    const std::vector<RunResult>& runs_;
};

double SharePercent(const StallFigures& stalls)
{
    return stalls.pings == 0 ? 0 : 100.0 * stalls.slow / stalls.pings;
}

void PrintReport(int reminders, const std::vector<RunResult>& runs, bool startUpOnly)
{
    std::printf("\n## %d reminders, %zu runs\n", reminders, runs.size());
    const Report report(runs);
    report.Header();
    report.Row(
        "limit: bare Qt window exec -> mapped", [](const RunResult& r) { return r.bareWindowMs; }, "ms");
    report.Row(
        "limit: keyed SELECT * of the rows", [](const RunResult& r) { return r.keyedSelectMs; }, "ms");
    report.Row(
        "exec -> main window mapped", [](const RunResult& r) { return r.startUp.mappedMs; }, "ms");
    report.Row(
        "  ratio to the bare window", [](const RunResult& r) { return r.startUp.mappedMs / r.bareWindowMs; },
        "x");
    report.Row(
        "  ratio to bare window + SELECT",
        [](const RunResult& r) { return r.startUp.mappedMs / (r.bareWindowMs + r.keyedSelectMs); }, "x");
    if (startUpOnly)
        return;
    report.Row(
        "first 100 s: longest stall", [](const RunResult& r) { return r.startUp.watched.longestMs; }, "ms");
    report.Row(
        "first 100 s: pings > 100 ms", [](const RunResult& r) { return SharePercent(r.startUp.watched); },
        "%");
    report.Row(
        "first 100 s: pings", [](const RunResult& r) { return double(r.startUp.watched.pings); }, "");
    report.Row(
        "first 100 s: pop-ups mapped", [](const RunResult& r) { return double(r.startUp.popupsMapped); }, "");
    report.Row(
        "first 100 s: CPU", [](const RunResult& r) { return r.startUp.cpuSeconds; }, "s");
    report.Row(
        "first 100 s: CPU per pop-up mapped",
        [](const RunResult& r) {
            return r.startUp.popupsMapped == 0 ? 0 : 1000 * r.startUp.cpuSeconds / r.startUp.popupsMapped;
        },
        "ms");
    report.Row(
        "first 100 s: peak RSS", [](const RunResult& r) { return r.startUp.peakRssMiB; }, "MiB");
    report.Row(
        "退出程序 -> gone, burst open", [](const RunResult& r) { return r.startUp.exitMs; }, "ms");
    report.Row(
        "退出程序 -> no window on the screen", [](const RunResult& r) { return r.startUp.screenClearMs; },
        "ms");
    report.Row(
        "midnight start: exec -> mapped", [](const RunResult& r) { return r.midnight.mappedMs; }, "ms");
    report.Row(
        "midnight start: longest stall", [](const RunResult& r) { return r.midnight.watched.longestMs; },
        "ms");
    report.Row(
        "-10 s .. +60 s of midnight: longest stall",
        [](const RunResult& r) { return r.midnight.focus.longestMs; }, "ms");
    report.Row(
        "-10 s .. +60 s of midnight: pings > 100 ms",
        [](const RunResult& r) { return SharePercent(r.midnight.focus); }, "%");
    report.Row(
        "midnight start: pop-ups mapped", [](const RunResult& r) { return double(r.midnight.popupsMapped); },
        "");
    report.Row(
        "midnight start: peak RSS", [](const RunResult& r) { return r.midnight.peakRssMiB; }, "MiB");
    report.Row(
        "midnight start: 退出程序 -> gone", [](const RunResult& r) { return r.midnight.exitMs; }, "ms");
    report.Row(
        "midnight start: 退出程序 -> no window on the screen",
        [](const RunResult& r) { return r.midnight.screenClearMs; }, "ms");
    std::printf("\nA stall is the longest wait for an answer over the single-instance socket, pinged every "
                "100 ms from the window's mapping on. Exit -1 = not gone within a minute. Each start waits "
                "until the X "
                "server has removed the windows of the one before.\n");
}

int Run(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <reminders> <program> <bare window program> [runs]\n", argv[0]);
        return 2;
    }
    const int reminders = std::stoi(argv[1]);
    const std::string program = std::filesystem::absolute(argv[2]).string();
    const std::string bareWindow = std::filesystem::absolute(argv[3]).string();
    const int runCount = argc > 4 ? std::stoi(argv[4]) : 3;
    const bool startUpOnly = argc > 5 && std::string(argv[5]) == "start-up";

    std::fprintf(stderr, "filling a store with %d reminders...\n", reminders);
    const BenchFolders folders(std::filesystem::path(program).parent_path(), reminders, FilledAt());
    X11MapWatcher watcher;
    std::vector<RunResult> runs;
    for (int run = 1; run <= runCount; ++run) {
        RunResult result;
        result.bareWindowMs = BareWindowMs(bareWindow, StartUpPlan(program), folders, watcher);
        result.keyedSelectMs = 1000 * folders.KeyedSelectSeconds();
        std::fprintf(stderr, "run %d: start of the day...\n", run);
        RunPlan startUp = StartUpPlan(program);
        if (startUpOnly)
            startUp.watched = std::chrono::seconds(0);
        result.startUp = RunProgram(startUp, folders, watcher);
        if (!startUpOnly) {
            std::fprintf(stderr, "run %d: across midnight...\n", run);
            result.midnight = RunProgram(MidnightPlan(program), folders, watcher);
        }
        runs.push_back(result);
    }
    PrintReport(reminders, runs, startUpOnly);
    return 0;
}

} // namespace
} // namespace almanest::bench

int main(int argc, char** argv)
{
    try {
        return almanest::bench::Run(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "RealBinaryBench: %s\n", error.what());
        return 1;
    }
}
