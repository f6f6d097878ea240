// Starts programs detached through QProcess, with an argument list and no shell.
#pragma once

#include "platform/processes/ProcessLauncher.h"

namespace almanest {

class QtProcessLauncher : public ProcessLauncher {
public:
    bool startDetached(const ProcessStart& start) override;
};

} // namespace almanest
