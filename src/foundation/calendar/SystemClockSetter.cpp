// The one installed clock setter, guarded so that any thread may ask for it.
#include "foundation/calendar/SystemClockSetter.h"

#include <mutex>
#include <utility>

namespace almanest {
namespace {

struct InstalledSetter {
    std::mutex mutex;
    std::shared_ptr<SystemClockSetter> setter;
};

InstalledSetter& Slot()
{
    static InstalledSetter slot;
    return slot;
}

} // namespace

std::shared_ptr<SystemClockSetter> InstallSystemClockSetter(std::shared_ptr<SystemClockSetter> setter)
{
    std::lock_guard lock(Slot().mutex);
    return std::exchange(Slot().setter, std::move(setter));
}

std::shared_ptr<SystemClockSetter> InstalledSystemClockSetter()
{
    std::lock_guard lock(Slot().mutex);
    return Slot().setter;
}

} // namespace almanest
