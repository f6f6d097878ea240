// Runs programs to their end through QProcess, with an argument list and no shell.
#pragma once

#include "platform/processes/CommandRunner.h"

namespace almanest {

class QtCommandRunner : public CommandRunner {
public:
    std::string FindProgram(const std::string& name) const override;
    CommandOutcome Run(const CommandRun& run) override;
};

} // namespace almanest
