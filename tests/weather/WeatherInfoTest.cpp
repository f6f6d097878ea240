// Tests of the forecast record: condition names, resetting to unknown values and merging known values.
#include "weather/WeatherInfo.h"

#include <gtest/gtest.h>

namespace almanest {
namespace {

// The round trip also shows that no two codes share a name, since one of them would then read back
// as the other. NA itself is included.
TEST(WeatherTypeTest, EveryCodeReadsBackFromItsName)
{
    for (int code = 0; code <= wtNA; ++code) {
        EXPECT_EQ(StrToWeatherType(WeatherTypeToStr(code)), code) << WeatherTypeToStr(code);
    }
    EXPECT_EQ(WeatherTypeToStr(0), "Sunny");
    EXPECT_EQ(WeatherTypeToStr(24), "SnowWindy");
    EXPECT_EQ(WeatherTypeToStr(37), "Night_Snow");
}

// Codes past the end and negative ones are covered by the same fallback. Names must match exactly,
// so a small first letter or a leading blank is enough to make one unknown.
TEST(WeatherTypeTest, UnknownCodesAndNamesAreNA)
{
    EXPECT_EQ(WeatherTypeToStr(wtNA), "NA");
    EXPECT_EQ(WeatherTypeToStr(39), "NA");
    EXPECT_EQ(WeatherTypeToStr(200), "NA");
    EXPECT_EQ(WeatherTypeToStr(-1), "NA");
    EXPECT_EQ(StrToWeatherType("sunny"), wtNA);
    EXPECT_EQ(StrToWeatherType(" Sunny"), wtNA);
    EXPECT_EQ(StrToWeatherType(""), wtNA);
}

// Fields get known values first so that the reset can be seen. City and day count survive it, so
// code that reuses a record must set DayNums itself.
TEST(InitWeatherInfoTest, EverythingUnknownExceptCityAndDayCount)
{
    TWeatherInfo info;
    info.City.CityName = "北京";
    info.DayNums = 7;
    info.LastUpdate = 45422.5;
    info.Today.Lsup = "9:00";
    info.Days[9].night.Wind.Level = "3级";
    InitWeatherInfo(info);

    EXPECT_EQ(info.City.CityName, "北京");
    EXPECT_EQ(info.DayNums, 7);
    EXPECT_EQ(info.LastUpdate, 0);
    EXPECT_EQ(info.Today.Lsup, "");
    EXPECT_EQ(info.Today.Tmp, DEF_NULLVALUE);
    EXPECT_EQ(info.Today.Wind.Speed, DEF_NULLVALUE);
    EXPECT_EQ(info.Today.uv.Value, DEF_NULLVALUE);
    EXPECT_EQ(info.Today.vis, DEF_NULLFLOAT);
    EXPECT_EQ(info.Today.wType, wtNA);
    for (const TDayInfo& day : info.Days) {
        EXPECT_EQ(day.hi, DEF_NULLVALUE);
        EXPECT_EQ(day.night.wType, wtNA);
        EXPECT_EQ(day.night.Wind, (TWind{"", "", DEF_NULLVALUE}));
        EXPECT_EQ(day.am.ppcp, DEF_NULLVALUE);
    }
}

// A target that knows everything and a source that knows nothing until a test says otherwise.
class MergeWeatherInfoTest : public ::testing::Test {
protected:
    MergeWeatherInfoTest()
    {
        InitWeatherInfo(source);
        target.LastUpdate = 45422.25;
        target.DayNums = 3;
        target.City.CityName = "上海";
        target.Today = {"8:00", 18,   17,        "多云", 5, {"1012", "稳定"}, {"东风", "2级", 7},
                        60,     10.5, {3, "弱"}, 9};
        for (TDayInfo& day : target.Days) {
            day = {25,
                   15,
                   {5, "多云", {"东风", "2级", 7}, 10, 50},
                   {6, "小雨", {}, 80, 90},
                   {31, "晴", {}, 0, 40}};
        }
        // Copied last, so that it holds the filled target for comparison after the merge.
        before = target;
    }

