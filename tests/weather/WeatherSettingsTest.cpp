// Tests of the weather settings: defaults of a missing section, writing them back, and the city guessed
// when none is set.
#include "weather/WeatherSettings.h"

#include "foundation/settings/IniFile.h"
#include "foundation/text/TextEncoding.h"
#include "support/AppPathsSandbox.h"
#include "support/TestData.h"
#include "weather/WeatherCityCode.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace almanest {
namespace {

// The scratch folder holds no such file, so each value comes from the defaults. Updating
// automatically is on unless it is switched off.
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
    // Both switches are the opposite of their defaults, so a value that was not stored would be
    // noticed.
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

// An empty plugin name is not written, so the second call replaces the city but leaves the earlier
// plugin in the file.
TEST(WeatherSettingsTest, WithoutAPluginTheStoredOneStays)
{
    const test::ScratchDir dir;
    const std::string file = (dir / "almanest.ini").string();
    ASSERT_TRUE(WriteWeatherSettings({"杭州", "1", "weathercn", "WeatherOnline", false, true}, file));
    ASSERT_TRUE(WriteWeatherSettings({"广州", "2", "weathercn", "", false, true}, file));
    EXPECT_EQ(ReadWeatherSettings(file).PluginName, "WeatherOnline");
    EXPECT_EQ(ReadWeatherSettings(file).CityName, "广州");
}

TEST(WeatherSettingsTest, AnEmptyCityIsGuessedAndAnEmptyCodeLookedUp)
{
    const test::AppPathsSandbox paths;
    // The sandbox starts without the list, so folder and file must exist before the first lookup.
    std::filesystem::create_directories(CityCodeListFolder());
    std::ofstream(CityCodeListFolder() + kWeatherCityCodeIni, std::ios::binary)
        << Utf8ToGb18030("[stations]\r\n广州=101280101\r\n杭州=101210101\r\n");
    int guesses = 0;
    const auto guess = [&] {
        ++guesses;
        return std::string("广州");
    };
    TWeatherSettings settings;
    // The completed settings are returned and the argument stays as it was: its code is still
    // empty below, or the next lookup would keep the first city's code instead of finding
    // 101210101.
    EXPECT_EQ(CityInfoOf(WithDefaultCity(settings, guess)),
              (TCityInfo{"广州", "101280101", "weathercomcn", "Weathercomcn"}));
    settings.CityName = "杭州";
    EXPECT_EQ(WithDefaultCity(settings, guess).CityCode, "101210101");
    // A code that is set is kept, even though the list has another one for this city.
    settings.CityCode = "X";
    EXPECT_EQ(WithDefaultCity(settings, guess).CityCode, "X");
    // Only the first call had an empty city name. A name that is set must not trigger a guess.
    EXPECT_EQ(guesses, 1);
}

} // namespace
} // namespace almanest
