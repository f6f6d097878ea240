// Tests of the weather settings: defaults of a missing section and writing them back.
#include "weather/WeatherSettings.h"

#include "foundation/settings/IniFile.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

namespace almanest {
namespace {

TEST(WeatherSettingsTest, AMissingSectionGivesTheDefaults)
{
    const test::ScratchDir dir;
    const TWeatherSettings settings = ReadWeatherSettings((dir / "almanest.ini").string());
    EXPECT_EQ(settings.CityName, "");
    EXPECT_EQ(settings.CodeType, "weathercomcn");
    EXPECT_EQ(settings.PluginName, "Weathercomcn");
    EXPECT_FALSE(settings.OnlyShowOneDay);
    EXPECT_TRUE(settings.AutoUpdate);
}

TEST(WeatherSettingsTest, WrittenSettingsReadBackAndSwitchesAreOneOrZero)
{
    const test::ScratchDir dir;
    const std::string file = (dir / "almanest.ini").string();
    const TWeatherSettings written{"杭州", "101210101", "weathercn", "WeatherOnline", true, false};
    ASSERT_TRUE(WriteWeatherSettings(written, file));
    const TWeatherSettings read = ReadWeatherSettings(file);
    EXPECT_EQ(CityInfoOf(read), (TCityInfo{"杭州", "101210101", "weathercn", "WeatherOnline"}));
    EXPECT_TRUE(read.OnlyShowOneDay);
    EXPECT_FALSE(read.AutoUpdate);
    const IniFile ini(file);
    EXPECT_EQ(ini.ReadString("WeatherInfo", "OnlyShowOneDayNetWeather", ""), "1");
    EXPECT_EQ(ini.ReadString("WeatherInfo", "SysAutoUpdateWeather", ""), "0");
}

} // namespace
} // namespace almanest
