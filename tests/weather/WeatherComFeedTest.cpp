// Tests of the XML weather feed reader: the icon table, the keys a feed answer writes, answers that are no
// feed (nothing stored changes), and the fetch through a loopback server.
#include "weather/WeatherComFeed.h"

#include "foundation/calendar/DateTime.h"
#include "foundation/settings/IniFile.h"
#include "support/AppPathsSandbox.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestData.h"
#include "weather/WeatherInfoFile.h"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <regex>

namespace almanest {
namespace {

using testing::HasSubstr;

// The fixtures hold the clock at this moment, so the stored update time can be compared exactly.
const TDateTime kNow = EncodeDateTime(2024, 5, 10, 7, 30, 0, 0);

struct IconCase {
    const char* icon;
    const char* name;
};

class WeatherComIconToNameTest : public testing::TestWithParam<IconCase> {};

TEST_P(WeatherComIconToNameTest, GivesTheConditionName)
{
    EXPECT_EQ(WeatherComIconToName(GetParam().icon), GetParam().name);
}

// 0 and 47 are the ends of the table; 48 and -1 lie just outside it, and text or nothing at all
// must also give "NA".
INSTANTIATE_TEST_SUITE_P(Icons, WeatherComIconToNameTest,
                         testing::Values(IconCase{"0", "ShowerHeavy"}, IconCase{"28", "CloudyMostly"},
                                         IconCase{"32", "Sunny"}, IconCase{"47", "Night_Thunderstorms"},
                                         IconCase{"48", "NA"}, IconCase{"-1", "NA"}, IconCase{"x", "NA"},
                                         IconCase{"", "NA"}));

class WeatherComXmlTest : public testing::Test {
protected:
    std::string Key(const std::string& section, const std::string& key) const
    {
        return IniFile(file_).ReadString(section, key, "<none>");
    }

