// The time and memory budget of one script run.
#include "foundation/script/ScriptBudget.h"

#include "foundation/script/ScriptError.h"
#include "foundation/script/ScriptRun.h"

namespace almanest::script {

// Holds one script run to its memory limit, deadline and stop flag by throwing ScriptAbort from
// the checks. The time starts to count at construction, and an eighth of the memory limit is held
// back, so a limit of 800 bytes allows 700. A check tests the flag first, then memory, then the
// clock.
ScriptBudget::ScriptBudget(const ScriptLimits& limits)
    : maxMemory_(static_cast<std::int64_t>(limits.maxMemoryBytes - limits.maxMemoryBytes / 8)),
      deadline_(std::chrono::steady_clock::now() + limits.maxTime), stopFlag_(limits.stopFlag)
{
}

void ScriptBudget::ThrowOutOfMemory()
{
    throw ScriptAbort("The script used more memory than its budget");
}

void ScriptBudget::Check()
{
    // The clock is read at every 16th check: often enough when single steps work on long strings.
    Check((++checks_ & 0xF) == 0);
}

void ScriptBudget::CheckNow()
{
    Check(true);
}

void ScriptBudget::Check(bool readClock)
{
    if (stopFlag_ && stopFlag_->load(std::memory_order_relaxed)) {
        throw ScriptAbort("The script was stopped");
    }
    if (memory_.Bytes() > maxMemory_) {
        ThrowOutOfMemory();
    }
    if (readClock && std::chrono::steady_clock::now() > deadline_) {
        throw ScriptAbort("The script ran longer than its time budget");
    }
}

bool ScriptBudget::OutOfTime() const
{
    return (stopFlag_ && stopFlag_->load(std::memory_order_relaxed)) ||
           std::chrono::steady_clock::now() > deadline_;
}

void ScriptBudget::CheckGrowth(std::size_t bytes)
{
    Check();
    // The size is compared alone first, since a huge size_t would turn negative in the signed sum
    // and pass. With 700 allowed and 600 held, a growth of 101 is refused.
    if (bytes > static_cast<std::size_t>(maxMemory_) ||
        memory_.Bytes() + static_cast<std::int64_t>(bytes) > maxMemory_) {
        ThrowOutOfMemory();
    }
}

} // namespace almanest::script
