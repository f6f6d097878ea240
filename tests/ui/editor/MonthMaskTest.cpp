// Tests of the month mask of monthly reminders.
#include "ui/editor/MonthMask.h"

#include <gtest/gtest.h>

namespace almanest {
namespace {

TEST(MonthMaskTest, ReadsAndWritesTwelveMonths)
{
    MonthMask months = MonthMask::FromText("101010101010");
    EXPECT_TRUE(months.IsIncluded(1));
    EXPECT_FALSE(months.IsIncluded(2));
    EXPECT_TRUE(months.IsIncluded(11));
    EXPECT_FALSE(months.IsIncluded(12));
    EXPECT_EQ(months.WriteInto("101010101010"), "101010101010");
    months.Invert();
    EXPECT_EQ(months.WriteInto("101010101010"), "010101010101");
    months.SelectAll();
    EXPECT_EQ(months.WriteInto("101010101010"), "111111111111");
}

struct MaskCase {
    const char* stored;
    const char* rewritten;
};

class MonthMaskRewriteTest : public testing::TestWithParam<MaskCase> {};

TEST_P(MonthMaskRewriteTest, RewritesAnUnchangedMask)
{
    const MaskCase& c = GetParam();
    EXPECT_EQ(MonthMask::FromText(c.stored).WriteInto(c.stored), c.rewritten);
}

INSTANTIATE_TEST_SUITE_P(
    Masks, MonthMaskRewriteTest,
    testing::Values(MaskCase{"111111111111111",
                             "111111111111111"}, // the new reminder's default keeps its tail
                    MaskCase{"0110x0000001abc", "011000000001abc"}, // anything but "1" is left out
                    MaskCase{"0101", "010111111111"},               // a short mask: missing months included
                    MaskCase{"", "111111111111"}));

} // namespace
} // namespace almanest
