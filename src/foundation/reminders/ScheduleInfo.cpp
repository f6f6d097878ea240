// The reminder record TScheduleInfo, its list node RScheduleInfo and the small operations on a record:
// resetting it for a new reminder, the bookkeeping after a firing and the remind-later postponement; and the
// recurrence engine, which finds when a reminder occurs next, when it must alert and whether it is finished.
#include "foundation/reminders/ScheduleInfo.h"

#include "foundation/calendar/DateArithmetic.h"
#include "foundation/text/StringRoutines.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <stdexcept>

namespace almanest {
namespace {

TDateTime AddMSecs(TDateTime moment, long long msecs)
{
    return MSecsToDateTime(DateTimeToMSecs(moment) + msecs);
}

} // namespace

void InitScheduleInfo(TScheduleInfo& Info)
{
    const TDateTime now = Now();
    TScheduleInfo fresh;
    fresh.ID = Info.ID;
    fresh.Parent = Info.Parent;
    fresh.DescriptRich = std::move(Info.DescriptRich);
    fresh.Kind = skRemind;
    fresh.StartTime = now;
    fresh.EndTime = IncYear(now, 1);
    fresh.EndKind = sekNone;
    fresh.Enabled = true;
    fresh.ShowInCalendar = true;
    fresh.RecurringKind = srkNone;
    fresh.RecurringCount = 1;
    fresh.RecurringConfig = kDefaultRecurringConfig;
    Info = std::move(fresh);
}

void MarkTriggered(TScheduleInfo& Info, TDateTime Moment)
{
    ++Info.TriggerCount;
    Info.LastTriggered = Moment;
    Info.LastTriggeredBase = Info.NextTrigger;
}

void SnoozeSchedule(TScheduleInfo& Info, TDateTime Moment)
{
    constexpr long long kMSecsPerMinute = 60 * 1000;
    if (Moment == 0) {
        Moment = Now();
    }
    const long long count = Info.SnoozeCount;
    switch (Info.SnoozeKind) {
    case 1:
        Info.NextAdvanceTrigger = AddMSecs(Moment, count * kMSecsPerMinute);
        break;
    case 2:
        Info.NextAdvanceTrigger = AddMSecs(Moment, count * 60 * kMSecsPerMinute);
        break;
    case 3:
        Info.NextAdvanceTrigger = AddMSecs(Moment, count * kMSecsPerDay);
        break;
    case 4:
        Info.NextAdvanceTrigger = AddMSecs(Moment, count * 7 * kMSecsPerDay);
        break;
    case 5:
        Info.NextAdvanceTrigger = IncMonth(Moment, Info.SnoozeCount);
        break;
    default:
        break;
    }
    Info.LastTriggered = Moment;
}

TDateTime g_ProgramStartTime = 0;

namespace {

constexpr int32_t kFinished = 100;
constexpr long long kMSecsPerMinute = 60 * 1000;
constexpr long long kMSecsPerHour = 60 * kMSecsPerMinute;
constexpr int32_t kNoNumber = std::numeric_limits<int32_t>::min();
// A monthly rule visits every month it can reach within twelve steps after the month of the moment it
// searches from; one more covers a candidate early in that month. Beyond this there is no date.
constexpr int kMaxMonthSteps = 13;
// A yearly rule starts at most two years before the moment it searches from.
constexpr int kMaxYearSteps = 4;
// Months are counted as year * 12 + month - 1 in 64 bits, so that any step count stays exact; the months
// of the years a date can denote are these.
using MonthIndex = long long;
constexpr MonthIndex kLastMonthIndex = kMaxYear * 12LL + 11;

// An occurrence in integer milliseconds (DateTimeToMSecs); empty when there is none.
using Occurrence = std::optional<long long>;

// What a rule searches from and what an occurrence must not precede, in milliseconds.
struct Search {
    const TScheduleInfo& info;
    long long base;          // the occurrence the steps count from
    long long now;           // an occurrence is not before it
    long long lastTriggered; // nor at or before it
    long long startTime;     // the weekly rule also keeps from StartTime

