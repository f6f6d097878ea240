// Starting another program with an argument list (never through a shell), as an interface for tests.
#pragma once

#include <string>
#include <vector>

namespace almanest {

struct ProcessStart {
    std::string program;                // path or name looked up in PATH, UTF-8
    std::vector<std::string> arguments; // passed as they are: no shell sees them
    std::string workingFolder;          // empty: the caller's current folder
    bool operator==(const ProcessStart&) const = default;
};

class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;

    // Starts the program detached from this one; true when it was started.
    virtual bool startDetached(const ProcessStart& start) = 0;
};

} // namespace almanest
