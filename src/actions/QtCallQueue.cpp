// Queues calls as events of the main thread's event loop.
#include "actions/QtCallQueue.h"

#include <QMetaObject>

namespace almanest {

void TQtCallQueue::Post(std::function<void()> call)
{
    QMetaObject::invokeMethod(&receiver_, std::move(call), Qt::QueuedConnection);
}

} // namespace almanest
