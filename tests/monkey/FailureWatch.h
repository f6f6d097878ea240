// Makes every way a monkey run can fail print the gesture log before the program ends: a sanitizer report,
// a crash signal, an uncaught exception, and a UI thread whose event loop does not answer in time.
#pragma once

#include "monkey/GestureLog.h"

#include <QTimer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace almanest::monkey {

class FailureWatch {
public:
    // One watch at a time: the crash handlers are the process's.
    FailureWatch(const GestureLog& log, std::chrono::milliseconds patience);
    ~FailureWatch();
    FailureWatch(const FailureWatch&) = delete;
    FailureWatch& operator=(const FailureWatch&) = delete;

    // Tells the watchdog that the UI thread is alive; the event loop does so by itself every fifth of a
    // second, work that runs outside it (a log-in) calls this.
    void Beat();

private:
    void WatchEventLoop();

    const std::chrono::milliseconds patience_;
    QTimer beat_;
    std::atomic<std::int64_t> lastBeat_;
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stop_ = false;
    std::thread watchdog_;
};

} // namespace almanest::monkey
