// Test doubles of the store side of the pop-up windows: a today's list that keeps records by ID and records
// every update, and a reminder editor that records what it was asked to open.
#pragma once

#include "ui/RemindEditorOpener.h"
#include "ui/TodayListUpdater.h"

#include <map>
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
        refreshed.push_back(info);
        records_[info.ID] = info;
    }
    void RefreshRemindList() override { ++listRefreshes; }

    std::vector<TScheduleInfo> refreshed;
    int listRefreshes = 0;

private:
    std::map<int32_t, TScheduleInfo> records_;
};

class FakeRemindEditorOpener : public RemindEditorOpener {
public:
    void OpenRemindEditor(const TScheduleInfo& info) override { opened.push_back(info.ID); }

    std::vector<int32_t> opened;
};

} // namespace almanest
