// Tests of the picture lookup in an icon set.
#include "weather/WeatherIconFile.h"

#include "support/TestData.h"

#include <fstream>
#include <gtest/gtest.h>

namespace almanest {
namespace {

// Code 0 is named Sunny, so its entry gives sun.png. Code 7 has a name without an entry here and
// falls back to na.png, while 200 counts as NA and therefore takes the NA entry, unknown.png.
TEST(GetWeatherIconFileTest, NamesThePictureOfTheCodeOrTheUnknownPicture)
{
    test::ScratchDir set;
    const std::string folder = set.path().string() + "/";
    std::ofstream(set / "weather.ini") << "[setting]\nSunny=sun\nNA=unknown\n";

    EXPECT_EQ(GetWeatherIconFile(0, folder), folder + "sun.png");
    EXPECT_EQ(GetWeatherIconFile(7, folder), folder + "na.png");
    EXPECT_EQ(GetWeatherIconFile(200, folder), folder + "unknown.png");
}

TEST(GetWeatherIconFileTest, AFolderWithoutItsListGivesTheUnknownPicture)
{
    test::ScratchDir set;
    const std::string folder = set.path().string() + "/";
    EXPECT_EQ(GetWeatherIconFile(0, folder), folder + "na.png");
}

} // namespace
} // namespace almanest
