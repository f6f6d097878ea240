// Tests of how a month calendar's selected date moves.
#include "ui/monthcalendar/CalendarDateSteps.h"

#include <gtest/gtest.h>

namespace almanest {
namespace {

// Checks the arithmetic on calendar dates. A table of start date, step and expected result is run
// through StepDate, and a separate test covers WithYear, WithMonth and MoveToDay. The rules are
// the same in both: a day the target month lacks is cut to its last day, the time of day is kept,
// and a move that cannot be made returns the date unchanged.
struct StepCase {
    TDateTime from;
    CalendarStep step;
    TDateTime to;
};

class CalendarStepTest : public testing::TestWithParam<StepCase> {};

TEST_P(CalendarStepTest, MovesTheDate)
{
    const StepCase& c = GetParam();
    // The whole value is compared, so a lost time of day fails just as a wrong day does.
    EXPECT_EQ(StepDate(c.from, c.step), c.to);
}

// In the leap year 2024, 31 January plus a month is cut to 29 February, and 27 February plus a
// week gives 5 March; in 2023 the cut is to the 28th. At the ends of the range a step is dropped
// whole, not shortened: 3 January of year 1 minus a week stays on the 3rd instead of stopping at
// the 1st.
INSTANTIATE_TEST_SUITE_P(
    Steps, CalendarStepTest,
    testing::Values(StepCase{EncodeDate(2024, 1, 15), CalendarStep::LastOfMonth, EncodeDate(2024, 1, 31)},
                    StepCase{EncodeDate(2024, 1, 31), CalendarStep::NextMonth, EncodeDate(2024, 2, 29)},
                    StepCase{EncodeDate(2023, 3, 31), CalendarStep::PrevMonth, EncodeDate(2023, 2, 28)},
                    StepCase{EncodeDate(2024, 12, 15), CalendarStep::NextMonth, EncodeDate(2025, 1, 15)},
                    StepCase{EncodeDate(2024, 1, 15), CalendarStep::PrevMonth, EncodeDate(2023, 12, 15)},
                    StepCase{EncodeDate(2024, 2, 20), CalendarStep::FirstOfMonth, EncodeDate(2024, 2, 1)},
                    StepCase{EncodeDate(2024, 3, 1), CalendarStep::PrevDay, EncodeDate(2024, 2, 29)},
                    StepCase{EncodeDate(2024, 12, 31), CalendarStep::NextDay, EncodeDate(2025, 1, 1)},
                    StepCase{EncodeDate(2024, 2, 27), CalendarStep::NextWeek, EncodeDate(2024, 3, 5)},
                    StepCase{EncodeDate(2024, 3, 5), CalendarStep::PrevWeek, EncodeDate(2024, 2, 27)},
                    // the time of day stays, also across the date origin
                    StepCase{EncodeDateTime(2024, 5, 6, 8, 30, 0, 0), CalendarStep::NextDay,
                             EncodeDateTime(2024, 5, 7, 8, 30, 0, 0)},
                    StepCase{EncodeDateTime(1899, 12, 30, 18, 0, 0, 0), CalendarStep::PrevDay,
                             EncodeDateTime(1899, 12, 29, 18, 0, 0, 0)},
                    // the first and last days of the years 1..9999 stay
                    StepCase{EncodeDate(9999, 12, 31), CalendarStep::NextDay, EncodeDate(9999, 12, 31)},
                    StepCase{EncodeDate(9999, 12, 5), CalendarStep::NextMonth, EncodeDate(9999, 12, 5)},
                    StepCase{EncodeDate(1, 1, 3), CalendarStep::PrevWeek, EncodeDate(1, 1, 3)}));

TEST(CalendarDateStepsTest, YearAndMonthInputCutTheDay)
{
    const TDateTime leapDay = EncodeDateTime(2024, 2, 29, 9, 0, 0, 0);
    EXPECT_EQ(WithYear(leapDay, 2023), EncodeDateTime(2023, 2, 28, 9, 0, 0, 0));
    EXPECT_EQ(WithYear(leapDay, 2028), EncodeDateTime(2028, 2, 29, 9, 0, 0, 0));
    // Year 0, like month 13 below, is out of range and leaves the date as it was.
    EXPECT_EQ(WithYear(leapDay, 0), leapDay);
    EXPECT_EQ(WithMonth(EncodeDate(2024, 1, 31), 4), EncodeDate(2024, 4, 30));
    EXPECT_EQ(WithMonth(EncodeDate(2024, 1, 31), 13), EncodeDate(2024, 1, 31));
    // The day comes from the second argument and the time from the first.
    EXPECT_EQ(MoveToDay(EncodeDateTime(2024, 1, 1, 12, 0, 0, 0), EncodeDate(2024, 6, 1)),
              EncodeDateTime(2024, 6, 1, 12, 0, 0, 0));
}

} // namespace
} // namespace almanest
