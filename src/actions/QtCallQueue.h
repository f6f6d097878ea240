// The call queue of the running Qt application: calls are queued events of the main thread. Calls still
// waiting when the queue is destroyed are dropped.
#pragma once

#include "actions/CallQueue.h"

#include <QObject>

namespace almanest {

class TQtCallQueue final : public ICallQueue {
public:
    // Needs a QCoreApplication; the queue is created on the main thread.
    TQtCallQueue() = default;

    void Post(std::function<void()> call) override;

private:
    QObject receiver_;
};

} // namespace almanest
