// The limits a reminder read from outside the program must keep before it is stored.
#include "foundation/reminders/ImportedReminderCheck.h"

#include "foundation/text/LibraryError.h"

#include <fmt/format.h>

namespace almanest {
namespace {

// The field name goes into the message as written in the record, so the refusal tells which value
// of the line was bad.
void CheckMoment(const char* field, TDateTime value)
{
    if (!IsDateTimeInRange(value)) {
        throw ElkError(fmt::format("提醒的{}不是公元{}至{}年间的日期时间：{}", field, kMinYear, kMaxYear,
                                   FloatToText(value)));
    }
}

// Both limits are inclusive: 0 and 1000000 pass, while -1 and 1000001 throw.
void CheckCount(const char* field, int32_t value)
{
    if (value < 0 || value > kMaxImportedCount) {
        throw ElkError(fmt::format("提醒的{}超出0至{}的范围：{}", field, kMaxImportedCount, value));
    }
}

} // namespace

void CheckImportedReminder(const TScheduleInfo& Info)
{
    // The limit counts bytes, not characters, and exactly 4096 still passes. The message gives the
    // length alone, so an oversized caption is not copied into it.
    if (Info.Caption.size() > kMaxImportedCaptionBytes) {
        throw ElkError(
            fmt::format("提醒的Caption长于{}字节：{}字节", kMaxImportedCaptionBytes, Info.Caption.size()));
    }
    // The first check that fails throws, so this order decides which field the message names when
    // several are bad.
    CheckMoment("StartTime", Info.StartTime);
    CheckMoment("EndTime", Info.EndTime);
    CheckMoment("LastTriggeredBase", Info.LastTriggeredBase);
    CheckMoment("LastTriggered", Info.LastTriggered);
    CheckMoment("NextTrigger", Info.NextTrigger);
    CheckMoment("NextAdvanceTrigger", Info.NextAdvanceTrigger);
    CheckCount("RecurringCount", Info.RecurringCount);
    CheckCount("AdvanceCount", Info.AdvanceCount);
    CheckCount("DurationCount", Info.DurationCount);
}

} // namespace almanest
