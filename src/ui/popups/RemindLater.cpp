// The remind-later choices of the pop-up windows ("5分钟", "1星期", ...): reading the delay from a choice's
// text and postponing the reminder by it.
#include "ui/popups/RemindLater.h"

#include "actions/ActionKinds.h"
#include "foundation/calendar/DateTime.h"
#include "foundation/text/StringRoutines.h"
#include "store/reminders/RemindType.h"

#include <optional>

namespace almanest {

namespace {

struct UnitWord {
    std::string_view word;
    uint8_t snoozeKind;
};

// The order in which the words are tried: the first one found in the text decides the kind.
constexpr std::array<UnitWord, 6> kUnitWords = {
    {{"分钟", 1}, {"小时", 2}, {"天", 3}, {"周", 4}, {"星期", 4}, {"月", 5}}};

// The first unit word the text holds, in the order of kUnitWords.
std::optional<UnitWord> FirstUnitWord(std::string_view text)
{
    for (const UnitWord& unit : kUnitWords) {
        if (lkPos(unit.word, text) > 0)
            return unit;
    }
    return std::nullopt;
}

// The integer written before the first of the kind's unit words in the text; 0 when there is none.
int32_t CountBeforeUnitOfKind(std::string_view text, uint8_t snoozeKind)
{
    for (const UnitWord& unit : kUnitWords) {
        if (unit.snoozeKind != snoozeKind)
            continue;
        const int position = lkPos(unit.word, text);
        if (position > 0)
            return StrToIntSafe(text.substr(0, static_cast<std::size_t>(position - 1)), 0);
    }
    return 0;
}

} // namespace

void ApplyRemindLaterText(std::string_view text, TScheduleInfo& info)
{
    if (IsBlank(text)) {
        info.SnoozeKind = 0;
    } else if (const std::optional<UnitWord> unit = FirstUnitWord(text)) {
        info.SnoozeKind = unit->snoozeKind;
    }
    info.SnoozeCount = CountBeforeUnitOfKind(text, info.SnoozeKind);
}

bool RemindLater(TodayListUpdater& todayList, const TScheduleInfo& shown, std::string_view choice,
                 bool isTest)
{
    if (isTest)
        return false;
    std::optional<TScheduleInfo> stored = todayList.StoredRecord(shown.ID);
    if (!stored)
        return false;
    // A one-time reminder that finished at this firing may have gone to the recycle bin; it is not done yet.
    if (stored->Parent == static_cast<uint32_t>(kRecycleBinGroupId) &&
        shown.Parent != static_cast<uint32_t>(kRecycleBinGroupId))
        stored->Parent = shown.Parent;
    stored->isSnooze = true;
    ApplyRemindLaterText(choice, *stored);
    SnoozeSchedule(*stored, Now());
    todayList.RefreshTodaySpecial(*stored);
    return true;
}

} // namespace almanest
