// Lets foundation code that waits on the main thread keep the windows alive without knowing the window
// system: the windows install a function that processes pending messages, and waiting code calls it.
#pragma once

#include <functional>

namespace almanest {

// Installs the pump; the calling thread becomes the one thread on which it runs. Replaces an earlier pump.
void InstallMessagePump(std::function<void()> processPendingMessages);
void RemoveMessagePump();

// Runs the pump when called on the thread that installed it; false (nothing done) on any other thread or
// when no pump is installed.
bool ProcessPendingMessages();

// Installs a pump for the lifetime of the object (tests, and the window system's start-up).
class ScopedMessagePump {
public:
    explicit ScopedMessagePump(std::function<void()> processPendingMessages)
    {
        InstallMessagePump(std::move(processPendingMessages));
    }
    ~ScopedMessagePump() { RemoveMessagePump(); }
    ScopedMessagePump(const ScopedMessagePump&) = delete;
    ScopedMessagePump& operator=(const ScopedMessagePump&) = delete;
};

} // namespace almanest
