// The reminder commands' effects on the store and today's list.
#include "ui/reminderlist/ReminderCommands.h"

#include "foundation/calendar/DateTime.h"
#include "store/reminders/RemindType.h"

#include <charconv>

namespace almanest {

// Carries out list commands against the database, mostly by setting a single column of a reminder.
// A change of the enabled flag or the finished percentage ends in RefreshReminder, which updates
// the reminder's entry in today's list. The quick-reminder path splits a caption into count and
// unit, lets the store create the reminder and then refreshes today's list with it. Both caption
// tables are static, so the returned references stay valid.
const std::vector<QuickRemindUnit>& QuickRemindUnits()
{
    static const std::vector<QuickRemindUnit> units = {
        {"分钟", 1}, {"小时", 2}, {"天", 3}, {"周", 4}, {"月", 5}};
    return units;
}

const std::vector<std::string>& QuickRemindCaptions()
{
    static const std::vector<std::string> captions = {"5分钟", "10分钟", "30分钟", "1小时",
                                                      "1天",   "1周",    "1月"};
    return captions;
}

// With "30分钟" and the word "分钟", the word is found at offset 2, number is "30" and count becomes
// 30. When the word is missing, count is left as the caller had it.
bool ParseQuickRemindCaption(std::string_view caption, std::string_view unitWord, int& count)
{
    const std::size_t at = unitWord.empty() ? std::string_view::npos : caption.find(unitWord);
    if (at == std::string_view::npos) {
        return false;
    }
    const std::string_view number = caption.substr(0, at);
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), count);
    // from_chars stops at the first character that is no digit, so end has to reach the end of the
    // text: "1x" is refused, not read as 1.
    if (number.empty() || error != std::errc() || end != number.data() + number.size()) {
        count = 0;
        return false;
    }
    return true;
}

std::vector<int32_t> ReminderCommands::DeleteReminders(const std::vector<int32_t>& ids, bool toRecycleBin)
{
    return toRecycleBin ? db_.Reminders().MoveRemindersToRecycleBin(ids)
                        : db_.Reminders().DeleteReminders(ids);
}

void ReminderCommands::EmptyRecycleBin()
{
    db_.Reminders().EmptyRecycleBin();
}

TScheduleInfo ReminderCommands::RefreshReminder(int32_t id)
{
    TScheduleInfo info;
    db_.Reminders().ReadReminderById(id, info);
    db_.Today().RefreshTodaySpecial(info, 0);
    // The second read returns the reminder as it is stored after today's list was refreshed.
    db_.Reminders().ReadReminderById(id, info);
    return info;
}

TScheduleInfo ReminderCommands::SetEnabled(int32_t id, bool enabled)
{
    db_.Reminders().SetFieldById(id, "Enabled", SqlValue(std::int64_t{enabled ? 1 : 0}));
    return RefreshReminder(id);
}

TScheduleInfo ReminderCommands::SetFinished(int32_t id, int percent)
{
    db_.Reminders().SetFieldById(id, "Finished", SqlValue(std::int64_t{percent}));
    return RefreshReminder(id);
}

void ReminderCommands::SetShowInCalendar(int32_t id, bool show)
{
    db_.Reminders().SetFieldById(id, "ShowInCalendar", SqlValue(std::int64_t{show ? 1 : 0}));
}

void ReminderCommands::MoveReminders(const std::vector<int32_t>& ids, int32_t group)
{
    for (int32_t id : ids) {
        db_.Reminders().SetFieldById(id, "Parent", SqlValue(std::int64_t{group}));
        if (group == kRecycleBinGroupId) {
            db_.Today().RemoveFromToday(id);
        }
    }
}

std::optional<TScheduleInfo> ReminderCommands::AddQuickReminder(const std::string& caption,
                                                                const std::string& note)
{
    // The first unit that parses wins: "1小时" fails on "分钟", then matches "小时" with count 1 and
    // unit code 2.
    for (const QuickRemindUnit& unit : QuickRemindUnits()) {
        int count = 0;
        if (!ParseQuickRemindCaption(caption, unit.Word, count)) {
            continue;
        }
        TScheduleInfo info;
        db_.Reminders().QuickReminder(caption, count, unit.Unit, note, info);
        if (info.ID <= 0) {
            return std::nullopt;
        }
        db_.Today().RefreshTodaySpecial(info, 0);
        return info;
    }
    return std::nullopt;
}

void ReminderCommands::DeleteGroupSubtree(const GroupTreeModel& tree, int32_t group)
{
    // With the children gone first, a deletion that throws part-way leaves no group whose parent
    // is already deleted.
    for (int32_t id : tree.SubtreeChildrenFirst(group)) {
        db_.Groups().DeleteGroup(id);
    }
}

} // namespace almanest
