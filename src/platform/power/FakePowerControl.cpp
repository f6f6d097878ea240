// A power control for tests: records every request and answers it through the event loop with a preset
// answer, as the system does.
#include "platform/power/FakePowerControl.h"

#include <QTimer>

namespace almanest {

void FakePowerControl::request(PowerAction action, bool force, AnswerHandler answered)
{
    requests_.push_back({action, force});
    const PowerAnswer answer = accept_ ? PowerAnswer{true, {}} : PowerAnswer{false, kRefusal};
    QTimer::singleShot(0, &answers_, [answer, answered = std::move(answered)] { answered(answer); });
}

} // namespace almanest
