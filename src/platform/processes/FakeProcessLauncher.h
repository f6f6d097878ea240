// A process launcher for tests: records what it was asked to start and starts nothing.
#pragma once

#include "platform/processes/ProcessLauncher.h"

#include <vector>

namespace almanest {

class FakeProcessLauncher : public ProcessLauncher {
public:
    explicit FakeProcessLauncher(bool succeed = true) : succeed_(succeed) {}

    bool startDetached(const ProcessStart& start) override;

    const std::vector<ProcessStart>& started() const { return started_; }

private:
    bool succeed_;
    std::vector<ProcessStart> started_;
};

} // namespace almanest