    bool IsDue(long long moment) const { return moment >= now && moment > lastTriggered; }
    long long TimeOfDay() const { return base % kMSecsPerDay; }
    TDateTime BaseValue() const { return MSecsToDateTime(base); }
};

long long DayStart(TDateTime date)
{
    return DateTimeToMSecs(DateOf(date));
}

// Characters `pos` .. `pos` + `count` - 1 (0-based) of the pattern text as a number, or kNoNumber.
int32_t ConfigNumber(const std::string& config, std::size_t pos, std::size_t count)
{
    return pos < config.size() ? StrToIntSafe(std::string_view(config).substr(pos, count), kNoNumber)
                               : kNoNumber;
}

bool HasMarkedEntry(const std::string& config, std::size_t count)
{
    return config.size() >= count && config.find('1') < count;
}

// The first `step`-th multiple from `from` that is at least `need` (`from` itself when it already is).
long long FirstStepReaching(long long from, long long need, long long step)
{
    return from >= need ? from : from + (need - from + step - 1) / step * step;
}

// Minute, hour and day recurrences: the first of Base + k * RecurringCount units that is due, computed
// rather than stepped, so a minute reminder a year behind costs no more than one due now.
Occurrence NextIntervalTrigger(const Search& search, long long unitMSecs)
{
    if (search.info.RecurringCount < 1) {
        return std::nullopt;
    }
    const long long need = std::max(search.now, search.lastTriggered + 1);
    return FirstStepReaching(search.base, need, search.info.RecurringCount * unitMSecs);
}

// Marked weekdays of every RecurringCount-th week (Monday to Sunday) counted from Base's week.
Occurrence NextWeeklyTrigger(const Search& search)
{
    const std::string& mask = search.info.RecurringConfig;
    if (!HasMarkedEntry(mask, 7)) {
        return std::nullopt;
    }
    const auto qualifies = [&](long long moment, int weekDay) {
        return mask[static_cast<std::size_t>(weekDay - 1)] == '1' && search.IsDue(moment) &&
               moment >= search.startTime;
    };
    const int baseWeekDay = GetWeekDay(search.BaseValue());
    for (int weekDay = baseWeekDay; weekDay <= 7; ++weekDay) {
        const long long moment = search.base + (weekDay - baseWeekDay) * kMSecsPerDay;
        if (qualifies(moment, weekDay)) {
            return moment;
        }
    }
    const long long need = std::max({search.now, search.startTime, search.lastTriggered + 1});
    long long sunday = search.base + (7 - baseWeekDay) * kMSecsPerDay;
    if (sunday < need && search.info.RecurringCount < 1) {
        return std::nullopt;
    }
    const long long weekStep = 7 * kMSecsPerDay * std::max(search.info.RecurringCount, 1);
    sunday = FirstStepReaching(sunday, need, weekStep);
    // That week, or else the next one counted, which lies wholly after `need` and has a marked day.
    for (int week = 0; week < 2; ++week, sunday += weekStep) {
        for (int weekDay = 1; weekDay <= 7; ++weekDay) {
            const long long moment = sunday - (7 - weekDay) * kMSecsPerDay;
            if (qualifies(moment, weekDay)) {
                return moment;
            }
        }
        if (search.info.RecurringCount < 1) {
            break;
        }
    }
    return std::nullopt;
}

// The month index of a date, solar or lunar; leap months have no number of their own.
MonthIndex MonthIndexOf(TDateTime date, bool lunar)
{
    int year = 0, month = 0, day = 0;
    if (lunar) {
        DecodeLunarDate(date, year, month, day);
    } else {
        DecodeDate(date, year, month, day);
    }
    return year * 12LL + month - 1;
}

// The day of a monthly rule in the month of `monthIndex` (a whole day), 0 when there is none.
class MonthlyDayFinder {
public:
    explicit MonthlyDayFinder(const TScheduleInfo& info) : info_(info)
    {
        const std::string& config = info.RecurringConfig;
        if (info.RecurringItemKind == 1) {
            dayNumber_ = ConfigNumber(config, 12, 2);
            usable_ = dayNumber_ == kNoNumber || dayNumber_ >= 1;
        } else {
            ordinal_ = ConfigNumber(config, 12, 1);
            weekDay_ = ConfigNumber(config, 13, 1);
            usable_ = ordinal_ >= 1 && weekDay_ >= 1 && weekDay_ <= 7;
        }
    }

    bool Usable() const { return usable_; }

