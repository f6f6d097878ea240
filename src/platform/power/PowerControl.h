// The machine's power requests (log off, power off, restart, stand-by) as an interface, so tests never act.
#pragma once

namespace almanest {

enum class PowerAction { LogOff, PowerOff, Reboot, Suspend };

class PowerControl {
public:
    virtual ~PowerControl() = default;

    // Asks the system to carry out the action; true when the request was accepted.
    // With force the request does not wait for programs that would delay it, where the system allows that.
    virtual bool request(PowerAction action, bool force) = 0;
};

} // namespace almanest
