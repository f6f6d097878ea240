// The calendar grid's day-list lines of reminder occurrences and diary pages.
#include "store/reminders/CalendarMonthLists.h"

#include "foundation/settings/IniFile.h"
#include "store/diary/DiaryFolder.h"

#include <algorithm>
#include <fmt/format.h>
#include <string>
#include <system_error>

namespace almanest {
namespace {

constexpr char kDefaultDaybookTitle[] = "日记";

bool ListedInCalendar(const TScheduleInfo& info)
{
    return info.ShowInCalendar && info.RecurringKind != srkMinute && info.RecurringKind != srkHourly;
}

void AddOccurrenceLines(TScheduleInfo reminder, const CalendarMonth& month, int daysInMonth, bool blank,
                        StringList& lines)
{
    // Every occurrence from StartTime on counts, none is skipped as already fired.
    reminder.LastTriggered = 0;
    reminder.LastTriggeredBase = 0;
    UpdateNextTrigger(reminder, month.First);
    // At most one occurrence a day, and the search ends when the engine stops moving forward.
    for (int day = 0; day < daysInMonth; ++day) {
        const TDateTime occurrence = reminder.NextTrigger;
        if (occurrence < month.First || occurrence >= month.Next) {
            return;
        }
        int year = 0, monthNumber = 0, dayNumber = 0;
        DecodeDate(occurrence, year, monthNumber, dayNumber);
        lines.Add(blank ? std::string()
                        : fmt::format("{}.{}=Caption={},Url=ID={}", monthNumber, dayNumber, reminder.Caption,
                                      reminder.ID));
        UpdateNextTrigger(reminder, DateOf(occurrence) + 1);
        if (reminder.NextTrigger <= occurrence) {
            return;
        }
    }
}

std::vector<std::string> DiaryDayNames(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::filesystem::path& file = it->path();
        if (file.extension() == kDaybookPageExtension && IsDiaryDayKey(file.stem().string())) {
            names.push_back(file.stem().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

std::optional<CalendarMonth> CalendarMonthOf(int year, int month)
{
    const std::optional<TDateTime> first = TryEncodeDate(year, month, 1);
    const std::optional<TDateTime> next =
        month == 12 ? TryEncodeDate(year + 1, 1, 1) : TryEncodeDate(year, month + 1, 1);
    if (!first || !next || *first == 0 || *first >= *next) {
        return std::nullopt;
    }
    return CalendarMonth{*first, *next};
}

void AddMonthReminderLines(const std::vector<TScheduleInfo>& reminders, const CalendarMonth& month,
                           bool blank, StringList& lines)
{
    const int daysInMonth = static_cast<int>(month.Next - month.First);
    for (const TScheduleInfo& reminder : reminders) {
        if (ListedInCalendar(reminder)) {
            AddOccurrenceLines(reminder, month, daysInMonth, blank, lines);
        }
    }
}

void MonthDaybookLines(const std::filesystem::path& daybookFolder, bool blank, TDateTime date,
                       StringList& lines)
{
    const IniFile titles(daybookFolder / kBookTitleFileName);
    lines.Clear();
    int year = 0, month = 0, day = 0;
    DecodeDate(date, year, month, day);
    for (const std::string& name : DiaryDayNames(daybookFolder)) {
        if (blank) {
            lines.Add(std::string());
            continue;
        }
        if (std::stoi(name.substr(0, 4)) != year) {
            continue;
        }
        const std::string title = titles.ReadString("Title", name, kDefaultDaybookTitle);
        lines.Add(fmt::format("{}.{}=Caption={},Url=DAYBOOKID={}", std::stoi(name.substr(4, 2)),
                              std::stoi(name.substr(6, 2)), title, std::stoi(name)));
    }
}

} // namespace almanest
