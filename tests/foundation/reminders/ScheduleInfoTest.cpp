// Tests of the reminder record operations: resetting a record, recording a firing and remind-later.
#include "foundation/reminders/ScheduleInfo.h"

#include "foundation/calendar/DateTime.h"

#include <gtest/gtest.h>

namespace almanest {
namespace {

// Milliseconds are included, so a result that is off by a rounding error shows up in the
// comparison.
std::string Text(TDateTime value)
{
    return FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", value);
}

TEST(InitScheduleInfoTest, ResetsToANewReminderKeepingIdParentAndRichNote)
{
    // The clock is held still, so the start and end times can be compared exactly.
    const ClockOverride clock(EncodeDateTime(2024, 5, 10, 9, 30, 0, 0));
    TScheduleInfo info;
    info.ID = 7;
    info.Parent = 3;
    info.DescriptRich = "{\\rtf1 note}";
    info.Caption = "old";
    info.Descript = "old note";
    info.TriggerCount = 4;
    info.NextTrigger = 45000;
    info.isSnooze = true;
    info.SnoozeKind = 2;
    info.Password = "secret";
    info.RecurringConfig = "0000000";

    InitScheduleInfo(info);

    // The expected record starts out fresh and gets only the kept fields and the new defaults.
    // Comparing whole records therefore also catches a leftover caption, password, snooze setting
    // or trigger count.
    TScheduleInfo expected;
    expected.ID = 7;
    expected.Parent = 3;
    expected.DescriptRich = "{\\rtf1 note}";
    expected.Kind = skRemind;
    expected.StartTime = EncodeDateTime(2024, 5, 10, 9, 30, 0, 0);
    expected.EndTime = EncodeDateTime(2025, 5, 10, 9, 30, 0, 0);
    expected.EndKind = sekNone;
    expected.Enabled = true;
    expected.ShowInCalendar = true;
    expected.RecurringKind = srkNone;
    expected.RecurringCount = 1;
    expected.RecurringConfig = "111111111111111";
    EXPECT_EQ(info, expected);
}

// February 29 plus one year has no such day in 2025 and must become February 28, not March 1.
TEST(InitScheduleInfoTest, EndTimeOfALeapDayIsTheLastDayOfFebruaryNextYear)
{
    const ClockOverride clock(EncodeDateTime(2024, 2, 29, 8, 0, 0, 0));
    TScheduleInfo info;
    InitScheduleInfo(info);
    EXPECT_EQ(Text(info.EndTime), "2025-02-28 08:00:00.000");
}

TEST(MarkTriggeredTest, CountsFiringsAndRemembersTheTriggerTheyWereDueFor)
{
    TScheduleInfo info;
    info.TriggerCount = 5;
    info.NextTrigger = EncodeDateTime(2024, 5, 10, 9, 0, 0, 0);
    const TDateTime first = EncodeDateTime(2024, 5, 10, 9, 0, 1, 0);
    const TDateTime second = EncodeDateTime(2024, 5, 10, 9, 0, 2, 0);

    // NextTrigger is not moved between the calls, so both firings belong to 09:00:00. The count
    // goes from 5 to 7, the base stays at the due time and LastTriggered takes the later moment,
    // 09:00:02.
    MarkTriggered(info, first);
    MarkTriggered(info, second);

    EXPECT_EQ(info.TriggerCount, 7u);
    EXPECT_EQ(info.LastTriggeredBase, info.NextTrigger);
    EXPECT_EQ(info.LastTriggered, second);
}

struct SnoozeCase {
    uint8_t kind;
    int32_t count;
    TDateTime moment;
    std::string expectedNext;
};

class SnoozeScheduleTest : public ::testing::TestWithParam<SnoozeCase> {};

TEST_P(SnoozeScheduleTest, MovesTheNextAlertAndRecordsTheMoment)
{
    const SnoozeCase& c = GetParam();
    TScheduleInfo info;
    info.NextTrigger = EncodeDateTime(2024, 5, 1, 0, 0, 0, 0);
    // A date far from every expected result shows whether the alert was moved. NextTrigger differs
    // from the moment too, so a result counted from it would fail.
    info.NextAdvanceTrigger = EncodeDateTime(2000, 1, 1, 0, 0, 0, 0);
    info.isSnooze = true;
    info.SnoozeKind = c.kind;
    info.SnoozeCount = c.count;
    TScheduleInfo expected = info;

    SnoozeSchedule(info, c.moment);

    EXPECT_EQ(Text(info.NextAdvanceTrigger), c.expectedNext);
    EXPECT_EQ(info.LastTriggered, c.moment);
    // The new alert was checked above as text, so it is copied over to let the comparison cover
    // all the other fields.
    expected.NextAdvanceTrigger = info.NextAdvanceTrigger;
    expected.LastTriggered = c.moment;
    EXPECT_EQ(info, expected); // nothing else changes
}

const TDateTime kMarch1 = EncodeDateTime(2024, 3, 1, 10, 0, 0, 0);
const TDateTime kJanuary31 = EncodeDateTime(2024, 1, 31, 10, 0, 0, 0);

// Fourteen hours from 10:00 cross midnight. Months keep the day where they can: January 31 plus 1
// gives February 29, plus 13 gives February 28, 2025. Kinds 0 and 6 leave the alert alone, yet the
// moment is still recorded as the last firing.
INSTANTIATE_TEST_SUITE_P(
    Cases, SnoozeScheduleTest,
    ::testing::Values(SnoozeCase{1, 15, kMarch1, "2024-03-01 10:15:00.000"},
                      SnoozeCase{1, 525600, kMarch1, "2025-03-01 10:00:00.000"}, // 365 days in minutes
                      SnoozeCase{2, 14, kMarch1, "2024-03-02 00:00:00.000"},
                      SnoozeCase{3, 1, EncodeDateTime(2024, 2, 29, 23, 59, 0, 0), "2024-03-01 23:59:00.000"},
                      SnoozeCase{4, 2, kMarch1, "2024-03-15 10:00:00.000"},
                      SnoozeCase{5, 1, kJanuary31, "2024-02-29 10:00:00.000"},
                      SnoozeCase{5, 13, kJanuary31, "2025-02-28 10:00:00.000"},
                      // other units leave the next alert as it was
                      SnoozeCase{0, 5, kMarch1, "2000-01-01 00:00:00.000"},
                      SnoozeCase{6, 5, kMarch1, "2000-01-01 00:00:00.000"}));

TEST(SnoozeScheduleNowTest, MomentZeroMeansNow)
{
    // The moment is replaced by the current time before use: five minutes are added to 09:00, and
    // LastTriggered holds 09:00 rather than zero.
    const ClockOverride clock(EncodeDateTime(2024, 5, 10, 9, 0, 0, 0));
    TScheduleInfo info;
    info.SnoozeKind = 1;
    info.SnoozeCount = 5;
    SnoozeSchedule(info, 0);
    EXPECT_EQ(Text(info.NextAdvanceTrigger), "2024-05-10 09:05:00.000");
    EXPECT_EQ(info.LastTriggered, EncodeDateTime(2024, 5, 10, 9, 0, 0, 0));
}

} // namespace
} // namespace almanest