    TWeatherInfo target;
    TWeatherInfo source;
    TWeatherInfo before;
};

TEST_F(MergeWeatherInfoTest, AnUnknownSourceChangesNothing)
{
    // With the full count each day is visited, so the unknown values are tested in all of them.
    source.DayNums = kWeatherDays;
    MergeWeatherInfo(target, source);
    // The count has no unknown value: the larger one wins, so it is the one expected change.
    before.DayNums = kWeatherDays;
    EXPECT_EQ(target, before);
}

TEST_F(MergeWeatherInfoTest, KnownValuesReplaceTheTargetsAndCityStays)
{
    source.LastUpdate = 45423.5;
    source.DayNums = 2;
    source.City.CityName = "广州";
    source.Today.Tmp = 20;
    source.Today.flik = 19;
    source.Today.desc = "晴";
    // Zero is a real reading for visibility and humidity. Only DEF_NULLFLOAT and DEF_NULLVALUE
    // stand for unknown there.
    source.Today.vis = 0;
    source.Today.hmid = 0;
    source.Days[1].hi = 30;
    source.Days[1].pm.wType = 14;
    source.Days[1].pm.Desc = "雷阵雨";
    MergeWeatherInfo(target, source);

    EXPECT_EQ(target.LastUpdate, 45423.5);
    EXPECT_EQ(target.City.CityName, "上海");
    EXPECT_EQ(target.Today.Tmp, 20);
    EXPECT_EQ(target.Today.flik, 19);
    EXPECT_EQ(target.Today.desc, "晴");
    EXPECT_EQ(target.Today.vis, 0);
    EXPECT_EQ(target.Today.hmid, 0);
    EXPECT_EQ(target.Today.Lsup, before.Today.Lsup);
    EXPECT_EQ(target.Days[1].hi, 30);
    EXPECT_EQ(target.Days[1].low, 15);
    EXPECT_EQ(target.Days[1].pm.wType, 14);
    EXPECT_EQ(target.Days[1].pm.Desc, "雷阵雨");
    EXPECT_EQ(target.Days[1].pm.ppcp, 80);
    EXPECT_EQ(target.DayNums, 3) << "the day count only grows";
}

// The source lacks the felt temperature, so neither value is taken and the target keeps 18 and 17.
// Taking 20 alone would pair it with a felt temperature from another reading.
TEST_F(MergeWeatherInfoTest, TemperatureAndFeltTemperatureGoTogether)
{
    source.Today.Tmp = 20;
    MergeWeatherInfo(target, source);
    EXPECT_EQ(target.Today.Tmp, 18);
    EXPECT_EQ(target.Today.flik, 17);
}

// Index and description are decided separately: the 0 is passed over and 3 stays, while the text
// is replaced because it is not empty.
TEST_F(MergeWeatherInfoTest, UltravioletIndexZeroIsNotTaken)
{
    source.Today.uv.Value = 0;
    source.Today.uv.Desc = "无";
    MergeWeatherInfo(target, source);
    EXPECT_EQ(target.Today.uv.Value, 3);
    EXPECT_EQ(target.Today.uv.Desc, "无");
}

// The source's count limits which days are looked at, so the known high of 40 is ignored.
TEST_F(MergeWeatherInfoTest, ASourceWithoutDaysTouchesNoDay)
{
    source.DayNums = 0;
    source.Days[0].hi = 40;
    MergeWeatherInfo(target, source);
    EXPECT_EQ(target.Days[0].hi, 25);
    EXPECT_EQ(target.DayNums, 3);
}

// A wind is taken as one unit, never field by field. A speed of 5 without texts clears the
// target's direction and level, and a direction alone brings its speed of 0 along. Empty texts
// with speed 0 say nothing, so that wind is not taken.
TEST_F(MergeWeatherInfoTest, AWindThatSaysAnythingReplacesTheWholeWind)
{
    source.DayNums = 1;
    source.Today.Wind = {"", "", 5};
    source.Days[0].am.Wind = {"北风", "", 0};
    source.Days[0].pm.Wind = {"", "", 0};
    MergeWeatherInfo(target, source);
    EXPECT_EQ(target.Today.Wind, (TWind{"", "", 5}));
    EXPECT_EQ(target.Days[0].am.Wind, (TWind{"北风", "", 0}));
    EXPECT_EQ(target.Days[0].pm.Wind, before.Days[0].pm.Wind);
}

// The merge stops at the last day of the record, Days[9], while the count of 15 is still carried
// over. DayNums is therefore no valid bound for indexing Days.
TEST_F(MergeWeatherInfoTest, ADayCountBeyondTheRecordMergesTenDays)
{
    source.DayNums = 15;
    source.Days[9].low = -3;
    MergeWeatherInfo(target, source);
    EXPECT_EQ(target.Days[9].low, -3);
    EXPECT_EQ(target.DayNums, 15);
}

} // namespace
} // namespace almanest
