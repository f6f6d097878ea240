// The recurrence engine passes over whole weeks, months and years by computation and bounds its searches;
// these tests check that it finds what stepping one RecurringCount at a time from the base finds.
#include "foundation/calendar/DateArithmetic.h"
#include "foundation/reminders/ScheduleInfo.h"
#include "foundation/text/StringRoutines.h"

#include <gtest/gtest.h>
#include <random>

namespace almanest {
namespace {

// Comparisons are made in whole milliseconds, because moments built by adding fractions of a day
// need not be bit for bit equal when reached by different sums.
long long MSecs(TDateTime value)
{
    return DateTimeToMSecs(value);
}

// The day of `date` with the base's time of day.
TDateTime AtBaseTime(TDateTime date, TDateTime base)
{
    // Zero means no date and is passed on, since adding a time to it would make it look like a
    // real moment. The remainder is the time of day: a base at 08:30 adds 30,600,000 ms to
    // midnight.
    return date == 0 ? 0 : MSecsToDateTime(MSecs(DateOf(date)) + MSecs(base) % kMSecsPerDay);
}

// The pattern rules read literally: step the candidate until it qualifies. Stepping gives up thirty years
// after the moment (a rule that never reaches a marked month) or where a lunar step finds no date.
class SteppingRules {
public:
    // Counting starts at the last recorded trigger, or at StartTime while there is none. The
    // record is held by reference, so it must outlive this object and stay unchanged until Next
    // has run.
    SteppingRules(const TScheduleInfo& info, TDateTime now)
        : info_(info), base_(info.LastTriggeredBase > 0 ? info.LastTriggeredBase : info.StartTime),
          now_(MSecs(now)), last_(MSecs(info.LastTriggered))
    {
    }

    TDateTime Next() const
    {
        switch (info_.RecurringKind) {
        case srkWeekly:
            return Weekly();
        case srkMonthly:
            return Monthly();
        default:
            return Yearly();
        }
    }

private:
    // A monthly rule of count 1 that starts 4000 days back passes the thirty-year limit after
    // about 490 steps, so this bound does not cut it short.
    static constexpr int kGiveUp = 1000;
    bool TooFar(TDateTime candidate) const { return MSecs(candidate) > now_ + 30 * 366 * kMSecsPerDay; }

    // A moment equal to now is still due, but one equal to the last firing is not, so the same
    // moment is not offered twice.
    bool IsDue(TDateTime moment) const { return MSecs(moment) >= now_ && MSecs(moment) > last_; }
    const std::string& Config() const { return info_.RecurringConfig; }
    int Number(std::size_t pos, std::size_t count) const
    {
        return StrToIntSafe(std::string_view(Config()).substr(pos, count), -1);
    }

    TDateTime Weekly() const
    {
        if (Config().substr(0, 7) == "0000000") {
            return 0;
        }
        // Weekdays run from 1 to 7, the marks from 0 to 6. Of the three patterns only this one
        // also rejects days before StartTime.
        const auto qualifies = [&](TDateTime moment, int weekDay) {
            return Config()[weekDay - 1] == '1' && IsDue(moment) && MSecs(moment) >= MSecs(info_.StartTime);
        };
        const auto plusDays = [](TDateTime moment, long long days) {
            return MSecsToDateTime(MSecs(moment) + days * kMSecsPerDay);
        };
        const int baseWeekDay = GetWeekDay(base_);
        // The rest of the base's own week is tried first, whatever the count. From a base on day 3
        // the offsets are 0 to 4.
        for (int weekDay = baseWeekDay; weekDay <= 7; ++weekDay) {
            if (qualifies(plusDays(base_, weekDay - baseWeekDay), weekDay)) {
                return plusDays(base_, weekDay - baseWeekDay);
            }
        }
        TDateTime sunday = plusDays(base_, 7 - baseWeekDay);
        // A week whose last day is already past, before StartTime or not after the last firing
        // holds no due day, so it is skipped whole. A count below 1 cannot advance and would loop
        // forever.
        while (MSecs(sunday) < now_ || sunday < info_.StartTime || MSecs(sunday) <= last_) {
            if (info_.RecurringCount < 1) {
                return 0;
            }
            sunday = plusDays(sunday, 7 * info_.RecurringCount);
        }
        // Two weeks are enough: the marked days of the first may have passed, but every day of the
        // next recurring week is due. If only day 1 is marked, the count is 2 and now is day 4,
        // the answer is day 1 two weeks on.
        for (int week = 0; week < 2; ++week, sunday = plusDays(sunday, 7 * info_.RecurringCount)) {
            for (int weekDay = 1; weekDay <= 7; ++weekDay) {
                if (qualifies(plusDays(sunday, weekDay - 7), weekDay)) {
                    return plusDays(sunday, weekDay - 7);
                }
            }
        }
        // Reached only with a count below 1, where both passes looked at the same week.
        return 0;
    }

