// Turning holidays into yearly reminders.
#include "store/holidays/HolidayReminders.h"

#include "foundation/reminders/HolidayLine.h"
#include "store/reminders/UniqueCaptions.h"

namespace almanest {

// Turns each holiday line into a schedule, settles its caption, asks about a clash, then computes
// the trigger and saves. A refused question or a failed save skips that line only.
int AddHolidaysToReminders(TRemindDB& db, const std::vector<std::string>& holidayLines, uint32_t groupId,
                           const DuplicateHolidayQuestion& continueWithDuplicate)
{
    int added = 0;
    UniqueCaptions captions(db.Reminders().CaptionsInUse());
    for (const std::string& line : holidayLines) {
        TScheduleInfo info;
        if (!HolidayToSchedule(line, info)) {
            continue;
        }
        const std::string caption = captions.Find(info.Caption);
        if (caption != info.Caption && !continueWithDuplicate(info.Caption)) {
            continue;
        }
        info.Caption = caption;
        info.Parent = groupId;
        UpdateNextTrigger(info, Now());
        if (db.Reminders().SaveReminder(true, info)) {
            // Added only after a successful save, so a later line with the same caption counts as
            // a duplicate too.
            captions.Add(caption);
            ++added;
        }
    }
    return added;
}

} // namespace almanest
