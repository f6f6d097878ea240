// Tests that the weather tables shipped in the program folder's Res/ read as the program expects: the phrase
// tables decipher under the default file pass phrase, the wind table names the compass directions and the
// today page's icon set has a picture for every condition code.
#include "support/TestData.h"
#include "weather/WeatherIconFile.h"
#include "weather/WeatherPhrases.h"
#include "weather/WeatherType.h"
#include "weather/WindText.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace almanest {
namespace {

std::string ShippedFile(const std::string& name)
{
    return test::ShippedAssetPath("Res/" + name).string();
}

TEST(ShippedWeatherTextsTest, BothPhraseTablesTranslateTheFeedsPhrases)
{
    for (const char* file : {"WeatherDesc.ini", "WeatherIcons/WeatherDesc.ini"}) {
        EXPECT_EQ(TranslateWeatherDesc("Mostly Cloudy / Wind", ShippedFile(file)), "多云/有风") << file;
        EXPECT_EQ(TranslateWeatherText("Scattered T-Storms", ShippedFile(file)), "零星雷雨") << file;
        EXPECT_EQ(TranslateWeatherText("Light Rain Late", ShippedFile(file)), "晚些时候小雨") << file;
    }
}

TEST(ShippedWeatherTextsTest, TheWindTableNamesTheDirectionsInEitherCase)
{
    EXPECT_EQ(FormatWindText("SSW", "3", ShippedFile("WeatherIcons/WeatherWindDesc.ini")), "西南偏南风3级");
    EXPECT_EQ(FormatWindText("ne", "", ShippedFile("WeatherIcons/WeatherWindDesc.ini")), "东北");
}

TEST(ShippedWeatherTextsTest, TheTodayIconSetHasAPictureForEveryCode)
{
    const std::string folder = ShippedFile("WeatherIcons/today/");
    for (int code = 0; code <= wtNA; ++code) {
        const std::string picture = GetWeatherIconFile(code, folder);
        EXPECT_TRUE(std::filesystem::is_regular_file(picture)) << WeatherTypeToStr(code) << " " << picture;
        EXPECT_EQ(picture == folder + "na.png", code == wtNA) << WeatherTypeToStr(code);
    }
}

} // namespace
} // namespace almanest
