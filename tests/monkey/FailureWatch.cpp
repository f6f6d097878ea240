/*
 * Catches a failing run in the process-wide handlers or in a watchdog thread, and writes the
 * watched gesture log to standard error before the process dies. A timer on the UI thread's event
 * loop keeps storing the time in an atomic, and the watchdog compares it with the clock. Each path
 * puts SIGABRT's or its own signal's default action back before ending the process, so that one
 * failure is reported once.
 */
#include "monkey/FailureWatch.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define ALMANEST_MONKEY_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ALMANEST_MONKEY_SANITIZED 1
#endif
#endif

#ifdef ALMANEST_MONKEY_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

namespace almanest::monkey {
namespace {

// Global because signal and terminate handlers get no context. It is null while no watch exists,
// and PrintReport then prints nothing.
const GestureLog* g_watchedLog = nullptr;

// The steady clock, so that setting the system time can't look like a hang.
std::int64_t SteadyMilliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void PrintReport(const char* why, bool locked)
{
    if (g_watchedLog == nullptr)
        return;
    const std::string text = std::string("\n=== ") + why + "\n" + g_watchedLog->Report(locked);
    // write(): the stdio buffers may be what the crashed thread held.
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, text.data(), text.size());
}

// Raising the signal again under its default action ends the process with the original signal as
// its status.
void OnCrashSignal(int signal)
{
    PrintReport(signal == SIGABRT ? "the program aborted" : "the program crashed", false);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

[[noreturn]] void OnTerminate()
{
    const std::exception_ptr error = std::current_exception();
    std::string why = "an uncaught exception";
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception& thrown) {
        why += std::string(": ") + thrown.what();
    } catch (...) {
    }
    PrintReport(why.c_str(), false);
    // Without this, abort() would enter OnCrashSignal and print a second report.
    std::signal(SIGABRT, SIG_DFL);
    std::abort();
}

void InstallCrashHandlers()
{
    std::set_terminate(OnTerminate);
    std::signal(SIGABRT, OnCrashSignal);
#ifdef ALMANEST_MONKEY_SANITIZED
    // The sanitizers catch the faults themselves and print their report; the log follows it.
    __sanitizer_set_death_callback([] { PrintReport("a sanitizer report", false); });
#else
    for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL})
        std::signal(signal, OnCrashSignal);
#endif
}

} // namespace

// The log and the handlers are in place, and the first beat is stored, before the watchdog starts
// to read them.
FailureWatch::FailureWatch(const GestureLog& log, std::chrono::milliseconds patience)
    : patience_(patience), lastBeat_(SteadyMilliseconds())
{
    g_watchedLog = &log;
    InstallCrashHandlers();
    beat_.setInterval(200);
    QObject::connect(&beat_, &QTimer::timeout, [this] { Beat(); });
    beat_.start();
    watchdog_ = std::thread([this] { WatchEventLoop(); });
}

FailureWatch::~FailureWatch()
{
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    stopped_.notify_all();
    // The watchdog may be printing the log, so it has to end before the pointer is cleared.
    watchdog_.join();
    g_watchedLog = nullptr;
}

void FailureWatch::Beat()
{
    lastBeat_ = SteadyMilliseconds();
}

void FailureWatch::WatchEventLoop()
{
    std::unique_lock lock(mutex_);
    while (!stopped_.wait_for(lock, std::chrono::milliseconds(250), [this] { return stop_; })) {
        const std::int64_t silent = SteadyMilliseconds() - lastBeat_;
        // With a patience of 10000 ms, a beat 10000 ms old still passes; the first wake-up after
        // that aborts.
        if (silent > patience_.count()) {
            const std::string why = "the event loop did not answer for " + std::to_string(silent) + " ms";
            PrintReport(why.c_str(), true);
            std::signal(SIGABRT, SIG_DFL);
            std::abort();
        }
    }
}

} // namespace almanest::monkey
