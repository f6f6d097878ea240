// Running another program to its end with an argument list (never through a shell), its standard input
// given as text, as an interface for tests.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace almanest {

struct CommandRun {
    std::string program;                // a full path, UTF-8
    std::vector<std::string> arguments; // passed as they are: no shell sees them
    std::string standardInput;          // written to the program, then its input is closed
    std::chrono::milliseconds timeLimit{30000};
    bool operator==(const CommandRun&) const = default;
};

struct CommandOutcome {
    bool finished = false; // started and ended by itself within the time limit
    int exitCode = -1;     // valid when finished
};

class CommandRunner {
public:
    virtual ~CommandRunner() = default;
    // The full path of a program found in PATH; empty when there is none.
    virtual std::string FindProgram(const std::string& name) const = 0;
    // Runs the program and waits for its end; one that outlives the time limit is killed.
    virtual CommandOutcome Run(const CommandRun& run) = 0;
};

} // namespace almanest
