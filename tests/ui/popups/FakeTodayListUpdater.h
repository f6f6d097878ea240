// A test double of the store side of the pop-up windows: a today's list that keeps records by ID and records
// every update.
#pragma once

#include "ui/popups/TodayListUpdater.h"

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace almanest {

class FakeTodayListUpdater : public TodayListUpdater {
public:
    void Store(const TScheduleInfo& info) { records_[info.ID] = info; }

    std::optional<TScheduleInfo> StoredRecord(int32_t id) override
    {
        const auto found = records_.find(id);
        if (found == records_.end())
            return std::nullopt;
        return found->second;
    }
    void RefreshTodaySpecial(const TScheduleInfo& info) override
    {
        if (!failure.empty())
            throw std::runtime_error(failure);
        refreshed.push_back(info);
        records_[info.ID] = info;
    }

    std::string failure; // when set, storing raises it
    std::vector<TScheduleInfo> refreshed;

private:
    std::map<int32_t, TScheduleInfo> records_;
};

} // namespace almanest