    ClockOverride clock_{kNow};
    test::ScratchDir folder_;
    // Built from folder_, which therefore has to be declared above it.
    std::string file_ = (folder_ / "WeatherInfo.ini").string();
};

TEST_F(WeatherComXmlTest, WritesTheCurrentConditions)
{
    ASSERT_TRUE(
        WeatherComXmlToIni(test::ReadFileBytes(test::TestDataPath("weather/feed_city.xml")), file_).Ok);

    // The count is 10 even though this feed leaves Day2 without a section, so code that goes by
    // DayNums has to cope with missing days.
    EXPECT_EQ(Key("system", "DayNums"), "10");
    EXPECT_EQ(Key("system", "LastUpdate"), FloatToText(kNow));
    EXPECT_EQ(Key("Today", "lsup"), "5/10/24 7:00 AM Local Time");
    // Checked apart from the value: an unknown current temperature is stored as an empty key, not
    // left out.
    EXPECT_TRUE(IniFile(file_).KeyExists("Today", "Tmp"));
    EXPECT_EQ(Key("Today", "Tmp"), ""); // "N/A"
    EXPECT_EQ(Key("Today", "Flik"), "18");
    EXPECT_EQ(Key("Today", "Desc"), "Mostly Cloudy");
    EXPECT_EQ(Key("Today", "wType"), "CloudyMostly");
    EXPECT_EQ(Key("Today", "bar_Value"), "1008.5");
    EXPECT_EQ(Key("Today", "bar_Desc"), "falling");
    EXPECT_EQ(Key("Today", "Wind_Speed"), "10");
    // The level goes with the speed: 10 gives 3 here, and in the day parts 4 gives 2 and 0 gives
    // 0.
    EXPECT_EQ(Key("Today", "Wind_Level"), "3");
    EXPECT_EQ(Key("Today", "Wind_Direction"), "SSW");
    EXPECT_EQ(Key("Today", "hmid"), "70");
    EXPECT_EQ(Key("Today", "vis"), "8.5");
    EXPECT_EQ(Key("Today", "uv_value"), "2");
    EXPECT_EQ(Key("Today", "uv_Desc"), "Low");
    EXPECT_EQ(Key("Today", "dewp"), "12");

    // The loader reads the empty temperature as unknown.
    TWeatherInfo info;
    // The structure is initialised before loading, so fields for which the file has no key hold
    // defined values.
    InitWeatherInfo(info);
    LoadWeatherInfo(file_, info);
    EXPECT_EQ(info.Today.Tmp, DEF_NULLVALUE);
    EXPECT_EQ(info.Today.flik, 18);
    // The name "CloudyMostly" in the file comes back as condition code 3.
    EXPECT_EQ(info.Today.wType, 3);
    EXPECT_EQ(info.DayNums, 10);
}

TEST_F(WeatherComXmlTest, WritesTheDayPartsOnlyWhatTheFeedGivesAndTheNightPartsAlways)
{
    ASSERT_TRUE(
        WeatherComXmlToIni(test::ReadFileBytes(test::TestDataPath("weather/feed_city.xml")), file_).Ok);

    // Day 0 gets no key for its high, unlike the current temperature, which is written as an empty
    // value.
    EXPECT_EQ(Key("Day0", "hi"), "<none>");
    EXPECT_EQ(Key("Day0", "low"), "15");
    // The feed's one daytime part is written twice, so morning and afternoon must have the same
    // values.
    for (const std::string part : {"am_", "pm_"}) {
        EXPECT_EQ(Key("Day0", part + "wType"), "Sunny");
        EXPECT_EQ(Key("Day0", part + "desc"), "Sunny");
        EXPECT_EQ(Key("Day0", part + "Wind_Speed"), "4");
        EXPECT_EQ(Key("Day0", part + "Wind_Direction"), "nne");
        EXPECT_EQ(Key("Day0", part + "Wind_Level"), "2");
        EXPECT_EQ(Key("Day0", part + "ppcp"), "10");
        EXPECT_EQ(Key("Day0", part + "hmid"), "40");
        // Day 1 gives no speed, direction, description or chance of rain.
        EXPECT_EQ(Key("Day1", part + "wType"), "RainHeavy");
        EXPECT_EQ(Key("Day1", part + "desc"), "<none>");
        EXPECT_EQ(Key("Day1", part + "Wind_Speed"), "<none>");
        EXPECT_EQ(Key("Day1", part + "Wind_Direction"), "<none>");
        EXPECT_EQ(Key("Day1", part + "Wind_Level"), "<none>");
        EXPECT_EQ(Key("Day1", part + "ppcp"), "<none>");
        EXPECT_EQ(Key("Day1", part + "hmid"), "60");
    }
    EXPECT_EQ(Key("Day0", "night_wType"), "Night_Thunderstorms");
    EXPECT_EQ(Key("Day0", "night_desc"), "Scattered T-Storms");
    EXPECT_EQ(Key("Day0", "night_Wind_Speed"), "0");
    EXPECT_EQ(Key("Day0", "night_Wind_Direction"), "calm");
    EXPECT_EQ(Key("Day0", "night_Wind_Level"), "0");
    // Night keys are written even when the feed gives no value, with -1 in its place; in the day
    // parts such a key is left out.
    EXPECT_EQ(Key("Day0", "night_ppcp"), "-1");
    EXPECT_EQ(Key("Day0", "night_hmid"), "85");
    EXPECT_EQ(Key("Day1", "hi"), "24");
    EXPECT_EQ(Key("Day1", "night_wType"), "NA");
    EXPECT_EQ(Key("Day1", "night_Wind_Level"), "12");
    EXPECT_EQ(Key("Day1", "night_ppcp"), "30");
    EXPECT_EQ(Key("Day1", "night_hmid"), "-1");
    // The day numbered 12 lies outside the ten days.
    EXPECT_FALSE(IniFile(file_).SectionExists("Day12"));
    EXPECT_FALSE(IniFile(file_).SectionExists("Day2"));
}

TEST_F(WeatherComXmlTest, AVisibilityThatIsNoNumberEndsTheCurrentConditionsThere)
{
    // The uv index and dew point are good values, yet they must be missing from the file: reading
    // the current conditions stops at "Unlimited". What was read before it stays, the forecast
    // days are still read, and the result counts as a success.
    const char* feed =
        "<weather><cc><tmp>20</tmp><hmid>50</hmid><vis>Unlimited</vis><uv><i>3</i></uv>"
        "<dewp>9</dewp></cc><dayf><day d=\"0\"><hi>25</hi><low>14</low></day></dayf></weather>";
    ASSERT_TRUE(WeatherComXmlToIni(feed, file_).Ok);
    EXPECT_EQ(Key("Today", "Tmp"), "20");
    EXPECT_EQ(Key("Today", "hmid"), "50");
    EXPECT_EQ(Key("Today", "vis"), "<none>");
    EXPECT_EQ(Key("Today", "uv_value"), "<none>");
    EXPECT_EQ(Key("Today", "dewp"), "<none>");
    EXPECT_EQ(Key("Day0", "hi"), "25");
}

TEST_F(WeatherComXmlTest, KeepsTheOtherKeysOfTheFile)
{
    // Covers three situations: City is a key the feed does not write, dewp is one it replaces (1
    // becomes 12), and [Extra] is a section it does not touch.
    std::ofstream(file_) << "[Today]\nCity=Old\ndewp=1\n[Extra]\nKeep=yes\n";
    ASSERT_TRUE(
        WeatherComXmlToIni(test::ReadFileBytes(test::TestDataPath("weather/feed_city.xml")), file_).Ok);
    EXPECT_EQ(Key("Today", "City"), "Old");
    EXPECT_EQ(Key("Extra", "Keep"), "yes");
    EXPECT_EQ(Key("Today", "dewp"), "12");
}

class WeatherComBadAnswerTest : public WeatherComXmlTest, public testing::WithParamInterface<const char*> {};

TEST_P(WeatherComBadAnswerTest, FailsWithAMessageAndChangesNothing)
{
    // Binary mode and CR LF allow a comparison byte by byte, so even rewriting the same keys in
    // another form would show. The values also differ from what a good feed would store, such as a
    // DayNums of 10.
    const std::string before = "[system]\r\nLastUpdate=45000\r\nDayNums=3\r\n[Today]\r\nTmp=5\r\n";
    std::ofstream(file_, std::ios::binary) << before;

    const TWeatherReadResult result = WeatherComXmlToIni(GetParam(), file_);

    EXPECT_FALSE(result.Ok);
    EXPECT_FALSE(result.Error.empty());
    EXPECT_EQ(test::ReadFileBytes(file_), before);
}

// The third answer has a usable temperature in front of its broken markup, so nothing may be
// stored until the whole text has been parsed. The fourth is well-formed XML that is not a feed.
INSTANTIATE_TEST_SUITE_P(Answers, WeatherComBadAnswerTest,
                         testing::Values("", "  \r\n", "<weather><cc><tmp>5</tmp></weather>",
                                         "<error><err type=\"100\">Invalid key</err></error>",
                                         "Service unavailable"));

// Sends the feed's requests to the loopback server by changing the host setting, which lasts
// beyond a single test.
class GetWeatherComPluginsTest : public testing::Test {
protected:
    void SetUp() override { SetWeatherFeedHost(server_.Url("")); }
    // Puts the earlier host back, since later tests would otherwise ask a server that no longer
    // exists.
    void TearDown() override { SetWeatherFeedHost(savedHost_); }

