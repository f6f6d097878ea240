// The three timers of a reminder toast: the effect that brings it in, the effect that takes it away and the
// one-second countdown to its closing by itself, each calling its handler on the window.
#include "ui/popups/ToastTimers.h"

namespace almanest {

ToastTimers::ToastTimers(std::chrono::milliseconds effectInterval)
{
    fadeIn.setInterval(effectInterval);
    fadeOut.setInterval(effectInterval);
    delay.setInterval(kCountdownInterval);
    // Precise: the countdowns of many open windows stay spread over the second instead of coming together.
    delay.setTimerType(Qt::PreciseTimer);
}

void ToastTimers::stopAll()
{
    fadeIn.stop();
    fadeOut.stop();
    delay.stop();
}

} // namespace almanest
