// Watches the X server for top-level windows being mapped and notes when each was mapped and under which
// title, so that a benchmark knows when a program's window appeared on the screen and how many others came.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct xcb_connection_t;

namespace almanest::bench {

using Clock = std::chrono::steady_clock;

struct MappedWindow {
    Clock::time_point at;
    unsigned window = 0;
    std::string title;
};

class X11MapWatcher {
public:
    // Connects to $DISPLAY and listens from then on; throws when there is no X server.
    X11MapWatcher();
    ~X11MapWatcher();
    X11MapWatcher(const X11MapWatcher&) = delete;
    X11MapWatcher& operator=(const X11MapWatcher&) = delete;

    // The first window titled `title` mapped at or after `since`, waiting up to `timeout` for it.
    std::optional<MappedWindow> WaitForWindow(const std::string& title, Clock::time_point since,
                                              std::chrono::milliseconds timeout);
    // The windows mapped in [from, to) other than those titled `except`.
    std::vector<MappedWindow> MappedBetween(Clock::time_point from, Clock::time_point to,
                                            const std::string& except) const;
    // Waits until no top-level window is left on the screen, up to `timeout`; the moment it was so, if it
    // came. The X server removes an ended program's windows only after the process has gone, thousands of
    // them for seconds, and the next program started meanwhile would wait on the server.
    std::optional<Clock::time_point> WaitUntilNoWindows(std::chrono::milliseconds timeout) const;

private:
    void Listen();
    std::string TitleOf(unsigned window) const;
    int TopLevelWindowCount() const;

    xcb_connection_t* connection_ = nullptr;
    unsigned root_ = 0;
    unsigned netWmName_ = 0;
    unsigned utf8String_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable mapped_;
    std::vector<MappedWindow> windows_;
    std::jthread listener_;
};

} // namespace almanest::bench
