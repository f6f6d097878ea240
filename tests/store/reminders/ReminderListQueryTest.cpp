// Tests of the list page's date filter bounds.
#include "store/reminders/ReminderListQuery.h"

#include <gtest/gtest.h>

namespace almanest {
namespace {

// One moment and the range a filter must give for it. End is the first day after the range: Today
// at 23:59:59 on 16 December gives 16 to 17 December. The name becomes part of the test name, so
// it must be unique and without spaces.
struct BoundsCase {
    const char* name;
    ReminderFilter filter;
    TDateTime now;
    TDateTime start;
    TDateTime end;
};

class FilterBounds : public testing::TestWithParam<BoundsCase> {};

TEST_P(FilterBounds, AreWholeDaysAroundNow)
{
    const auto bounds = ReminderFilterBounds(GetParam().filter, GetParam().now);
    // Asserted, because the lines below dereference the optional.
    ASSERT_TRUE(bounds.has_value());
    EXPECT_EQ(bounds->Start, GetParam().start);
    EXPECT_EQ(bounds->End, GetParam().end);
}

// The moments sit on the edges. Weeks begin on Monday, so Sunday 20 December 2026 still belongs to
// the week from the 14th; December has to roll over into the next year, and 2028 is a leap year.
INSTANTIATE_TEST_SUITE_P(
    Filters, FilterBounds,
    testing::Values(BoundsCase{"TodayLateEvening", ReminderFilter::Today,
                               EncodeDateTime(2026, 12, 16, 23, 59, 59, 0), EncodeDate(2026, 12, 16),
                               EncodeDate(2026, 12, 17)},
                    BoundsCase{"WeekOnSunday", ReminderFilter::Week, EncodeDateTime(2026, 12, 20, 8, 0, 0, 0),
                               EncodeDate(2026, 12, 14), EncodeDate(2026, 12, 21)},
                    BoundsCase{"WeekOnMonday", ReminderFilter::Week, EncodeDate(2026, 12, 14),
                               EncodeDate(2026, 12, 14), EncodeDate(2026, 12, 21)},
                    BoundsCase{"MonthInDecember", ReminderFilter::Month,
                               EncodeDateTime(2026, 12, 31, 12, 0, 0, 0), EncodeDate(2026, 12, 1),
                               EncodeDate(2027, 1, 1)},
                    BoundsCase{"YearInFebruary", ReminderFilter::Year, EncodeDate(2028, 2, 29),
                               EncodeDate(2028, 1, 1), EncodeDate(2029, 1, 1)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FilterNames, AreComparedExactlyAndAllHasNoBounds)
{
    EXPECT_EQ(ReminderFilterFromName("Week"), ReminderFilter::Week);
    // A name in the wrong case is unknown, and unknown names fall back to All, as does the empty
    // one.
    EXPECT_EQ(ReminderFilterFromName("week"), ReminderFilter::All);
    EXPECT_EQ(ReminderFilterFromName(""), ReminderFilter::All);
    EXPECT_EQ(ReminderFilterName(ReminderFilter::All), "");
    EXPECT_EQ(ReminderFilterName(ReminderFilter::Year), "Year");
    EXPECT_FALSE(ReminderFilterBounds(ReminderFilter::All, EncodeDate(2026, 1, 1)).has_value());
}

} // namespace
} // namespace almanest
