// A command runner for tests: records every run, starts nothing, and answers as told.
#pragma once

#include "platform/processes/CommandRunner.h"

#include <map>
#include <vector>

namespace almanest {

class FakeCommandRunner : public CommandRunner {
public:
    // Makes FindProgram answer `path` for `name` (other names are not found).
    void AddProgram(const std::string& name, const std::string& path) { programs_[name] = path; }
    // What later runs answer (finished with exit code 0 unless changed).
    void SetOutcome(CommandOutcome outcome) { outcome_ = outcome; }

    std::string FindProgram(const std::string& name) const override;
    CommandOutcome Run(const CommandRun& run) override;

    const std::vector<CommandRun>& Runs() const { return runs_; }

private:
    std::map<std::string, std::string> programs_;
    CommandOutcome outcome_{true, 0};
    std::vector<CommandRun> runs_;
};

} // namespace almanest
