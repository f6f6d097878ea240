// The budget of time and memory that work on a thread must keep (a script run). Shared routines that can take
// long or build large values check it in their loops, so that such work stops in time; on a thread without a
// budget the checks do nothing.
#pragma once

#include <cstddef>

namespace almanest {

class WorkBudget {
public:
    virtual ~WorkBudget() = default;
    // Raises the budget's error when the work ran out of time, was told to stop or holds more memory than
    // allowed.
    virtual void Check() = 0;
    // Raises the budget's error when `bytes` more memory would exceed the budget.
    virtual void CheckGrowth(std::size_t bytes) = 0;
    // Whether the work ran out of time or was told to stop, for waits that cannot raise an error.
    virtual bool OutOfTime() const = 0;

    // Makes the budget the calling thread's until the scope ends.
    class Scope {
    public:
        explicit Scope(WorkBudget& budget);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        WorkBudget* outer_;
    };
};

// Checks the calling thread's budget, if it has one.
void CheckWorkBudget();
void CheckWorkGrowth(std::size_t bytes);
// Whether the calling thread has a budget that ran out of time or was told to stop.
bool WorkOutOfTime();

} // namespace almanest
