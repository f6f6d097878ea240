// Unused captions for new reminders: a caption already in use gets the first number appended that makes it
// unused ("会议", "会议1", "会议2", ...). The captions in use are given once, and each caption remembers the
// last number it handed out, so a batch of a hundred thousand reminders of one caption takes linear time.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace almanest {

// The caption of a new reminder whose caption is empty.
inline constexpr char kNewReminderCaption[] = "新提醒";

class UniqueCaptions {
public:
    explicit UniqueCaptions(std::unordered_set<std::string> inUse) : inUse_(std::move(inUse)) {}

    // `caption` (or kNewReminderCaption when empty), with the first number appended that makes it unused.
    std::string Find(const std::string& caption);
    // Marks a caption as used from now on.
    void Add(std::string caption) { inUse_.insert(std::move(caption)); }
    // Find, then Add.
    std::string Take(const std::string& caption);

private:
    std::unordered_set<std::string> inUse_;
    // The number each caption tries first: every smaller one is in use.
    std::unordered_map<std::string, long long> firstFreeNumber_;
};

} // namespace almanest
