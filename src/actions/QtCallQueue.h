// The call queue of the running Qt application: calls run from the main thread's event loop a few at a time,
// so that a burst of them (hundreds of reminders firing in one tick) leaves room between them for input and
// painting. Calls still waiting when the queue is destroyed are dropped.
#pragma once

#include "actions/CallQueue.h"

#include <QObject>
#include <deque>
#include <functional>

namespace almanest {

class TQtCallQueue final : public ICallQueue {
public:
    // Needs a QCoreApplication; the queue is created on the main thread.
    TQtCallQueue();

    void Post(std::function<void()> call) override;
    void DropWaiting() override { waiting_.clear(); }

private:
    // Asks the event loop for a turn unless one is asked for already.
    void AskForTurn();
    // Runs waiting calls in order until none is left or one turn's time is used up.
    void RunSome();

    std::deque<std::function<void()>> waiting_;
    bool turnAsked_ = false;
    QObject receiver_;
};

} // namespace almanest
