// The text of today's reminders balloon.
#include "ui/main/TodayRemindHint.h"

#include "foundation/calendar/DateTime.h"

namespace almanest {

namespace {

// A next alert with more than a second past midnight has a time of day.
constexpr double kOneSecond = 1.1574074074074073e-05;

} // namespace

std::string TodayRemindHintText(const TlkDynamicLink& todayList)
{
    std::string text;
    for (const RScheduleInfo* entry = todayList.First(); entry != nullptr; entry = entry->Next()) {
        text += entry->Caption;
        if (!entry->Enabled)
            text += "(无效)";
        else if (TimeOf(entry->NextAdvanceTrigger) > kOneSecond)
            text += "(" + FormatDateTime("hh:nn:ss", entry->NextAdvanceTrigger) + ")";
        text += "\r\n";
    }
    return text;
}

} // namespace almanest
