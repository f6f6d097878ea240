// Tests of the Chinese condition words: whole-word lookups in the day and night tables and the split of a
// "turning into" text.
#include "weather/WeatherWords.h"

#include <gtest/gtest.h>

namespace almanest {
namespace {

struct DescCase {
    const char* value;
    const char* day;
    const char* night;
};

class DescToWeatherTypeStrTest : public testing::TestWithParam<DescCase> {};

TEST_P(DescToWeatherTypeStrTest, GivesTheDayAndNightNames)
{
    std::string day = "old";
    std::string night = "old";
    DescToWeatherTypeStr(GetParam().value, day, night);
    EXPECT_EQ(day, GetParam().day);
    EXPECT_EQ(night, GetParam().night);
}

INSTANTIATE_TEST_SUITE_P(Words, DescToWeatherTypeStrTest,
                         testing::Values(DescCase{"多云转小雨", "CloudyMostly", "RainLight"},
                                         DescCase{"晴", "Sunny", "Night_Clear"},
                                         DescCase{"阴转雨", "Cloudy", "Rain"},
                                         DescCase{"暴雨", "Lightening", "Night_Thunderstorms"},
                                         DescCase{"小雨-中雨", "Rain", "Rain"},
                                         DescCase{"风转寒冷", "Windy", "Night_Snow"},
                                         // Only whole words count; an unknown side gives an empty name.
                                         DescCase{"沙尘暴", "", ""}, DescCase{"多云间", "", ""},
                                         DescCase{"晴转", "Sunny", ""}, DescCase{"", "", ""}));

TEST(WeatherWordsToNameTest, TheNightTableDiffersFromTheDayTable)
{
    EXPECT_EQ(WeatherWordsToName("阵雨", false), "Shower");
    EXPECT_EQ(WeatherWordsToName("阵雨", true), "Night_Thunderstorms");
    EXPECT_EQ(WeatherWordsToName(" 晴", false), "");
}

} // namespace
} // namespace almanest