    int MonthOf(TDateTime date) const
    {
        int year = 0, month = 0, day = 0;
        info_.isLunar ? DecodeLunarDate(date, year, month, day) : DecodeDate(date, year, month, day);
        return month;
    }

    TDateTime Monthly() const
    {
        const bool lunar = info_.isLunar;
        const auto monthStart = [&](TDateTime date) {
            const DateParts parts = DecodeDateTime(date);
            return lunar ? StartOfLunarMonth(date) : EncodeDate(parts.year, parts.month, 1);
        };
        const auto monthLength = [&](TDateTime date) {
            const DateParts parts = DecodeDateTime(date);
            return lunar ? DaysInLunarMonthOf(date) : DaysInAMonth(parts.year, parts.month);
        };
        // Characters 0 to 11 mark the months and the last two are read in two ways: "25" is day 25
        // for item kind 1, otherwise weekday 5 with ordinal 2.
        const int ordinal = Number(12, 1), weekDay = Number(13, 1), dayNumber = Number(12, 2);
        const auto dayIn = [&](TDateTime date) -> TDateTime {
            if (info_.RecurringItemKind != 1) {
                return lunar ? GetNthWeekDayOfLunarMonth(ordinal, weekDay, date)
                             : GetNthWeekDayOfMonth(ordinal, weekDay, date);
            }
            const int length = monthLength(date);
            // Days past the end are clipped, so 31 gives February 29 in 2024. Day 00 gives no
            // date, which ends the search.
            const int want = dayNumber == -1 ? length : std::min(dayNumber, length);
            return want < 1 ? 0 : monthStart(date) + want - 1;
        };
        TDateTime candidate = AtBaseTime(dayIn(base_), base_);
        for (int step = 0; step < kGiveUp && candidate != 0 && !TooFar(candidate); ++step) {
            if (IsDue(candidate) && Config()[MonthOf(candidate) - 1] == '1') {
                return candidate;
            }
            // The step starts from the candidate, but dayIn then picks the day afresh from the
            // rule, so clipping does not carry over: day 31 goes from January 31 to February 29 to
            // March 31.
            const TDateTime stepped =
                info_.RecurringCount < 1 ? 0 : IncDateTimeUnit(info_.RecurringCount, 5, lunar, candidate);
            candidate = stepped == 0 ? 0 : AtBaseTime(dayIn(stepped), base_);
        }
        return 0;
    }

    TDateTime Yearly() const
    {
        const int month = Number(0, 2), day = Number(2, 2), ordinal = Number(2, 1), weekDay = Number(3, 1);
        // Item kind 0 fits neither form and yields no date, unlike in Monthly, where it is read as
        // a weekday rule.
        const bool usable =
            month >= 1 && month <= 12 &&
            ((info_.RecurringItemKind == 1 && day >= 1 && day <= 31) ||
             (info_.RecurringItemKind == 2 && ordinal >= 1 && ordinal <= 6 && weekDay >= 1 && weekDay <= 7));
        if (!usable) {
            return 0;
        }
        // Solar days are clipped, so "0229" falls on February 28 in 2025. Lunar days are passed on
        // as they are, and a zero result ends the search.
        const auto dayIn = [&](int year) -> TDateTime {
            if (info_.isLunar) {
                return info_.RecurringItemKind == 1
                           ? EncodeLunarDate(year, month, day)
                           : GetNthWeekDayOfLunarMonth(ordinal, weekDay, EncodeLunarDate(year, month, 1));
            }
            return info_.RecurringItemKind == 1
                       ? EncodeDate(year, month, std::min(day, DaysInAMonth(year, month)))
                       : GetNthWeekDayOfMonth(ordinal, weekDay, EncodeDate(year, month, 1));
        };
        int year = 0, baseMonth = 0, baseDay = 0;
        info_.isLunar ? DecodeLunarDate(base_, year, baseMonth, baseDay)
                      : DecodeDate(base_, year, baseMonth, baseDay);
        // Each candidate is built from the year number, not from the one before, so February 29
        // returns in leap years.
        for (int step = 0; step < kGiveUp; ++step, year += info_.RecurringCount) {
            const TDateTime candidate = AtBaseTime(dayIn(year), base_);
            if (candidate == 0 || IsDue(candidate)) {
                return candidate;
            }
            // Due dates have already been returned, so this stops only a rule whose last firing
            // lies more than thirty years ahead.
            if (TooFar(candidate)) {
                return 0;
            }
            if (info_.RecurringCount < 1) {
                return 0;
            }
        }
        return 0;
    }

