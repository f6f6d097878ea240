// libFuzzer entry point: holiday lines and the calendar's day lines. Any line is read by the holiday editor,
// the manager, the reminder of a holiday and the calendar grid without a fault; the editor's fields of a line
// write a line that reads back as the same fields; switching a holiday off and on shows in its state.
#include "FuzzSupport.h"
#include "foundation/calendar/CalendarDayLine.h"
#include "foundation/calendar/DateTime.h"
#include "foundation/reminders/HolidayLine.h"
#include "foundation/reminders/ScheduleInfo.h"
#include "foundation/text/LibraryError.h"
#include "foundation/text/TextEncoding.h"

using namespace almanest;

namespace {

void ReadHolidayLine(const std::string& line)
{
    HolidayTimeText(line);
    HolidayStateLine(line);
    TScheduleInfo info;
    InitScheduleInfo(info);
    HolidayToSchedule(line, info);
    if (line.find('=') == std::string::npos) {
        return;
    }
    fuzz::Check(DayLineValue(SetHolidayEnabled(line, false), "Enabled") == "0", "a holiday switched off");
    fuzz::Check(DayLineValue(SetHolidayEnabled(line, true), "Enabled") != "0", "a holiday switched on");
    const HolidayDefinition holiday = ParseHolidayLine(line);
    if (holiday.Caption.find_first_of(",\r\n") == std::string::npos) {
        fuzz::Check(ParseHolidayLine(HolidayLineText(holiday)) == holiday, "a holiday line reads back");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CalendarDayLists lists;
    StringList reminderLines;
    for (Gb18030Line& line : Gb18030ToUtf8Lines(fuzz::AsText(data, size))) {
        ReadHolidayLine(line.text);
        for (const int year : {1, 1900, 2024, 9999}) {
            DayLineCaption(line.text, year);
        }
        lists.Solar.Add(line.text);
        lists.Lunar.Add(line.text);
        reminderLines.Add(line.text);
    }
    const IndexedDayLines other(std::move(reminderLines));
    for (const TDateTime date : {EncodeDate(2024, 5, 12), EncodeDate(2024, 2, 29), EncodeDate(1, 1, 1)}) {
        CalendarDayItems(lists, other, date, false);
        for (const auto& line : lists.Solar) {
            DayLineWeekRuleMatches(line.Text, date);
        }
    }
    return 0;
}
