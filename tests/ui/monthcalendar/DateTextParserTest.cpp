// Tests of reading a typed date with a date picker's format.
#include "ui/monthcalendar/DateTextParser.h"

#include <gtest/gtest.h>

namespace almanest {
namespace {

// Checks how typed text is read with a picker's format. Each table row holds a format, a text and
// the expected date, where nullopt means that the text is refused. The third argument of
// ParseDateText lends its time of day to the result, so the table passes 0 to get bare dates.
struct ParseCase {
    const char* format;
    const char* text;
    std::optional<TDateTime> expected;
};

class ParseDateTextTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseDateTextTest, ReadsTheFieldsOfTheFormat)
{
    const ParseCase& c = GetParam();
    EXPECT_EQ(ParseDateText(c.format, c.text, 0), c.expected) << c.format << " " << c.text;
}

// Fields may be typed shorter than the format writes them (2024-2-9), and yy reads 24 as 2024.
// Separators must match, and nothing may be missing or left over.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseDateTextTest,
    testing::Values(ParseCase{"yyyy-MM-dd", "2024-02-10", EncodeDate(2024, 2, 10)},
                    ParseCase{"yyyy-mm-dd", "2024-2-9", EncodeDate(2024, 2, 9)},
                    ParseCase{"d/m/yy", "29/2/24", EncodeDate(2024, 2, 29)},
                    ParseCase{"yyyy年m月d日", "2024年12月1日", EncodeDate(2024, 12, 1)},
                    ParseCase{"yyyy-MM-dd", "2023-02-29", std::nullopt}, // no such day
                    ParseCase{"yyyy-MM-dd", "2024/02/10", std::nullopt}, // wrong separator
                    ParseCase{"yyyy-MM-dd", "2024-02-10x", std::nullopt},
                    ParseCase{"yyyy-MM-dd", "2024-02", std::nullopt},
                    ParseCase{"yyyy-MM-dd", "", std::nullopt},
                    ParseCase{"yyyy-MM-dd hh:nn", "2024-02-10 08:00", std::nullopt})); // time fields

TEST(ParseDateTextTest, KeepsTheTimeOfDayOfTheShownDate)
{
    // Only 07:45 is taken from the shown date; its year, month and day are replaced.
    EXPECT_EQ(ParseDateText("yyyy-MM-dd", "2024-06-01", EncodeDateTime(2020, 1, 1, 7, 45, 0, 0)),
              EncodeDateTime(2024, 6, 1, 7, 45, 0, 0));
}

} // namespace
} // namespace almanest
