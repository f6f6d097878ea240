// The countdown before the machine is logged off, shut down, restarted or suspended: the verb of the exit and
// the warning text of each second, for 15 seconds.
#pragma once

#include <string>

namespace almanest {

// The verb of an exit flag of ShutdownSystem: 0 "注销", 1 "关机", 2 "重启", 3 "待机", empty for any other
// flag; with force preceded by "强行".
std::string SystemExitVerb(int exitFlag, bool force);

class ShutdownCountdown {
public:
    static constexpr int kMaximum = 15; // seconds

    struct Step {
        std::string warning; // the text the window shows after this second
        int position;        // seconds passed, for the progress bar
        bool finished;       // this second used up the time: the exit starts
    };

    ShutdownCountdown(int exitFlag, bool force);

    // One second has passed: the text counts the seconds left before this one (15 after the first second,
    // 1 after the fifteenth, which finishes the countdown). Steps after the end never finish it again.
    Step Tick();

private:
    std::string verb_;
    int position_ = 0;
};

} // namespace almanest
