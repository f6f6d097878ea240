// Operating-system routines: system version tests, the system and temporary folders, and shutting down,
// restarting, logging off or suspending the machine.
#pragma once

#include "platform/power/PowerControl.h"
#include "platform/system/SystemFolders.h"

#include <string>

namespace almanest {

// The system version tests answer for a current system: the program always runs on Linux, which offers
// everything the newest Windows family did (no-activate windows, drop shadows).
constexpr bool IsWin9x()
{
    return false;
}
constexpr bool IsWinNT()
{
    return true;
}
constexpr bool IsOldWinNT()
{
    return false;
}
constexpr bool IsWinXPOrLater()
{
    return true;
}

// The folder of the system's own programs, without a trailing separator.
std::string GetSystemDir(const SystemFolders& folders);

// The temporary folder with a trailing "/".
std::string GetTempDir(const SystemFolders& folders);

// The exit flags of ShutdownSystem; they combine. LogOff and Shutdown together (3) ask for stand-by.
enum ExitFlag : int {
    ExitLogOff = 0,
    ExitShutdown = 1,
    ExitReboot = 2,
    ExitForce = 4,
    ExitPowerOff = 8,
};

// The power action the flags ask for.
PowerAction PowerActionOfFlags(int flags);

// Asks the system to log the user off, shut down or restart the machine, or suspend it, and returns at once;
// the system's answer comes to `answered` through the event loop. The force flag (4) in Flags has the same
// meaning as Force.
void ShutdownSystem(PowerControl& power, int flags, bool force, PowerControl::AnswerHandler answered);

} // namespace almanest