    ClockOverride clock_{kNow};
    test::AppPathsSandbox sandbox_;
    test::LoopbackHttpServer server_;
    // Initialised while the fixture is built, before SetUp replaces the host, so it holds the
    // earlier value.
    std::string savedHost_ = WeatherFeedHost();
    // Inside the sandbox, because the plug-in call refuses a cache file outside the program's
    // folders.
    std::string file_ = (sandbox_.folder() / "WeatherInfo.ini").string();
};

TEST_F(GetWeatherComPluginsTest, FetchesTheCityAndStoresTheAnswer)
{
    const std::string feed = test::ReadFileBytes(test::TestDataPath("weather/feed_city.xml"));
    // Answers whatever address is asked for, so the address is checked afterwards from the
    // recorded request. The handler refers to the local feed text, which must outlive the last
    // request.
    server_.SetHandler([&](const test::RecordedHttpRequest&) {
        return test::ScriptedHttpResponse::Ok(feed, "text/xml; charset=utf-8");
    });

    ASSERT_TRUE(GetWeatherComPlugins("WeatherInfoFile=" + file_ + ";CityCode=TEST0001").Ok);

    const std::vector<test::RecordedHttpRequest> requests = server_.Requests();
    // An assertion, because the check below reads the first request.
    ASSERT_EQ(requests.size(), 1u);
    // The same request number goes into "par" and "key".
    EXPECT_TRUE(std::regex_match(
        requests[0].Path(),
        std::regex(R"(/weather/local/TEST0001\?cc=\*&dayf=10&par=(\d+)&prod=xoap&key=\1&unit=m)")))
        << requests[0].Path();
    TWeatherInfo info;
    InitWeatherInfo(info);
    LoadWeatherInfo(file_, info);
    EXPECT_EQ(info.Today.desc, "Mostly Cloudy");
}

TEST_F(GetWeatherComPluginsTest, NoAnswerFailsAndWritesNothing)
{
    // No response has been set for this address, so the fetch fails; the message has to name the
    // path that was asked for.
    const TWeatherReadResult result = GetWeatherComPlugins("WeatherInfoFile=" + file_ + ";CityCode=TEST0001");
    EXPECT_FALSE(result.Ok);
    EXPECT_THAT(result.Error, HasSubstr("/weather/local/TEST0001"));
    // A failed fetch must not leave an empty cache file behind either.
    EXPECT_FALSE(std::filesystem::exists(file_));
}

TEST_F(GetWeatherComPluginsTest, ACacheFileOutsideTheProgramFoldersIsRefusedBeforeAnyFetch)
{
    test::ScratchDir elsewhere;
    const std::string outside = (elsewhere / "WeatherInfo.ini").string();
    // An absolute path in another folder, a relative path that climbs out with "..", and an empty
    // path.
    const std::vector<std::string> optionTexts{
        "WeatherInfoFile=" + outside, "WeatherInfoFile=../../etc/WeatherInfo.ini", "WeatherInfoFile="};
    for (const std::string& options : optionTexts) {
        const TWeatherReadResult result = GetWeatherComPlugins(options + ";CityCode=TEST0001");
        EXPECT_FALSE(result.Ok) << options;
        EXPECT_FALSE(result.Error.empty());
    }
    // With no request recorded, the path must have been checked before the fetch and not just
    // before writing.
    EXPECT_TRUE(server_.Requests().empty());
    EXPECT_FALSE(std::filesystem::exists(outside));
}

} // namespace
} // namespace almanest
