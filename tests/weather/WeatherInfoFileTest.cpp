// Tests of the forecast cache file: writing and reading back, unknown and bad values, and moving the days
// so that the first one is today, at fixed moments.
#include "weather/WeatherInfoFile.h"

#include "foundation/settings/AppPaths.h"
#include "foundation/settings/IniFile.h"
#include "foundation/text/TextEncoding.h"
#include "support/TestData.h"

#include <fstream>
#include <gtest/gtest.h>

namespace almanest {
namespace {

// The fixture's clock stands at 18:00 on this same date, so a forecast saved with this time counts
// as today's until a test moves the clock.
const TDateTime kWritten = EncodeDateTime(2024, 5, 10, 7, 30, 0, 0);

// The number goes into the temperatures and the morning condition, so a day that moved can be told
// from its neighbours: number 1 gives a high of 21 and a low of 11. Whatever is not set here stays
// unknown, which the test of unwritten keys relies on.
TDayInfo ForecastDay(int number)
{
    TDayInfo day;
    InitDayInfo(day);
    day.hi = 20 + number;
    day.low = 10 + number;
    day.am = {static_cast<TWeatherType>(number), "多云转晴", {"东北风", "3-4级", 12}, 20, 55};
    day.pm.wType = 7;
    day.pm.Desc = "Rain";
    day.night.Desc = "小雨";
    day.night.hmid = 80;
    return day;
}

// InitWeatherInfo does not touch the day count, so it is set here. Days 3 to 9 stay unknown.
TWeatherInfo ThreeDayForecast()
{
    TWeatherInfo info;
    InitWeatherInfo(info);
    info.LastUpdate = kWritten;
    info.DayNums = 3;
    info.Today = {"5月10日 7:00",     19, 18,  "阴",      5, {"1008", "下降"},
                  {"南风", "1级", 3}, 70, 8.5, {2, "弱"}, 12};
    for (int i = 0; i < 3; ++i) {
        info.Days[static_cast<std::size_t>(i)] = ForecastDay(i);
    }
    return info;
}

TWeatherInfo Unknown()
{
    TWeatherInfo info;
    InitWeatherInfo(info);
    return info;
}

class WeatherInfoFileTest : public ::testing::Test {
protected:
    // Binary mode keeps the line ends and the GB18030 bytes exactly as given. The temporary stream
    // closes at the end of the statement, so the text is complete before a test loads it.
    void WriteText(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

    test::ScratchDir dir;
    // Built from dir, which must therefore be declared before it.
    std::string file = (dir / kWeatherInfoFileName).string();
    ClockOverride clock{EncodeDateTime(2024, 5, 10, 18, 0, 0, 0)};
};

TEST_F(WeatherInfoFileTest, AForecastOfTodayReadsBackAsWritten)
{
    const TWeatherInfo written = ThreeDayForecast();
    ASSERT_TRUE(SaveWeatherInfo(file, written));
    TWeatherInfo read = Unknown();
    LoadWeatherInfo(file, read);
    EXPECT_EQ(read, written);
    // The raw bytes are searched because reading back would also succeed if saving and loading
    // agreed on some other encoding.
    EXPECT_NE(test::ReadFileBytes(file).find(Utf8ToGb18030("多云转晴")), std::string::npos)
        << "the file is GBK";
}

// Saving goes into the existing file and skips a value that is unknown, so the older 31 and 5
// survive although the same keys would otherwise be overwritten.
TEST_F(WeatherInfoFileTest, UnknownValuesAreNotWrittenAndOlderKeysStay)
{
    WriteText("[Day1]\r\nhi=31\r\nam_ppcp=5\r\n");
    TWeatherInfo written = ThreeDayForecast();
    written.Days[1].hi = DEF_NULLVALUE;
    written.Days[1].am.ppcp = DEF_NULLVALUE;
    ASSERT_TRUE(SaveWeatherInfo(file, written));
    const IniFile ini(file);
    EXPECT_EQ(ini.ReadString("Day1", "hi", ""), "31");
    EXPECT_EQ(ini.ReadString("Day1", "am_ppcp", ""), "5");
    EXPECT_FALSE(ini.KeyExists("Day2", "night_wType")) << "NA is not written";
    EXPECT_FALSE(ini.KeyExists("Day0", "pm_Wind_Speed"));
}

// The record starts out filled, so a load that reset it before finding the file missing would
// show. A file that exists but lacks a key does make that value unknown.
TEST_F(WeatherInfoFileTest, AMissingFileChangesNothing)
{
    TWeatherInfo info = ThreeDayForecast();
    LoadWeatherInfo((dir / "none.ini").string(), info);
    EXPECT_EQ(info, ThreeDayForecast());
}

// One day on, Day1 of the file becomes Days[0] and Day2 becomes Days[1]. Days[2] would need a
// Day3, which lies beyond the count of three, so the 99 stays. The stored Today section describes
// yesterday and is skipped, and DayNums is still the file's count, not the two days filled.
TEST_F(WeatherInfoFileTest, OnTheNextDayTheDaysMoveAndTodayIsKept)
{
    ASSERT_TRUE(SaveWeatherInfo(file, ThreeDayForecast()));
    clock.Advance(1);
    TWeatherInfo read = Unknown();
    read.Today.Lsup = "kept";
    read.Days[2].hi = 99;
    LoadWeatherInfo(file, read);
    EXPECT_EQ(read.Today.Lsup, "kept");
    EXPECT_EQ(read.Today.Tmp, DEF_NULLVALUE);
    EXPECT_EQ(read.Days[0], ForecastDay(1));
    EXPECT_EQ(read.Days[1], ForecastDay(2));
    EXPECT_EQ(read.Days[2].hi, 99) << "days the file does not reach keep their contents";
    EXPECT_EQ(read.DayNums, 3);
}

// The first day wanted would be Day3, just past the last one stored, so nothing is copied. The
// update time and the count are taken all the same.
TEST_F(WeatherInfoFileTest, AForecastThreeDaysOldGivesNoDays)
{
    ASSERT_TRUE(SaveWeatherInfo(file, ThreeDayForecast()));
    clock.Advance(3);
    TWeatherInfo read = Unknown();
    LoadWeatherInfo(file, read);
    EXPECT_EQ(read.Days, Unknown().Days);
    EXPECT_EQ(read.LastUpdate, kWritten);
    EXPECT_EQ(read.DayNums, 3);
}

// The clock now stands 13.5 hours before the update time, but the calendar dates differ by one,
// and that is what counts. Day0 of the file lands in Days[1], and Days[0] has no source. It
// started out filled, so finding it unknown shows that it was reset.
TEST_F(WeatherInfoFileTest, AForecastFromALaterDayStartsWithAnUnknownDay)
{
    ASSERT_TRUE(SaveWeatherInfo(file, ThreeDayForecast()));
    clock.Advance(-1);
    TWeatherInfo read = ThreeDayForecast();
    LoadWeatherInfo(file, read);
    EXPECT_EQ(read.Days[0], Unknown().Days[0]);
    EXPECT_EQ(read.Days[1], ForecastDay(0));
    EXPECT_EQ(read.Days[2], ForecastDay(1));
    EXPECT_EQ(read.Today.Lsup, ThreeDayForecast().Today.Lsup) << "today is not read";
}

TEST_F(WeatherInfoFileTest, KeysAreFoundWithoutRegardToCaseAndBadValuesReadAsUnknown)
{
    // The update time has to be of today, or the Today section would be skipped.
    WriteText("[system]\r\nLastUpdate=" + FloatToText(kWritten) +
              "\r\n[Today]\r\nlsup=7:00\r\nTmp=abc\r\nFlik=3\r\nwType=sunny\r\nvis=far\r\nDESC=" +
              Utf8ToGb18030("晴") + "\r\n[Day0]\r\nhi=30\r\nam_desc=Fair\r\nnight_desc=" +
              Utf8ToGb18030("晴") + "\r\nam_wType=Fog\r\npm_wType=Nothing\r\nnight_hmid=x\r\n");
    TWeatherInfo read = ThreeDayForecast();
    LoadWeatherInfo(file, read);
    EXPECT_EQ(read.DayNums, 3) << "a file without a day count holds three days";
    EXPECT_EQ(read.Today.Lsup, "7:00");
    EXPECT_EQ(read.Today.Tmp, DEF_NULLVALUE);
    EXPECT_EQ(read.Today.flik, 3);
    // Keys ignore case but condition names do not: "sunny" is no known name.
    EXPECT_EQ(read.Today.wType, wtNA);
    EXPECT_EQ(read.Today.vis, DEF_NULLFLOAT);
    EXPECT_EQ(read.Today.desc, "晴");
    EXPECT_EQ(read.Days[0].hi, 30);
    EXPECT_EQ(read.Days[0].low, DEF_NULLVALUE);
    EXPECT_EQ(read.Days[0].am.Desc, "Fair");
    EXPECT_EQ(read.Days[0].am.wType, StrToWeatherType("Fog"));
    EXPECT_EQ(read.Days[0].pm.wType, wtNA);
    EXPECT_EQ(read.Days[0].night.Desc, "晴");
    EXPECT_EQ(read.Days[0].night.hmid, DEF_NULLVALUE);
    // The file has no Day1 section, but the day lies within the default count of three, so its
    // earlier contents are replaced by unknown values.
    EXPECT_EQ(read.Days[1], Unknown().Days[1]);
}

TEST_F(WeatherInfoFileTest, MoreThanTenDaysReadsTenAndKeepsTheCount)
{
    std::string text = "[system]\r\nDayNums=12\r\nLastUpdate=" + FloatToText(kWritten) + "\r\n";
    for (int day = 0; day < 12; ++day) {
        text += "[Day" + std::to_string(day) + "]\r\nhi=" + std::to_string(day) + "\r\n";
    }
    WriteText(text);
    TWeatherInfo read = Unknown();
    LoadWeatherInfo(file, read);
    // The count may exceed the ten days the record holds, so a loop over Days must not trust
    // DayNums alone as its limit.
    EXPECT_EQ(read.DayNums, 12);
    EXPECT_EQ(read.Days[9].hi, 9);
}

// The number parses and is kept as it is, but it lies so far from today that no stored day can
// match.
TEST_F(WeatherInfoFileTest, AnAbsurdUpdateTimeReadsNoDays)
{
    WriteText("[system]\r\nDayNums=3\r\nLastUpdate=1e300\r\n[Day0]\r\nhi=1\r\n");
    TWeatherInfo read = Unknown();
    LoadWeatherInfo(file, read);
    EXPECT_EQ(read.LastUpdate, 1e300);
    EXPECT_EQ(read.Days, Unknown().Days);
}

TEST_F(WeatherInfoFileTest, AFileOfGarbageReadsAsUnknown)
{
    // The length is given because the text contains a zero byte, which would otherwise end the
    // string early.
    WriteText(std::string("\xFF\xFE[system\x00]\r\n=\x81\r\n[Day0\r\nhi", 26));
    TWeatherInfo read = Unknown();
    LoadWeatherInfo(file, read);
    TWeatherInfo expected = Unknown();
    // The file exists, so the default count of three applies even though nothing in it can be
    // read.
    expected.DayNums = 3;
    EXPECT_EQ(read, expected);
}

TEST(WeatherInfoFileNameTest, TheCacheFileLivesInTheWritableFolder)
{
    // The paths are shared by the whole process, so they are put back at the end for the tests
    // that follow.
    const AppPaths saved = CurrentAppPaths();
    // Every other variable reads as empty, which keeps the result independent of the machine's
    // real environment.
    const auto environment = [](const char* name) {
        return std::string(name) == "XDG_CONFIG_HOME" ? std::string("/home/u/.config") : std::string();
    };
    SetAppPaths(ResolveAppPaths({"/opt/almanest", "/opt/almanest", false}, kProgramName, environment));
    EXPECT_EQ(WeatherInfoFile(), "/home/u/.config/Almanest/WeatherInfo.ini");
    SetAppPaths(ResolveAppPaths({"/opt/almanest", "/opt/almanest", true}, kProgramName, environment));
    EXPECT_EQ(WeatherInfoFile(), "/opt/almanest/WeatherInfo.ini");
    SetAppPaths(saved);
}

} // namespace
} // namespace almanest
