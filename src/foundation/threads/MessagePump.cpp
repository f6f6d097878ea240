// Lets foundation code that waits on the main thread keep the windows alive without knowing the window
// system: the windows install a function that processes pending messages, and waiting code calls it.
#include "foundation/threads/MessagePump.h"

#include <mutex>
#include <thread>

namespace almanest {
namespace {

std::mutex g_PumpMutex;
std::function<void()> g_Pump;
std::thread::id g_PumpThread;

} // namespace

void InstallMessagePump(std::function<void()> processPendingMessages)
{
    const std::lock_guard lock(g_PumpMutex);
    g_Pump = std::move(processPendingMessages);
    g_PumpThread = std::this_thread::get_id();
}

void RemoveMessagePump()
{
    const std::lock_guard lock(g_PumpMutex);
    g_Pump = nullptr;
    g_PumpThread = {};
}

bool ProcessPendingMessages()
{
    std::function<void()> pump;
    {
        const std::lock_guard lock(g_PumpMutex);
        if (!g_Pump || g_PumpThread != std::this_thread::get_id()) {
            return false;
        }
        pump = g_Pump;
    }
    pump();
    return true;
}

} // namespace almanest
