// The automatic closing of a pop-up window, counted in one-second steps: each step shows the seconds left,
// and the step that shows 0 closes the window (15 seconds close on the sixteenth step).
#pragma once

namespace almanest {

class AutoCloseCountdown {
public:
    struct Step {
        int secondsShown; // what the window's countdown text shows after this step
        bool close;       // the countdown has ended: the window closes
    };

    // No countdown: the window waits for the user.
    AutoCloseCountdown() = default;
    // Counts down from `seconds` (a negative number counts as 0).
    explicit AutoCloseCountdown(int seconds);

    bool Running() const { return running_; }

    // One second has passed. A countdown that is not running stays as it is and never closes.
    Step Tick();

private:
    int secondsLeft_ = 0;
    bool running_ = false;
};

} // namespace almanest
