// A queue of calls that run later on the main thread, after the current event has been handled.
#pragma once

#include <functional>

namespace almanest {

class ICallQueue {
public:
    virtual ~ICallQueue() = default;
    // Queues the call; it runs on the main thread once control returns to the event loop, also to an event
    // loop nested in a modal window.
    virtual void Post(std::function<void()> call) = 0;
    // Drops the calls still waiting.
    virtual void DropWaiting() = 0;
};

} // namespace almanest
