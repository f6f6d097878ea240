// The budget of the work running on a thread.
#include "foundation/threads/WorkBudget.h"

namespace almanest {
namespace {

thread_local WorkBudget* tCurrentBudget = nullptr;

} // namespace

WorkBudget::Scope::Scope(WorkBudget& budget) : outer_(tCurrentBudget)
{
    tCurrentBudget = &budget;
}

WorkBudget::Scope::~Scope()
{
    tCurrentBudget = outer_;
}

void CheckWorkBudget()
{
    if (tCurrentBudget) {
        tCurrentBudget->Check();
    }
}

void CheckWorkGrowth(std::size_t bytes)
{
    if (tCurrentBudget) {
        tCurrentBudget->CheckGrowth(bytes);
    }
}

bool WorkOutOfTime()
{
    return tCurrentBudget && tCurrentBudget->OutOfTime();
}

} // namespace almanest
