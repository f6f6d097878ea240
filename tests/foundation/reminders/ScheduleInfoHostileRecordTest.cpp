// Tests of the recurrence engine on damaged or hostile records: counts at the ends of their types, date-times
// that are no moment of the calendar, and pattern texts too short to read. Every rule must come back without
// overflowing, reading past the pattern text or throwing, and give only moments of the calendar (or none).
#include "foundation/reminders/ScheduleInfo.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace almanest {
namespace {

constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();
constexpr uint32_t kUnsignedMax = std::numeric_limits<uint32_t>::max();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TDateTime DT(int year, int month, int day, int hour, int minute)
{
    return EncodeDateTime(year, month, day, hour, minute, 0, 0);
}

const TDateTime kStart = DT(2024, 5, 1, 9, 0);
const TDateTime kNow = DT(2024, 5, 10, 8, 0);

std::string Text(TDateTime value)
{
    return value == 0 ? "none" : FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", value);
}

// A sound reminder of each rule, due every unit from 2024-05-01 09:00: every day of the week, the 5th of
// every month, every 5 May; once on 2024-05-20. Each has an occurrence after 2024-05-10 08:00, and every rule
// but the one-off must step at least once to reach it.
TScheduleInfo SoundReminder(TScheduleRecurringKind kind)
{
    TScheduleInfo info;
    info.StartTime = kStart;
    info.EndTime = DT(2030, 1, 1, 0, 0);
    info.isUseTime = true;
    info.Enabled = true;
    info.RecurringKind = kind;
    info.RecurringCount = 1;
    info.RecurringItemKind = 1;
    info.RecurringConfig = kind == srkYearly ? "0505" : "11111111111105";
    if (kind == srkNone) {
        info.StartTime = DT(2024, 5, 20, 9, 0);
    }
    return info;
}

constexpr TScheduleRecurringKind kEveryRule[] = {srkNone,   srkMinute,  srkHourly, srkDaily,
                                                 srkWeekly, srkMonthly, srkYearly};

std::string RuleName(TScheduleRecurringKind kind)
{
    constexpr const char* kNames[] = {"Once", "Minute", "Hourly", "Daily", "Weekly", "Monthly", "Yearly"};
    return kNames[kind];
}

// Zero (none) or a moment of the calendar.
::testing::AssertionResult IsNoneOrInCalendar(TDateTime value)
{
    if (value == 0 || IsDateTimeInRange(value)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << value << " is no moment of the calendar";
}

TEST(HostileRecordBaseline, EverySoundReminderHasAnOccurrence)
{
    for (const TScheduleRecurringKind kind : kEveryRule) {
        TScheduleInfo info = SoundReminder(kind);
        UpdateNextTrigger(info, kNow);
        EXPECT_NE(info.NextTrigger, 0) << RuleName(kind);
        EXPECT_EQ(info.Finished, 0) << RuleName(kind);
    }
}

// One way of damaging a record.
struct Damage {
    const char* name;
    std::function<void(TScheduleInfo&)> apply;
};

void AdvanceBy(TScheduleInfo& info, TScheduleRecurringKind kind, int32_t count)
{
    info.isAdvance = true;
    info.AdvanceKind = kind;
    info.AdvanceCount = count;
}

void WindowOf(TScheduleInfo& info, TScheduleRecurringKind kind, int32_t count)
{
    AdvanceBy(info, srkDaily, 3);
    info.DurationKind = kind;
    info.DurationCount = count;
}

const Damage kDamages[] = {
    {"RepeatCountMax", [](TScheduleInfo& i) { i.RecurringCount = kIntMax; }},
    {"RepeatCountMin", [](TScheduleInfo& i) { i.RecurringCount = kIntMin; }},
    {"RepeatCountNegative", [](TScheduleInfo& i) { i.RecurringCount = -1; }},
    {"RepeatCountAbove200Million", [](TScheduleInfo& i) { i.RecurringCount = 200'000'001; }},
    {"RepeatCountAbove200MillionLunar",
     [](TScheduleInfo& i) {
         i.RecurringCount = 200'000'001;
         i.isLunar = true;
     }},
    {"RepeatCountMaxLunar",
     [](TScheduleInfo& i) {
         i.RecurringCount = kIntMax;
         i.isLunar = true;
     }},
    {"RepeatCountMaxWeekdayForm",
     [](TScheduleInfo& i) {
         i.RecurringCount = kIntMax;
         i.RecurringItemKind = 2;
         i.RecurringConfig = i.RecurringKind == srkYearly ? "0515" : "11111111111115"; // the first Friday
     }},
    {"RepeatCountMaxFiredLongAgo",
     [](TScheduleInfo& i) {
         i.RecurringCount = kIntMax;
         i.LastTriggeredBase = DT(1, 1, 1, 9, 0);
     }},
    {"AdvanceCountMaxMinutes", [](TScheduleInfo& i) { AdvanceBy(i, srkMinute, kIntMax); }},
    {"AdvanceCountMaxWeeks", [](TScheduleInfo& i) { AdvanceBy(i, srkWeekly, kIntMax); }},
    {"AdvanceCountMaxMonths", [](TScheduleInfo& i) { AdvanceBy(i, srkMonthly, kIntMax); }},
    {"AdvanceCountMaxYears", [](TScheduleInfo& i) { AdvanceBy(i, srkYearly, kIntMax); }},
    {"AdvanceKindBeyondTheUnits", [](TScheduleInfo& i) { AdvanceBy(i, TScheduleRecurringKind(200), 5); }},
    {"WindowCountMaxWeeks", [](TScheduleInfo& i) { WindowOf(i, srkWeekly, kIntMax); }},
    {"WindowCountMinWeeks", [](TScheduleInfo& i) { WindowOf(i, srkWeekly, kIntMin); }},
    {"WindowCountMinMonths", [](TScheduleInfo& i) { WindowOf(i, srkMonthly, kIntMin); }},
    {"WindowCountMaxYears", [](TScheduleInfo& i) { WindowOf(i, srkYearly, kIntMax); }},
    {"EndCountMax",
     [](TScheduleInfo& i) {
         i.EndKind = sekTriggerCount;
         i.EndCount = kUnsignedMax;
     }},
    {"TriggerCountMax",
     [](TScheduleInfo& i) {
         i.EndKind = sekTriggerCount;
         i.TriggerCount = kUnsignedMax;
     }},
    {"EndKindBeyondTheKinds", [](TScheduleInfo& i) { i.EndKind = TScheduleEndKind(250); }},
    {"RecurringKindBeyondTheKinds", [](TScheduleInfo& i) { i.RecurringKind = TScheduleRecurringKind(99); }},
    {"PatternEmpty", [](TScheduleInfo& i) { i.RecurringConfig.clear(); }},
    {"PatternOneCharacter", [](TScheduleInfo& i) { i.RecurringConfig = "1"; }},
    {"PatternThirteenCharacters", [](TScheduleInfo& i) { i.RecurringConfig = "1111111111111"; }},
    {"PatternNegativeNumbers", [](TScheduleInfo& i) { i.RecurringConfig = "-1-1111111-1-1"; }},
    {"PatternHighBytes", [](TScheduleInfo& i) { i.RecurringConfig = std::string(15, '\xff'); }},
    {"ItemKindMin",
     [](TScheduleInfo& i) {
         i.RecurringItemKind = kIntMin;
         i.RecurringConfig = "11111111111199";
     }},
    {"ItemKindMax", [](TScheduleInfo& i) { i.RecurringItemKind = kIntMax; }},
    {"StartOnTheCalendarsFirstDayLunar",
     [](TScheduleInfo& i) {
         i.StartTime = DT(1, 1, 1, 9, 0);
         i.isLunar = true;
         i.RecurringCount = 1'000'000;
     }},
    {"StartOnTheCalendarsLastDayLunar",
     [](TScheduleInfo& i) {
         i.StartTime = DT(9999, 12, 31, 9, 0);
         i.isLunar = true;
     }},
};

class HostileRecordTest : public ::testing::TestWithParam<std::tuple<TScheduleRecurringKind, const Damage*>> {
};

TEST_P(HostileRecordTest, GivesOnlyMomentsOfTheCalendarAndNeverThrows)
{
    const auto [kind, damage] = GetParam();
    TScheduleInfo info = SoundReminder(kind);
    damage->apply(info);
    ASSERT_NO_THROW(UpdateNextTrigger(info, kNow));
    EXPECT_TRUE(IsNoneOrInCalendar(info.NextTrigger));
    EXPECT_TRUE(IsNoneOrInCalendar(info.NextAdvanceTrigger));
    EXPECT_TRUE(info.Finished == 0 || info.Finished == 100) << info.Finished;
    // A second recomputation at the same moment finds the same.
    EXPECT_FALSE(UpdateNextTrigger(info, kNow));
}

std::vector<const Damage*> EveryDamage()
{
    std::vector<const Damage*> damages;
    for (const Damage& damage : kDamages) {
        damages.push_back(&damage);
    }
    return damages;
}

INSTANTIATE_TEST_SUITE_P(EveryRule, HostileRecordTest,
                         ::testing::Combine(::testing::ValuesIn(kEveryRule),
                                            ::testing::ValuesIn(EveryDamage())),
                         [](const auto& info) {
                             return RuleName(std::get<0>(info.param)) + "_" + std::get<1>(info.param)->name;
                         });

// A repeat count so large that the first step leaves the years 1..9999 has no occurrence: it used to overflow
// the month count of the monthly rule and give a date beyond the calendar in the others. A minute count of
// the same size still lands inside the calendar, some four thousand years on.
struct HugeStepCase {
    TScheduleRecurringKind kind;
    int32_t count;
    TDateTime expected;
};

class HugeStepTest : public ::testing::TestWithParam<HugeStepCase> {};

TEST_P(HugeStepTest, LeavingTheCalendarGivesNoOccurrence)
{
    TScheduleInfo info = SoundReminder(GetParam().kind);
    info.RecurringCount = GetParam().count;
    UpdateNextTrigger(info, kNow);
    EXPECT_EQ(Text(info.NextTrigger), Text(GetParam().expected));
    EXPECT_EQ(info.Finished, GetParam().expected == 0 ? 100 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, HugeStepTest,
    ::testing::Values(HugeStepCase{srkMinute, kIntMax,
                                   MSecsToDateTime(DateTimeToMSecs(kStart) +
                                                   static_cast<long long>(kIntMax) * 60'000)},
                      HugeStepCase{srkHourly, kIntMax, 0}, HugeStepCase{srkDaily, kIntMax, 0},
                      HugeStepCase{srkDaily, 3'000'000, 0}, HugeStepCase{srkWeekly, kIntMax, 0},
                      HugeStepCase{srkWeekly, 600'000, 0}, HugeStepCase{srkMonthly, 200'000'001, 0},
                      HugeStepCase{srkMonthly, kIntMax, 0}, HugeStepCase{srkMonthly, 120'000, 0},
                      HugeStepCase{srkYearly, kIntMax, 0}, HugeStepCase{srkYearly, 10'000, 0}),
    [](const auto& info) { return RuleName(info.param.kind) + "_" + std::to_string(info.param.count); });

// A date-time that is no moment of the calendar in a field the engine counts from or compares with leaves
// nothing to count from: no occurrence, and the reminder is finished.
struct BadMomentCase {
    std::string name;
    TDateTime TScheduleInfo::*field;
    TDateTime value;
};

class BadMomentTest : public ::testing::TestWithParam<std::tuple<TScheduleRecurringKind, BadMomentCase>> {};

TEST_P(BadMomentTest, GivesNoOccurrence)
{
    const auto& [kind, bad] = GetParam();
    TScheduleInfo info = SoundReminder(kind);
    info.EndKind = sekDate;
    info.*bad.field = bad.value;
    for (const bool useTime : {true, false}) {
        info.isUseTime = useTime;
        ASSERT_NO_THROW(UpdateNextTrigger(info, kNow));
        EXPECT_EQ(Text(info.NextTrigger), "none") << "with a time of day: " << useTime;
        EXPECT_EQ(Text(info.NextAdvanceTrigger), "none") << "with a time of day: " << useTime;
        EXPECT_EQ(info.Finished, 100);
    }
}

constexpr double kBeyondYear9999 = 2958466.5; // 10000-01-01 12:00
constexpr double kBeforeYear1 = -693595.0;    // 0000-12-30

// Every field the engine counts from or compares with, each with every kind of bad value.
std::vector<BadMomentCase> BadMoments()
{
    const struct {
        const char* name;
        TDateTime TScheduleInfo::*field;
    } fields[] = {{"StartTime", &TScheduleInfo::StartTime},
                  {"LastTriggered", &TScheduleInfo::LastTriggered},
                  {"EndTime", &TScheduleInfo::EndTime}};
    const struct {
        const char* name;
        TDateTime value;
    } values[] = {{"NaN", kNaN},          {"Inf", kInf},         {"MinusInf", -kInf},
                  {"Huge", 1e300},        {"MinusHuge", -1e300}, {"Year10000", kBeyondYear9999},
                  {"Year0", kBeforeYear1}};
    std::vector<BadMomentCase> cases;
    for (const auto& field : fields) {
        for (const auto& value : values) {
            cases.push_back({std::string(field.name) + "_" + value.name, field.field, value.value});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryRule, BadMomentTest,
                         ::testing::Combine(::testing::ValuesIn(kEveryRule),
                                            ::testing::ValuesIn(BadMoments())),
                         [](const auto& info) {
                             return RuleName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });

// The base of the steps, once the reminder has fired, is the occurrence it fired for; one beyond the calendar
// leaves nothing to count from either. A base not above 0 means none yet, and the steps count from StartTime.
TEST(LastTriggeredBaseTest, BeyondTheCalendarGivesNoOccurrenceAndNotAbove0CountsFromTheStart)
{
    for (const TDateTime base : {kInf, 1e300, kBeyondYear9999}) {
        TScheduleInfo info = SoundReminder(srkDaily);
        info.LastTriggeredBase = base;
        UpdateNextTrigger(info, kNow);
        EXPECT_EQ(Text(info.NextTrigger), "none") << base;
    }
    for (const TDateTime base : {kNaN, -kInf, -1e300}) {
        TScheduleInfo info = SoundReminder(srkDaily);
        info.LastTriggeredBase = base;
        UpdateNextTrigger(info, kNow);
        EXPECT_EQ(Text(info.NextTrigger), Text(DT(2024, 5, 10, 9, 0))) << base;
    }
}

} // namespace
} // namespace almanest
