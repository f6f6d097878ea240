// The calendar grid's day-list lines of reminder occurrences and diary pages.
#include "store/reminders/CalendarMonthLists.h"

#include "foundation/calendar/CalendarDayLine.h"
#include "foundation/settings/IniFile.h"
#include "store/diary/DiaryFolder.h"
#include "store/reminders/ReminderColumns.h"

#include <algorithm>
#include <fmt/format.h>
#include <string>
#include <system_error>

namespace almanest {
namespace {

constexpr char kDefaultDaybookTitle[] = "日记";

// Only what an occurrence in a month depends on: the line and the recurrence engine's inputs.
constexpr const char* kMonthColumns[] = {
    "Caption",        "StartTime",         "EndTime",         "EndKind",        "EndCount",
    "TriggerCount",   "isUseTime",         "isLunar",         "ShowInCalendar", "isAdvance",
    "AdvanceKind",    "AdvanceCount",      "DurationKind",    "DurationCount",  "RecurringKind",
    "RecurringCount", "RecurringItemKind", "RecurringConfig",
};

// The part of MayOccurInMonth that the query can test: a row is left out only when its stored values are
// plainly of their kind, so that the test agrees with the values read from it.
constexpr char kMonthFilter[] = " WHERE ShowInCalendar <> 0"
                                " AND (RecurringKind IS NULL OR RecurringKind NOT IN (1, 2))"
                                " AND NOT (typeof(EndKind) = 'integer' AND EndKind = 1"
                                "          AND typeof(EndTime) IN ('integer', 'real') AND EndTime < ?1)"
                                " AND NOT (typeof(StartTime) IN ('integer', 'real') AND StartTime >= ?2)"
                                " AND NOT (typeof(RecurringKind) = 'integer' AND RecurringKind = 0"
                                "          AND typeof(StartTime) IN ('integer', 'real') AND StartTime < ?3)";

// How many days before its StartTime a rule may have its first occurrence: a monthly rule starts in the
// (lunar) month of StartTime, where a leap month counts as the month before it; a yearly rule in its (lunar)
// year.
constexpr TDateTime kMonthlyLead = 62;
constexpr TDateTime kYearlyLead = 400;
// Keeps the tests on StartTime clear of how a date-time is rounded to its day.
constexpr TDateTime kDayMargin = 1;

bool ListedInCalendar(const TScheduleInfo& info)
{
    return info.ShowInCalendar && info.RecurringKind != srkMinute && info.RecurringKind != srkHourly;
}

TDateTime FirstOccurrenceLead(TScheduleRecurringKind kind)
{
    return kind == srkMonthly ? kMonthlyLead : kind == srkYearly ? kYearlyLead : 0;
}

std::string MonthQuery()
{
    std::string sql = "SELECT ID";
    for (const char* column : kMonthColumns) {
        sql += std::string(", ") + column;
    }
    return sql + " FROM rmdDat" + kMonthFilter + " ORDER BY ID";
}

int MonthNumber(const CalendarMonth& month)
{
    int year = 0, monthNumber = 0, day = 0;
    DecodeDate(month.First, year, monthNumber, day);
    return monthNumber;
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

std::vector<int> DaysOf(MonthDays days)
{
    std::vector<int> list;
    for (int day = 1; day <= 31; ++day) {
        if ((days & (1U << (day - 1))) != 0) {
            list.push_back(day);
        }
    }
    return list;
}

MonthDays ReminderDaysInMonth(const TScheduleInfo& reminder, const CalendarMonth& month)
{
    if (!MayOccurInMonth(reminder, month)) {
        return 0;
    }
    TScheduleInfo copy = reminder;
    // Every occurrence from StartTime on counts, none is skipped as already fired.
    copy.LastTriggered = 0;
    copy.LastTriggeredBase = 0;
    UpdateNextTrigger(copy, month.First);
    MonthDays days = 0;
    // At most one occurrence a day, and the search ends when the engine stops moving forward.
    const int daysInMonth = static_cast<int>(month.Next - month.First);
    for (int step = 0; step < daysInMonth; ++step) {
        const TDateTime occurrence = copy.NextTrigger;
        if (occurrence < month.First || occurrence >= month.Next) {
            break;
        }
        int year = 0, monthNumber = 0, day = 0;
        DecodeDate(occurrence, year, monthNumber, day);
        days |= 1U << (day - 1);
        UpdateNextTrigger(copy, DateOf(occurrence) + 1);
        if (copy.NextTrigger <= occurrence) {
            break;
        }
    }
    return days;
}

std::string ReminderDayLine(int month, int day, std::string_view caption, int32_t id)
{
    return fmt::format("{}={},Url=ID={}", DayLineKey(month, day), DayLineItem("Caption", caption), id);
}

void AddMonthReminderLines(const std::vector<TScheduleInfo>& reminders, const CalendarMonth& month,
                           bool blank, StringList& lines)
{
    const int monthNumber = MonthNumber(month);
    for (const TScheduleInfo& reminder : reminders) {
        for (const int day : DaysOf(ReminderDaysInMonth(reminder, month))) {
            lines.Add(blank ? std::string()
                            : ReminderDayLine(monthNumber, day, reminder.Caption, reminder.ID));
        }
    }
}

bool MayOccurInMonth(const TScheduleInfo& reminder, const CalendarMonth& month)
{
    // The engine finds nothing for a reminder that ended before the moment it searches from, nor for one
    // whose count of firings is reached; occurrences are not counted from before StartTime less the lead.
    const bool endedBefore = reminder.EndKind == sekDate && reminder.EndTime < month.First;
    const bool allFired = reminder.EndKind == sekTriggerCount && reminder.TriggerCount >= reminder.EndCount;
    const bool startsAfter =
        reminder.StartTime >= month.Next + FirstOccurrenceLead(reminder.RecurringKind) + kDayMargin;
    const bool onceBefore =
        reminder.RecurringKind == srkNone && reminder.StartTime < month.First - kDayMargin;
    return ListedInCalendar(reminder) && !endedBefore && !allFired && !startsAfter && !onceBefore;
}

void ReadMonthReminderBatches(SqlConnection& db, const CalendarMonth& month, std::size_t batchRows,
                              const MonthReminderBatchTaker& take)
{
    auto select = db.Prepare(MonthQuery());
    select.Bind(1, month.First);
    select.Bind(2, month.Next + kYearlyLead + kDayMargin);
    select.Bind(3, month.First - kDayMargin);
    std::vector<const ReminderColumn*> columns;
    for (const char* name : kMonthColumns) {
        columns.push_back(FindReminderColumn(name));
    }
    std::vector<TScheduleInfo> batch;
    batch.reserve(batchRows);
    while (select.Step()) {
        TScheduleInfo& row = batch.emplace_back();
        row.ID = static_cast<int32_t>(select.ReadInteger(0));
        for (std::size_t i = 0; i < columns.size(); ++i) {
            ReadColumn(row, *columns[i], select, static_cast<int>(i + 1));
        }
        if (!MayOccurInMonth(row, month)) {
            batch.pop_back();
        } else if (batch.size() >= batchRows) {
            take(std::move(batch));
            batch = {};
            batch.reserve(batchRows);
        }
    }
    if (!batch.empty()) {
        take(std::move(batch));
    }
}

std::vector<TScheduleInfo> ReadMonthReminders(SqlConnection& db, const CalendarMonth& month)
{
    std::vector<TScheduleInfo> reminders;
    ReadMonthReminderBatches(db, month, kMonthReminderBatchRows,
                             [&reminders](std::vector<TScheduleInfo>&& batch) {
                                 reminders.insert(reminders.end(), std::make_move_iterator(batch.begin()),
                                                  std::make_move_iterator(batch.end()));
                             });
    return reminders;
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
        lines.Add(fmt::format("{}={},Url=DAYBOOKID={}",
                              DayLineKey(std::stoi(name.substr(4, 2)), std::stoi(name.substr(6, 2))),
                              DayLineItem("Caption", title), std::stoi(name)));
    }
}

} // namespace almanest
