// The self-pipe of the termination signals: an async-signal-safe write in the handler, the call from the
// event loop.
#include "platform/session/TerminationSignals.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace almanest {
namespace {

constexpr std::array<int, 3> kSignals = {SIGTERM, SIGHUP, SIGINT};

// The write end of the pipe of the one live object; -1 when none.
volatile sig_atomic_t g_signalPipe = -1;

extern "C" void WriteSignalToPipe(int signal)
{
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(signal);
    // A full pipe already holds a request to end; the byte may go.
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe, &byte, 1);
    errno = savedErrno;
}

void SetHandler(int signal, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, nullptr);
}

} // namespace

TerminationSignals::TerminationSignals(std::function<void(int signal)> onSignal)
    : onSignal_(std::move(onSignal))
{
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw std::runtime_error("cannot create the pipe of the termination signals");
    }
    g_signalPipe = pipe_[1];
    notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { ReadSignals(); });
    for (const int signal : kSignals) {
        SetHandler(signal, WriteSignalToPipe);
    }
}

TerminationSignals::~TerminationSignals()
{
    // A newer object took the signals over already.
    if (g_signalPipe == pipe_[1]) {
        for (const int signal : kSignals) {
            SetHandler(signal, SIG_DFL);
        }
        g_signalPipe = -1;
    }
    notifier_.reset();
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

void TerminationSignals::ReadSignals()
{
    unsigned char byte = 0;
    while (::read(pipe_[0], &byte, 1) == 1) {
        onSignal_(byte);
    }
}

} // namespace almanest
