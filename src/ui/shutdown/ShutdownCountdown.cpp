// The countdown before the machine is logged off, shut down, restarted or suspended: the verb of the exit and
// the warning text of each second, for 15 seconds.
#include "ui/shutdown/ShutdownCountdown.h"

#include "platform/system/SystemRoutines.h"

#include <fmt/format.h>

namespace almanest {

std::string SystemExitVerb(int exitFlag, bool force)
{
    std::string verb;
    switch (exitFlag) {
    case ExitLogOff:
        verb = "注销";
        break;
    case ExitShutdown:
        verb = "关机";
        break;
    case ExitReboot:
        verb = "重启";
        break;
    case ExitShutdown | ExitReboot: // stand-by
        verb = "待机";
        break;
    default:
        break;
    }
    return force ? "强行" + verb : verb;
}

ShutdownCountdown::ShutdownCountdown(int exitFlag, bool force) : verb_(SystemExitVerb(exitFlag, force)) {}

ShutdownCountdown::Step ShutdownCountdown::Tick()
{
    const std::string warning =
        fmt::format("程序将在{}秒后自动{}，请立即保存数据！", kMaximum - position_, verb_);
    const bool finishes = position_ < kMaximum && ++position_ == kMaximum;
    return {warning, position_, finishes};
}

} // namespace almanest
