// A command runner for tests: records every run, starts nothing, and answers as told.
#include "platform/processes/FakeCommandRunner.h"

namespace almanest {

std::string FakeCommandRunner::FindProgram(const std::string& name) const
{
    const auto found = programs_.find(name);
    return found != programs_.end() ? found->second : std::string();
}

CommandOutcome FakeCommandRunner::Run(const CommandRun& run)
{
    runs_.push_back(run);
    return outcome_;
}

} // namespace almanest