    // `monthIndex` lies within 0 .. kLastMonthIndex.
    TDateTime DayIn(MonthIndex monthIndex) const
    {
        const auto year = static_cast<int>(monthIndex / 12);
        const auto month = static_cast<int>(monthIndex % 12) + 1;
        const TDateTime first =
            info_.isLunar ? EncodeLunarDate(year, month, 1) : TryEncodeDate(year, month, 1).value_or(0);
        if (first == 0) {
            return 0;
        }
        if (info_.RecurringItemKind != 1) {
            return info_.isLunar ? GetNthWeekDayOfLunarMonth(ordinal_, weekDay_, first)
                                 : GetNthWeekDayOfMonth(ordinal_, weekDay_, first);
        }
        return first + WantedDay(info_.isLunar ? DaysInLunarMonth(year, month) : DaysInAMonth(year, month)) -
               1;
    }

private:
    // The day number, limited to the month's length; the last day when the text holds no number.
    int WantedDay(int monthLength) const
    {
        return dayNumber_ == kNoNumber ? monthLength : std::min<int>(dayNumber_, monthLength);
    }

    const TScheduleInfo& info_;
    int32_t dayNumber_ = kNoNumber;
    int32_t ordinal_ = kNoNumber;
    int32_t weekDay_ = kNoNumber;
    bool usable_ = false;
};

// A day number or an n-th weekday in the marked months of every RecurringCount-th month from Base's month.
// Months before the month of the moment searched from are passed over by computation; the steps after it
// are bounded, since the months a step count can reach repeat within twelve steps.
Occurrence NextMonthlyTrigger(const Search& search)
{
    const TScheduleInfo& info = search.info;
    const std::string& mask = info.RecurringConfig;
    const MonthlyDayFinder finder(info);
    if (mask.size() < 14 || !HasMarkedEntry(mask, 12) || !finder.Usable()) {
        return std::nullopt;
    }
    const auto occurrenceIn = [&](MonthIndex monthIndex) -> Occurrence {
        if (monthIndex < 0 || monthIndex > kLastMonthIndex) {
            return std::nullopt;
        }
        const TDateTime day = finder.DayIn(monthIndex);
        const bool marked = mask[static_cast<std::size_t>(monthIndex % 12)] == '1';
        const long long moment = DateTimeToMSecs(day) + search.TimeOfDay();
        return day != 0 && marked && search.IsDue(moment) ? Occurrence(moment) : std::nullopt;
    };
    MonthIndex monthIndex = MonthIndexOf(search.BaseValue(), info.isLunar);
    if (const Occurrence first = occurrenceIn(monthIndex)) {
        return first;
    }
    if (info.RecurringCount < 1) {
        return std::nullopt;
    }
    const long long from = std::max(search.now, search.lastTriggered);
    const MonthIndex fromIndex = MonthIndexOf(MSecsToDateTime(from), info.isLunar);
    monthIndex = FirstStepReaching(monthIndex + info.RecurringCount, fromIndex, info.RecurringCount);
    for (int step = 0; step <= kMaxMonthSteps; ++step, monthIndex += info.RecurringCount) {
        if (const Occurrence found = occurrenceIn(monthIndex)) {
            return found;
        }
    }
    return std::nullopt;
}

// The day of a yearly rule in a (solar or lunar) year, a whole day; 0 when there is none.
class YearlyDayFinder {
public:
    explicit YearlyDayFinder(const TScheduleInfo& info) : info_(info)
    {
        const std::string& config = info.RecurringConfig;
        month_ = ConfigNumber(config, 0, 2);
        bool usable = month_ >= 1 && month_ <= 12;
        if (info.RecurringItemKind == 1) {
            day_ = ConfigNumber(config, 2, 2);
            usable = usable && day_ >= 1 && day_ <= 31;
        } else if (info.RecurringItemKind == 2) {
            ordinal_ = ConfigNumber(config, 2, 1);
            weekDay_ = ConfigNumber(config, 3, 1);
            usable = usable && ordinal_ >= 1 && ordinal_ <= 6 && weekDay_ >= 1 && weekDay_ <= 7;
        } else {
            usable = false;
        }
        usable_ = usable;
    }

    bool Usable() const { return usable_; }

    // 0 also for a year that no date can denote.
    TDateTime DayIn(long long year) const
    {
        return year < kMinYear || year > kMaxYear ? 0 : DayInYear(static_cast<int>(year));
    }

private:
    TDateTime DayInYear(int year) const
    {
        const bool byDay = info_.RecurringItemKind == 1;
        if (info_.isLunar) {
            if (byDay) {
                return EncodeLunarDate(year, month_, day_);
            }
            const TDateTime first = EncodeLunarDate(year, month_, 1);
            return first == 0 ? 0 : GetNthWeekDayOfLunarMonth(ordinal_, weekDay_, first);
        }
        const std::optional<TDateTime> first = TryEncodeDate(year, month_, 1);
        if (!first) {
            return 0;
        }
        return byDay ? *first + std::min(day_, DaysInAMonth(year, month_)) - 1
                     : GetNthWeekDayOfMonth(ordinal_, weekDay_, *first);
    }

