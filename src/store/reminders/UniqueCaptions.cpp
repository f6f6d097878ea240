// Unused captions for new reminders, found in memory.
#include "store/reminders/UniqueCaptions.h"

namespace almanest {

std::string UniqueCaptions::Find(const std::string& caption)
{
    const std::string base = caption.empty() ? kNewReminderCaption : caption;
    if (inUse_.count(base) == 0) {
        return base;
    }
    // Captions are only ever added, so the numbers below the remembered one stay in use.
    long long& number = firstFreeNumber_.try_emplace(base, 1).first->second;
    std::string candidate = base + std::to_string(number);
    while (inUse_.count(candidate) != 0) {
        candidate = base + std::to_string(++number);
    }
    return candidate;
}

std::string UniqueCaptions::Take(const std::string& caption)
{
    std::string unused = Find(caption);
    Add(unused);
    return unused;
}

} // namespace almanest
