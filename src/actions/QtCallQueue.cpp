// Queues calls for the main thread's event loop and runs them a turn's worth at a time.
#include "actions/QtCallQueue.h"

#include <QElapsedTimer>

namespace almanest {

namespace {

// About half a frame: calls that take longer in all leave the rest for the next turn of the loop.
constexpr qint64 kTurnMs = 8;

} // namespace

TQtCallQueue::TQtCallQueue() = default;

void TQtCallQueue::Post(std::function<void()> call)
{
    waiting_.push_back(std::move(call));
    AskForTurn();
}

// A turn is a queued event: the events that came in before it (input, painting, other calls) go first.
void TQtCallQueue::AskForTurn()
{
    if (turnAsked_)
        return;
    turnAsked_ = true;
    QMetaObject::invokeMethod(
        &receiver_,
        [this] {
            turnAsked_ = false;
            RunSome();
        },
        Qt::QueuedConnection);
}

void TQtCallQueue::RunSome()
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!waiting_.empty()) {
        const std::function<void()> call = std::move(waiting_.front());
        waiting_.pop_front();
        // Armed before the call: a call that waits in a nested event loop (a modal window) lets the calls
        // queued meanwhile run inside it.
        if (!waiting_.empty())
            AskForTurn();
        call();
        if (elapsed.elapsed() >= kTurnMs)
            break;
    }
    if (!waiting_.empty())
        AskForTurn();
}

} // namespace almanest