    const TScheduleInfo& info_;
    int32_t month_ = kNoNumber;
    int32_t day_ = kNoNumber;
    int32_t ordinal_ = kNoNumber;
    int32_t weekDay_ = kNoNumber;
    bool usable_ = false;
};

long long YearOf(TDateTime date, bool lunar)
{
    return MonthIndexOf(date, lunar) / 12;
}

// A day of a month every RecurringCount years from Base's year, recomputed in each year so that 29 February
// comes back in leap years. A year without the day (lunar day 31 of a month whose solar namesake has 30
// days) has no date in any year; nor has a step beyond the last year a date can denote.
Occurrence NextYearlyTrigger(const Search& search)
{
    const TScheduleInfo& info = search.info;
    const YearlyDayFinder finder(info);
    if (!finder.Usable()) {
        return std::nullopt;
    }
    long long year = YearOf(search.BaseValue(), info.isLunar);
    const long long fromYear = YearOf(MSecsToDateTime(std::max(search.now, search.lastTriggered)), false);
    for (int step = 0; step <= kMaxYearSteps; ++step) {
        const TDateTime day = finder.DayIn(year);
        if (day == 0) {
            return std::nullopt;
        }
        const long long moment = DateTimeToMSecs(day) + search.TimeOfDay();
        if (search.IsDue(moment)) {
            return moment;
        }
        if (info.RecurringCount < 1) {
            return std::nullopt;
        }
        // Years that end before the year searched from are passed over by computation.
        year = step == 0 ? FirstStepReaching(year + info.RecurringCount, fromYear - 2, info.RecurringCount)
                         : year + info.RecurringCount;
    }
    return std::nullopt;
}

Occurrence NextPatternTrigger(const Search& search)
{
    switch (search.info.RecurringKind) {
    case srkWeekly:
        return NextWeeklyTrigger(search);
    case srkMonthly:
        return NextMonthlyTrigger(search);
    case srkYearly:
        return NextYearlyTrigger(search);
    default:
        return std::nullopt;
    }
}

Occurrence NextOccurrence(const Search& search)
{
    switch (search.info.RecurringKind) {
    case srkNone:
        return search.IsDue(search.base) ? Occurrence(search.base) : std::nullopt;
    case srkMinute:
        return NextIntervalTrigger(search, kMSecsPerMinute);
    case srkHourly:
        return NextIntervalTrigger(search, kMSecsPerHour);
    case srkDaily:
        return NextIntervalTrigger(search, kMSecsPerDay);
    default:
        return NextPatternTrigger(search);
    }
}

// The next alert: the occurrence itself, or the start of the advance warning before it, or, inside the
// warning's window, once a day at the occurrence's time of day.
void CalcAdvanceTrigger(TScheduleInfo& Info, TDateTime ANow)
{
    Info.NextAdvanceTrigger = Info.NextTrigger;
    const bool hasAdvance = Info.isAdvance && Info.AdvanceCount > 0 && Info.AdvanceKind >= srkMinute &&
                            Info.AdvanceKind <= srkYearly && Info.DurationKind <= srkYearly;
    if (Info.NextTrigger == 0 || !hasAdvance) {
        return;
    }
    TDateTime windowStart = 0, windowEnd = 0;
    try {
        windowStart = IncDateTimeUnit(-Info.AdvanceCount, Info.AdvanceKind, false, Info.NextTrigger);
        windowEnd = IncDateTimeUnit(Info.DurationCount, Info.DurationKind, false, windowStart);
    } catch (const std::out_of_range&) {
        return; // a warning reaching beyond the calendar: alert at the occurrence itself
    }
    if (!IsDateTimeInRange(windowStart)) {
        return; // likewise, for a warning of minutes .. weeks
    }
    const long long now = DateTimeToMSecs(ANow);
    const long long start = DateTimeToMSecs(windowStart);
    const long long lastTriggered = DateTimeToMSecs(Info.LastTriggered);
    if (start <= now && now <= DateTimeToMSecs(windowEnd)) {
        const long long today = DayStart(ANow) + DateTimeToMSecs(Info.NextTrigger) % kMSecsPerDay;
        if (today > lastTriggered) {
            Info.NextAdvanceTrigger = MSecsToDateTime(today);
        }
    } else if (start > now && start > lastTriggered) {
        Info.NextAdvanceTrigger = windowStart;
    }
}

void ClearTriggers(TScheduleInfo& Info)
{
    Info.NextTrigger = 0;
    Info.NextAdvanceTrigger = 0;
}

// A damaged record may hold a date-time that is no moment of the calendar at all (NaN, an infinity, a year
// outside 1..9999); the engine then has nothing to count from and finds no occurrence.
bool HasUsableMoments(const TScheduleInfo& Info, TDateTime base)
{
    const bool usableEnd = Info.EndKind != sekDate || IsDateTimeInRange(Info.EndTime);
    return usableEnd && IsDateTimeInRange(base) && IsDateTimeInRange(Info.StartTime) &&
           IsDateTimeInRange(Info.LastTriggered);
}

void ApplyEnd(TScheduleInfo& Info)
{
    const bool pastEndTime = Info.EndKind == sekDate && Info.EndTime != 0 &&
                             (Info.NextTrigger > Info.EndTime || Info.NextAdvanceTrigger > Info.EndTime);
    const bool countReached = Info.EndKind == sekTriggerCount && Info.TriggerCount >= Info.EndCount;
    if (pastEndTime || countReached) {
        ClearTriggers(Info);
        Info.Finished = kFinished;
    }
    // Every rule finds only occurrences after LastTriggered and every alert lies after it too, so an alert
    // before the day of the last firing cannot arise.
    if (Info.NextAdvanceTrigger == 0) {
        Info.Finished = kFinished;
    }
}

} // namespace

bool UpdateNextTrigger(TScheduleInfo& Info, TDateTime ANow)
{
    const TDateTime oldNext = Info.NextTrigger;
    const TDateTime oldAdvance = Info.NextAdvanceTrigger;
    const int32_t oldFinished = Info.Finished;
    const auto changed = [&] {
        return Info.NextTrigger != oldNext || Info.NextAdvanceTrigger != oldAdvance ||
               Info.Finished != oldFinished;
    };

    TDateTime base = Info.LastTriggeredBase > 0 ? Info.LastTriggeredBase : Info.StartTime;
    Info.NextTrigger = 0;
    if (ANow == 0) {
        ANow = Now();
    }
    if (!Info.isUseTime) {
        if (Info.RecurringKind == srkMinute || Info.RecurringKind == srkHourly) {
            base = std::max(g_ProgramStartTime, Info.StartTime);
        } else {
            ANow = DateOf(ANow);
            base = DateOf(base);
        }
    }
    if (!HasUsableMoments(Info, base) || (Info.EndKind == sekDate && Info.EndTime < ANow)) {
        ClearTriggers(Info);
        Info.Finished = kFinished;
        return changed();
    }
    const Search search{Info, DateTimeToMSecs(base), DateTimeToMSecs(ANow),
                        DateTimeToMSecs(Info.LastTriggered), DateTimeToMSecs(Info.StartTime)};
    // A step count large enough to leave the calendar finds no occurrence either.
    const Occurrence next = NextOccurrence(search);
    if (next && IsDateTimeInRange(MSecsToDateTime(*next))) {
        Info.NextTrigger = Info.RecurringKind == srkNone ? base : MSecsToDateTime(*next);
    }
    CalcAdvanceTrigger(Info, ANow);
    ApplyEnd(Info);
    return changed();
}

bool MoveOnAfterAlert(TScheduleInfo& Info, TDateTime alertedAt)
{
    const TDateTime nextSecond = AddMSecs(alertedAt, 1000);
    if (Info.RecurringKind == srkMinute || Info.RecurringKind == srkHourly) {
        return UpdateNextTrigger(Info, nextSecond);
    }
    if (!Info.isAdvance || !Info.isUseTime) {
        return UpdateNextTrigger(Info, DateOf(alertedAt) + 1);
    }
    TScheduleInfo fromNextSecond = Info;
    const bool changed = UpdateNextTrigger(Info, DateOf(alertedAt) + 1);
    const bool changedFromNextSecond = UpdateNextTrigger(fromNextSecond, nextSecond);
    const TDateTime sameDayAlert = fromNextSecond.NextAdvanceTrigger;
    const bool comesFirst = Info.NextAdvanceTrigger == 0 || sameDayAlert < Info.NextAdvanceTrigger;
    if (sameDayAlert > alertedAt && sameDayAlert < DateOf(alertedAt) + 1 && comesFirst) {
        Info = std::move(fromNextSecond);
        return changedFromNextSecond;
    }
    return changed;
}

} // namespace almanest
