// The time and memory budget of one script run. While the run works, the memory its thread takes is counted
// (every string, array, list and host object together) and the budget is the thread's work budget, so that
// built-in routines on large values stop in time too.
#pragma once

#include "foundation/threads/ThreadMemoryCount.h"
#include "foundation/threads/WorkBudget.h"

#include <atomic>
#include <chrono>
#include <cstdint>

namespace almanest::script {

struct ScriptLimits;

class ScriptBudget : public WorkBudget {
public:
    explicit ScriptBudget(const ScriptLimits& limits);

    // Raise ScriptAbort when the run was stopped, ran past its time or holds more memory than its budget.
    void Check() override;
    // As Check, reading the clock every time: after a host routine, which may have waited long.
    void CheckNow();
    void CheckGrowth(std::size_t bytes) override;
    bool OutOfTime() const override;

    // The most memory the run held at once.
    std::int64_t PeakMemory() const { return memory_.Peak(); }

    // Counts the memory of the calling thread for the run and makes the budget the thread's.
    class Scope {
    public:
        explicit Scope(ScriptBudget& budget) : count_(budget.memory_), work_(budget) {}

    private:
        ThreadMemoryCount::Scope count_;
        WorkBudget::Scope work_;
    };

private:
    void Check(bool readClock);
    [[noreturn]] static void ThrowOutOfMemory();

    ThreadMemoryCount memory_;
    std::int64_t maxMemory_;
    std::chrono::steady_clock::time_point deadline_;
    const std::atomic<bool>* stopFlag_;
    std::uint32_t checks_ = 0;
};

} // namespace almanest::script
