// A power control for tests: records every request and answers with a preset result.
#include "platform/power/FakePowerControl.h"

namespace almanest {

bool FakePowerControl::request(PowerAction action, bool force)
{
    requests_.push_back({action, force});
    return accept_;
}

} // namespace almanest
