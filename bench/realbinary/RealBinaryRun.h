// One start of a program under the benchmark: from exec to its main window mapped, its event loop watched
// for a while, and from 退出程序 to the process gone.
#pragma once

#include "BenchFolders.h"
#include "X11MapWatcher.h"

#include <optional>
#include <string>

namespace almanest::bench {

// What a run does: the program, the local time its clock starts at (libfaketime), how long it is watched
// after its window was mapped, and the part of that time whose stalls are reported apart (the seconds around
// a midnight).
struct RunPlan {
    std::string program;
    std::string clockStartsAt; // "2026-12-16 09:30:00"
    std::chrono::seconds watched{100};
    std::chrono::seconds focusFrom{0};
    std::chrono::seconds focusTo{0};
};

// How long pings waited: the longest and how many of them took more than 100 ms.
struct StallFigures {
    double longestMs = 0;
    int pings = 0;
    int slow = 0;
};

struct RunFigures {
    double mappedMs = 0;  // exec -> main window mapped
    StallFigures watched; // the whole time watched
    StallFigures focus;   // the focused part of it
    int popupsMapped = 0; // other windows mapped while watched
    double peakRssMiB = 0;
    double cpuSeconds = 0;    // processor time while watched
    double exitMs = 0;        // 退出程序 -> process gone; negative when it did not end within a minute
    double screenClearMs = 0; // 退出程序 -> no window left on the screen; negative when not within a minute
};

// Starts the program in the folders, watches it and ends it; throws when its window does not come.
RunFigures RunProgram(const RunPlan& plan, const BenchFolders& folders, X11MapWatcher& watcher);

// exec -> window mapped for the bare Qt window, started as the program is by the plan.
double BareWindowMs(const std::string& bareWindow, const RunPlan& plan, const BenchFolders& folders,
                    X11MapWatcher& watcher);

// The main window's title the benchmark waits for.
std::string MainWindowTitle();

} // namespace almanest::bench