    const TScheduleInfo& info_;
    TDateTime base_;
    long long now_, last_;
};

// Random but fixed reminders of every pattern kind, solar and lunar, with histories near the moment.
TScheduleInfo RandomPatternReminder(std::mt19937& random, TDateTime now)
{
    // Both bounds are included. All records draw from one generator, so adding or removing a draw
    // changes every later case.
    const auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution(low, high)(random);
    };
    const auto digit = [&](int low, int high) { return static_cast<char>('0' + pick(low, high)); };
    TScheduleInfo info;
    info.RecurringKind = static_cast<TScheduleRecurringKind>(pick(srkWeekly, srkYearly));
    // Zero covers rules that do not repeat, and 13 covers steps longer than a year of months.
    info.RecurringCount = pick(0, 13);
    info.RecurringItemKind = pick(0, 2);
    info.isLunar = pick(0, 1) == 1;
    info.isUseTime = true;
    info.StartTime = now - pick(-40, 4000) + pick(0, 1439) / 1440.0;
    if (pick(0, 1) == 1) {
        info.LastTriggeredBase = now - pick(0, 400) + pick(0, 1439) / 1440.0;
        // The last firing either equals its trigger or lies up to five hours before or after now,
        // which exercises the "later than the last firing" rule.
        info.LastTriggered = pick(0, 1) == 1 ? info.LastTriggeredBase : now + pick(-5, 5) / 24.0;
    }
    std::string& config = info.RecurringConfig;
    if (info.RecurringKind == srkWeekly) {
        for (int day = 0; day < 7; ++day) {
            // About 13% of the weeks get no mark at all (0.75 to the power 7) and must give no
            // date.
            config += pick(0, 3) == 0 ? '1' : '0';
        }
    } else if (info.RecurringKind == srkMonthly) {
        for (int month = 0; month < 12; ++month) {
            config += pick(0, 4) == 0 ? '1' : '0';
        }
        // Days run from 00 to 39, so both the missing day and clipping at the month's end occur.
        config += info.RecurringItemKind == 1 ? std::string{digit(0, 3), digit(0, 9)}
                                              : std::string{digit(1, 9), digit(1, 7)};
    } else {
        const int month = pick(1, 12);
        config = {static_cast<char>('0' + month / 10), static_cast<char>('0' + month % 10)};
        config += info.RecurringItemKind == 1 ? std::string{digit(0, 3), digit(0, 9)}
                                              : std::string{digit(1, 6), digit(1, 7)};
    }
    return info;
}

TEST(PatternRules, ComputedSearchEqualsSteppingOneAtATime)
{
    std::mt19937 random(20240510);
    const TDateTime now0 = EncodeDateTime(2024, 5, 10, 8, 30, 0, 0);
    int withDate = 0;
    for (int i = 0; i < 3000; ++i) {
        const TDateTime now = now0 + std::uniform_int_distribution(-3000, 3000)(random) / 1000.0;
        TScheduleInfo info = RandomPatternReminder(random, now);
        // Stepping must run first: UpdateNextTrigger writes to the same record that SteppingRules
        // refers to.
        const TDateTime stepped = SteppingRules(info, now).Next();
        UpdateNextTrigger(info, now);
        withDate += stepped != 0 ? 1 : 0;
        ASSERT_EQ(MSecs(info.NextTrigger), MSecs(stepped))
            << "kind " << int(info.RecurringKind) << " every " << info.RecurringCount << " item "
            << info.RecurringItemKind << (info.isLunar ? " lunar " : " solar ") << info.RecurringConfig
            << " from "
            << FormatDateTime("yyyy-mm-dd hh:nn",
                              info.LastTriggeredBase > 0 ? info.LastTriggeredBase : info.StartTime)
            << " at " << FormatDateTime("yyyy-mm-dd hh:nn", now);
    }
    EXPECT_GT(withDate, 1000); // the mix is not mostly unusable rules
}

} // namespace
} // namespace almanest
