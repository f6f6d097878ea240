// The three timers of a reminder toast: the effect that brings it in, the effect that takes it away and the
// one-second countdown to its closing by itself, each calling its handler on the window.
#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>

namespace almanest {

class ToastTimers {
public:
    static constexpr std::chrono::milliseconds kCountdownInterval{1000};

    template <class Window> using Handler = void (Window::*)();

    // The effect timers run at effectInterval, the countdown each second; none runs until the window
    // starts it.
    template <class Window>
    ToastTimers(Window* window, std::chrono::milliseconds effectInterval, Handler<Window> onFadeIn,
                Handler<Window> onFadeOut, Handler<Window> onDelay)
        : ToastTimers(effectInterval)
    {
        QObject::connect(&fadeIn, &QTimer::timeout, window, onFadeIn);
        QObject::connect(&fadeOut, &QTimer::timeout, window, onFadeOut);
        QObject::connect(&delay, &QTimer::timeout, window, onDelay);
    }

    // The window closes: nothing of it moves or counts any more.
    void stopAll();

    QTimer fadeIn;
    QTimer fadeOut;
    QTimer delay; // the countdown

private:
    explicit ToastTimers(std::chrono::milliseconds effectInterval);
};

} // namespace almanest
