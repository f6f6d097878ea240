// SIGTERM, SIGHUP and SIGINT (a desktop's log-out, a closed terminal, Ctrl+C, `systemctl poweroff`) turned
// into a call on the main thread, so that the program closes in order from its event loop instead of
// vanishing: the signal handler only writes the signal's number into a pipe, whose read end a
// QSocketNotifier watches.
#pragma once

#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace almanest {

class TerminationSignals {
public:
    // Handles the three signals from now on; a newer object takes them over. Needs a QCoreApplication.
    explicit TerminationSignals(std::function<void(int signal)> onSignal);
    // The default handling of the signals comes back, unless a newer object has them.
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

private:
    void ReadSignals();

    std::function<void(int)> onSignal_;
    int pipe_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace almanest
