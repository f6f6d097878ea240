// What every pop-up window test shares: a fixed clock, a fake today's list, the editors the windows asked
// for, and the registry and cascade of open pop-ups, bundled as the windows' context.
#pragma once

#include "foundation/calendar/DateTime.h"
#include "ui/popups/FakeTodayListUpdater.h"
#include "ui/popups/PopupContext.h"

#include <cstdint>
#include <vector>

namespace almanest {

class PopupTestContext {
protected:
    const TDateTime now_ = EncodeDateTime(2026, 12, 17, 9, 30, 0, 0);
    ClockOverride clock_{now_};
    FakeTodayListUpdater todayList_;
    std::vector<int32_t> editorsOpened_;
    PopupRegistry openPopups_;
    PopupCascade cascade_;
    PopupContext context_{todayList_,
                          [this](const TScheduleInfo& info) -> QWidget* {
                              editorsOpened_.push_back(info.ID);
                              return nullptr;
                          },
                          openPopups_, cascade_};
};

} // namespace almanest
