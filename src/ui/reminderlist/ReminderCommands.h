// What the commands of the reminder list do to the store, without widgets: deleting to the recycle bin or
// for good, emptying the bin, switching a reminder on or off, its calendar flag and finished percentage,
// moving reminders to another group, quick reminders, and deleting or moving groups. Every change reaches
// today's list through the store's today-list keeper.
#pragma once

#include "store/reminders/RemindDB.h"
#include "ui/groups/GroupTreeModel.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace almanest {

// The unit words of the quick reminders in the order they are tried, with the unit codes of the store.
struct QuickRemindUnit {
    const char* Word;
    int Unit;
};
const std::vector<QuickRemindUnit>& QuickRemindUnits();

// Count := the integer before the first occurrence of `unitWord`; false when the word is missing or the text
// before it is no integer (Count 0 then).
bool ParseQuickRemindCaption(std::string_view caption, std::string_view unitWord, int& count);

// The quick-reminder captions of the menus: "5分钟" ... "1月".
const std::vector<std::string>& QuickRemindCaptions();

class ReminderCommands {
public:
    explicit ReminderCommands(TRemindDB& db) : db_(db) {}

    // Deletes the reminders to the recycle bin when `toRecycleBin`, else for good, all in one write: either
    // every one goes or, when the store raises, none. Reminders no longer stored are skipped. Today's list
    // and the pages follow the store's one notification of the batch. Returns the IDs deleted or moved.
    std::vector<int32_t> DeleteReminders(const std::vector<int32_t>& ids, bool toRecycleBin);
    void EmptyRecycleBin();

    // Set the column, read the reminder back and bring its today's-list entry up to date; the reminder as
    // stored is returned. Errors of the store are raised.
    TScheduleInfo SetEnabled(int32_t id, bool enabled);
    TScheduleInfo SetFinished(int32_t id, int percent);
    void SetShowInCalendar(int32_t id, bool show);

    // Moves the reminders into the group one by one; the first failure raises, the reminders moved before it
    // stay moved. A reminder moved into the recycle bin leaves today's list.
    void MoveReminders(const std::vector<int32_t>& ids, int32_t group);

    // The quick reminder of a menu caption ("30分钟", "1周" ...) with the note: stored in the root group and
    // brought into today's list. None when the caption names no unit or nothing was stored.
    std::optional<TScheduleInfo> AddQuickReminder(const std::string& caption, const std::string& note);

    // Deletes the group, every group below it and all their reminders, for good (children first).
    void DeleteGroupSubtree(const GroupTreeModel& tree, int32_t group);

    bool RecycleBinHoldsReminders() { return db_.Reminders().HasRecycledReminders(); }

private:
    TScheduleInfo RefreshReminder(int32_t id);

    TRemindDB& db_;
};

} // namespace almanest
