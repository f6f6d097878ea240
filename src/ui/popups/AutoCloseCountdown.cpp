// The automatic closing of a pop-up window, counted in one-second steps: each step shows the seconds left,
// and the step that shows 0 closes the window (15 seconds close on the sixteenth step).
#include "ui/popups/AutoCloseCountdown.h"

#include <algorithm>

namespace almanest {

AutoCloseCountdown::AutoCloseCountdown(int seconds) : secondsLeft_(std::max(0, seconds)), running_(true) {}

AutoCloseCountdown::Step AutoCloseCountdown::Tick()
{
    if (!running_)
        return {secondsLeft_, false};
    const Step step{secondsLeft_, secondsLeft_ == 0};
    if (step.close)
        running_ = false;
    else
        --secondsLeft_;
    return step;
}

} // namespace almanest
