// The machine's power requests (log off, power off, restart, stand-by) as an interface, so tests never act.
#pragma once

#include <functional>
#include <string>

namespace almanest {

enum class PowerAction { LogOff, PowerOff, Reboot, Suspend };

// The system's answer to a power request.
struct PowerAnswer {
    bool accepted = false;
    std::string refusal; // why the system refused, in its own words; empty when accepted
    bool operator==(const PowerAnswer&) const = default;
};

class PowerControl {
public:
    using AnswerHandler = std::function<void(const PowerAnswer&)>;

    virtual ~PowerControl() = default;

    // Sends the request to the system and returns at once, so the window stays usable while the system asks
    // for authorisation. `answered` is called once, later, from the event loop of the calling thread; it is
    // not called when the control is destroyed before the answer came.
    // With force the request does not wait for programs that would delay it, where the system allows that.
    virtual void request(PowerAction action, bool force, AnswerHandler answered) = 0;
};

} // namespace almanest
