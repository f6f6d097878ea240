// One run of a compiled script: its variables, its budgets and the objects it created. A run reaches only
// what its program's library registers. Each run is used by one thread; several runs may share a program.
#pragma once

#include "foundation/script/ScriptValue.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace almanest::script {

struct ScriptProgram;
class Machine;
class ScriptLibrary;

struct ScriptLimits {
    // Loop iterations and calls a run may make in all.
    std::uint64_t maxSteps = 20'000'000;
    // Wall-clock time from the creation of the run.
    std::chrono::milliseconds maxTime{30'000};
    // Set from another thread to stop the run at its next loop iteration or call.
    const std::atomic<bool>* stopFlag = nullptr;
    int maxCallDepth = 200;
    // Stack the nested calls of a run may use; the thread running scripts needs more than this (8 MiB, the
    // default of Linux threads, is plenty).
    std::size_t maxStackBytes = std::size_t{2} << 20;
    std::size_t maxArrayElements = std::size_t{1} << 22;
    // The memory a run may hold at once: its strings, arrays, lists and host objects together. The run stops
    // once it would hold seven eighths of it, which leaves the operation under way room below the budget.
    std::size_t maxMemoryBytes = std::size_t{256} << 20;
};

// Receives the lines a script logs (ShowMessage), in UTF-8.
using ScriptLogSink = std::function<void(std::string_view line)>;

class ScriptRun {
public:
    explicit ScriptRun(std::shared_ptr<const ScriptProgram> program, ScriptLimits limits = {},
                       ScriptLogSink log = {});
    // Frees every object the script created and did not free.
    ~ScriptRun();
    ScriptRun(const ScriptRun&) = delete;
    ScriptRun& operator=(const ScriptRun&) = delete;

    // Sets up the global variables, then runs the main block. Raises ScriptRuntimeError (ScriptException for
    // an exception the script did not catch, ScriptAbort when a budget ran out or the run was stopped).
    void RunMain();
    // Whether the script declares a routine of that name at its top level.
    bool HasRoutine(std::string_view name) const;
    // Calls a top-level routine with values for its parameters; its result (unassigned for a procedure).
    Value Call(std::string_view name, const std::vector<Value>& args);

    // The most memory the run held at once so far.
    std::int64_t PeakMemory() const;

    void Log(std::string_view line) const;
    const ScriptLibrary& Library() const;
    // The interpreter's state, for standard routines that look into the run (ExceptionMessage).
    Machine& State() { return *machine_; }

private:
    std::shared_ptr<const ScriptProgram> program_;
    ScriptLogSink log_;
    std::unique_ptr<Machine> machine_;
    bool globalsReady_ = false;
};

} // namespace almanest::script
