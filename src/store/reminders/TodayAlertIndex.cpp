// Today's enabled entries by the second of their alert.
#include "store/reminders/TodayAlertIndex.h"

namespace almanest {

void TodayAlertIndex::Add(RScheduleInfo* entry)
{
    Insert(entry, nextPlace_++);
}

void TodayAlertIndex::Update(RScheduleInfo* entry)
{
    const auto found = places_.find(entry);
    if (found == places_.end()) {
        return;
    }
    // Copied before Remove, which erases the element that found points to.
    const uint64_t place = found->second.place;
    Remove(entry);
    Insert(entry, place);
}

void TodayAlertIndex::Remove(const RScheduleInfo* entry)
{
    const auto found = places_.find(entry);
    if (found == places_.end()) {
        return;
    }
    // Erases by the key stored at insertion, since the entry's alert may have changed by now. For
    // a disabled entry this finds nothing.
    byAlert_.erase(found->second);
    places_.erase(found);
}

void TodayAlertIndex::Clear()
{
    byAlert_.clear();
    places_.clear();
    nextPlace_ = 0;
}

std::vector<RScheduleInfo*> TodayAlertIndex::AlertingBy(int64_t lastSecond) const
{
    std::vector<RScheduleInfo*> entries;
    // Keys sort by second first, so the walk can stop at the first later one.
    for (auto it = byAlert_.begin(); it != byAlert_.end() && it->first.second <= lastSecond; ++it) {
        entries.push_back(it->second);
    }
    return entries;
}

void TodayAlertIndex::Insert(RScheduleInfo* entry, uint64_t place)
{
    // The place keeps keys unique, so entries of the same second do not displace each other.
    const Key key{DateTimeToSeconds(entry->NextAdvanceTrigger), place};
    places_.emplace(entry, key);
    if (entry->Enabled) {
        byAlert_.emplace(key, entry);
    }
}

} // namespace almanest
