// Operating-system routines: system version tests, the system and temporary folders, and shutting down,
// restarting, logging off or suspending the machine.
#include "platform/system/SystemRoutines.h"

#include <utility>

namespace almanest {

std::string GetSystemDir(const SystemFolders& folders)
{
    return folders.systemDir();
}

std::string GetTempDir(const SystemFolders& folders)
{
    std::string path = folders.tempDir();
    if (path.empty() || path.back() != '/')
        path += '/';
    return path;
}

PowerAction PowerActionOfFlags(int flags)
{
    const int action = flags & ~ExitForce;
    if (action == (ExitShutdown | ExitReboot))
        return PowerAction::Suspend;
    if (action & ExitReboot)
        return PowerAction::Reboot;
    if (action & (ExitShutdown | ExitPowerOff))
        return PowerAction::PowerOff;
    return PowerAction::LogOff;
}

void ShutdownSystem(PowerControl& power, int flags, bool force, PowerControl::AnswerHandler answered)
{
    power.request(PowerActionOfFlags(flags), force || (flags & ExitForce) != 0, std::move(answered));
}

} // namespace almanest
