// Turning holidays into yearly reminders.
#include "store/holidays/HolidayReminders.h"

#include "foundation/reminders/HolidayLine.h"

namespace almanest {

int AddHolidaysToReminders(TRemindDB& db, const std::vector<std::string>& holidayLines, uint32_t groupId,
                           const DuplicateHolidayQuestion& continueWithDuplicate)
{
    int added = 0;
    for (const std::string& line : holidayLines) {
        TScheduleInfo info;
        if (!HolidayToSchedule(line, info)) {
            continue;
        }
        const std::string caption = db.Reminders().UniqueCaption(info.Caption);
        if (caption != info.Caption && !continueWithDuplicate(info.Caption)) {
            continue;
        }
        info.Caption = caption;
        info.Parent = groupId;
        UpdateNextTrigger(info, Now());
        if (db.Reminders().SaveReminder(true, info)) {
            ++added;
        }
    }
    return added;
}

} // namespace almanest
