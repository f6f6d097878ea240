/*
 * Keeps a running count and the newest gestures under one mutex, and builds from them a report
 * that ends with the command for a replay.
 */
#include "monkey/GestureLog.h"

namespace almanest::monkey {

void GestureLog::Add(const std::string& gesture)
{
    const std::lock_guard lock(mutex_);
    ++count_;
    // Numbers go on counting past dropped gestures: when two are kept, the third leaves #2 and #3.
    last_.push_back("#" + std::to_string(count_) + " " + gesture);
    if (last_.size() > kept_)
        last_.pop_front();
}

std::size_t GestureLog::Count() const
{
    const std::lock_guard lock(mutex_);
    return count_;
}

std::string GestureLog::Report(bool locked) const
{
    if (!locked) {
        // Goes on without waiting when another holder has the mutex.
        const std::unique_lock lock(mutex_, std::try_to_lock);
        return ReportUnlocked();
    }
    const std::lock_guard lock(mutex_);
    return ReportUnlocked();
}

std::string GestureLog::ReportUnlocked() const
{
    std::string text = "gesture monkey: seed " + std::to_string(seed_) + ", " + std::to_string(count_) +
                       " gestures; the last " + std::to_string(last_.size()) + ":\n";
    for (const std::string& line : last_)
        text += "  " + line + "\n";
    text += "replay: scripts/monkey.sh SECONDS " + std::to_string(seed_) + "\n";
    return text;
}

} // namespace almanest::monkey
