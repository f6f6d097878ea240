// A process launcher for tests: records what it was asked to start and starts nothing.
#include "platform/processes/FakeProcessLauncher.h"

namespace almanest {

bool FakeProcessLauncher::startDetached(const ProcessStart& start)
{
    started_.push_back(start);
    return succeed_;
}

} // namespace almanest
