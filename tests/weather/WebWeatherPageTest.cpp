// Tests of the weather web page reader: the icon table, the days a page gives (today's layout and the later
// days', swapped temperatures, wind texts, the day limit) and the fetch through a loopback server, where a
// refused connection, an error status or a page without days leave the cache file as it was.
#include "weather/WebWeatherPage.h"

#include "foundation/calendar/DateTime.h"
#include "foundation/net/XmlHttpRequest.h"
#include "foundation/settings/IniFile.h"
#include "foundation/text/TextEncoding.h"
#include "support/LoopbackHttpServer.h"
#include "support/ProxyEnvironmentGuard.h"
#include "support/TestData.h"

#include <fstream>
#include <gtest/gtest.h>

namespace almanest {
namespace {

// One row of the icon table test: the icon text as it is cut from an image name, whether the night
// name is asked for, and the expected name and display text.
struct IconCase {
    const char* icon;
    bool night;
    const char* name;
    const char* desc;
};

class WebIconToWeatherNameTest : public testing::TestWithParam<IconCase> {};

TEST_P(WebIconToWeatherNameTest, GivesTheNameAndTheText)
{
    const TWebWeatherName name = WebIconToWeatherName(GetParam().icon, GetParam().night);
    EXPECT_EQ(name.Name, GetParam().name);
    EXPECT_EQ(name.Desc, GetParam().desc);
}

// The rows mark the edges of the table. "0" and "00" both read as icon zero, so a leading zero
// does not matter, and 28 still has a name while 29 does not. Icon 18 at night has a text but the
// name "NA", so the two results can be missing separately. Text that is no usable number gives
// "NA" with an empty text.
INSTANTIATE_TEST_SUITE_P(Icons, WebIconToWeatherNameTest,
                         testing::Values(IconCase{"0", false, "Sunny", "Fair"},
                                         IconCase{"00", true, "Night_Clear", "Fair"},
                                         IconCase{"18", true, "NA", "Fog"},
                                         IconCase{"21", false, "RainLight", "小雨-中雨"},
                                         IconCase{"28", true, "Night_Snow", "Heavy Snow"},
                                         IconCase{"29", false, "NA", ""}, IconCase{"-1", false, "NA", ""},
                                         IconCase{"x", false, "NA", ""}, IconCase{"", true, "NA", ""}));

// Today's block: the icon line, then the temperatures two lines and the wind three lines below it.
std::string TodayBlock(const std::string& dayIcon, const std::string& nightIcon,
                       const std::string& temperatures, const std::string& wind)
{
    // The day and night icons share one line, told apart by the "d" or "n" before the number. The
    // block adds the last degree sign itself, so callers pass "8℃/ -2" with a sign after the first
    // number only. Lines end in a bare line feed here and in a carriage return plus line feed in
    // the later blocks, so one page tests both.
    return "<li><img src=\"/m/i/icon_weather/42x30/d" + dayIcon +
           ".gif\"><img src=\"/m/i/icon_weather/42x30/n" + nightIcon +
           ".gif\"></li>\n<p>今天</p>\n<p><em class=\"no_today\">" + temperatures + "℃</em></p>\n<p><em>" +
           wind + "</em></p>\n";
}

// A later day's block: highest, lowest and wind on the second, third and fourth line below the icon.
std::string LaterBlock(const std::string& dayIcon, const std::string& hi, const std::string& low,
                       const std::string& wind)
{
    // The night icon is fixed at 00 because the tests vary only the day icon of later days.
    return "<li><img src=\"/m/i/icon_weather/42x30/d" + dayIcon +
           ".gif\"><img src=\"/m/i/icon_weather/42x30/n00.gif\"></li>\r\n<p>明天</p>\r\n<h3>高温：" + hi +
           "℃</h3>\r\n<h3>低温：" + low + "℃</h3>\r\n<h4 class=\"temp03_dn\">" + wind + "</h4>\r\n";
}

// A fixed clock lets the stored update time be compared exactly.
const TDateTime kNow = EncodeDateTime(2026, 12, 17, 8, 0, 0, 0);

class WebWeatherPageTest : public testing::Test {
protected:
    std::string Key(const std::string& section, const std::string& key) const
    {
        return IniFile(file_).ReadString(section, key, "<none>");
    }

    // The assertion macro needs a function returning void and leaves only this helper when it
    // fails; the calling test then goes on to its own checks.
    void Store(std::string_view page) const { ASSERT_TRUE(ReadWebWeatherPage(page).Store(file_.string())); }

    ClockOverride clock_{kNow};
    test::ScratchDir folder_;
    // Built from the scratch folder, so it must stay declared after it.
    std::filesystem::path file_ = folder_ / "test.ini";
};

TEST_F(WebWeatherPageTest, ReadsTodayAndTheLaterDays)
{
    // Three blocks cover three cases: plain values today, a highest of 3 below a lowest of 8, and
    // a day whose icon and highest are not numbers.
    Store("<html>\n" + TodayBlock("01", "07", "8℃/ -2", "北风3-4级") + LaterBlock("14", "3", "8", "无风向") +
          LaterBlock("x", "高", "-5", "东风无风向") + "</html>");
    // The count is 7 although the page has three blocks, so it does not follow the number of days
    // found.
    EXPECT_EQ(Key("system", "DayNums"), "7");
    EXPECT_EQ(Key("system", "LastUpdate"), FloatToText(kNow));
    EXPECT_EQ(Key("Day0", "am_wType"), "CloudyPartly");
    // The afternoon text comes from the day icon 01 as well; the night icon 07 feeds only the
    // night keys.
    EXPECT_EQ(Key("Day0", "pm_desc"), "Mostly Cloudy");
    EXPECT_EQ(Key("Day0", "night_wType"), "Night_Rain");
    EXPECT_EQ(Key("Day0", "night_desc"), "Light Rain");
    EXPECT_EQ(Key("Day0", "hi"), "8");
    EXPECT_EQ(Key("Day0", "low"), "-2");
    EXPECT_EQ(Key("Day0", "am_Wind_Direction"), "北风3-4级");
    // The wind text goes into the direction whole, and the level key is still written, with an
    // empty value.
    EXPECT_TRUE(IniFile(file_).KeyExists("Day0", "night_Wind_Level"));
    EXPECT_EQ(Key("Day0", "night_Wind_Level"), "");
    EXPECT_EQ(Key("Day1", "am_wType"), "SnowLight");
    EXPECT_EQ(Key("Day1", "hi"), "8") << "a highest below the lowest is swapped";
    EXPECT_EQ(Key("Day1", "low"), "3");
    EXPECT_EQ(Key("Day1", "pm_Wind_Direction"), "无风向") << "the bare text stays";
    EXPECT_EQ(Key("Day2", "am_wType"), "NA");
    EXPECT_EQ(Key("Day2", "hi"), "<none>") << "no integer, not written";
    EXPECT_EQ(Key("Day2", "low"), "-5");
    EXPECT_EQ(Key("Day2", "am_Wind_Direction"), "东风") << "a text containing it loses it";
}

TEST_F(WebWeatherPageTest, ReadsEightDaysAtMostAndLinesBeyondTheEndAsEmpty)
{
    // Today plus nine later blocks make ten, of which days 0 to 7 are stored. Each later block has
    // its own number as highest, so the 7 under Day7 shows that no block was skipped or counted
    // twice.
    std::string page = TodayBlock("00", "00", "5℃/ 1", "");
    for (int day = 1; day < 10; ++day)
        page += LaterBlock("02", std::to_string(day), "0", "南风");
    page += "<li><img src=\"/m/i/icon_weather/42x30/d03.gif\"></li>";
    Store(page);
    EXPECT_EQ(Key("Day7", "hi"), "7");
    EXPECT_EQ(Key("Day8", "hi"), "<none>");
    EXPECT_EQ(Key("system", "DayNums"), "7");

    // The whole page is one line, so the temperature and wind lines lie past its end and must read
    // as empty. Without a night icon the night name becomes "NA".
    Store("<img src=\"/m/i/icon_weather/42x30/d05.gif\">");
    EXPECT_EQ(Key("Day0", "am_wType"), "Thunderstorms");
    EXPECT_EQ(Key("Day0", "night_wType"), "NA");
}

class FetchWebWeatherTest : public WebWeatherPageTest {
protected:
    // The body runs after the base members exist, so the file path is ready. The seeded values
    // differ from those the tests fetch, so an unwanted or a missing write would show.
    FetchWebWeatherTest()
    {
        InitXmlHttp();
        std::ofstream(file_) << "[system]\nDayNums=3\n[Day0]\nhi=1\n";
    }
    ~FetchWebWeatherTest() override { FreeXmlHttp(); }

    test::ProxyEnvironmentGuard proxy_;
    test::LoopbackHttpServer server_;
};

TEST_F(FetchWebWeatherTest, StoresTheDaysOfTheFetchedPageAndKeepsOtherKeys)
{
    // Appended to the seeded file in GB18030, the encoding in which the settings text is kept; the
    // last check reads it back as UTF-8.
    std::ofstream(file_, std::ios::app) << Utf8ToGb18030("[City]\nCityName=潍坊\n");
    server_.SetResponse("/html/weather/1.shtml",
                        test::ScriptedHttpResponse::Ok(TodayBlock("09", "09", "20℃/ 12", "西风"),
                                                       "text/html; charset=utf-8"));
    EXPECT_TRUE(FetchWebWeather(server_.Url("/html/weather/1.shtml"), file_.string()));
    EXPECT_EQ(Key("Day0", "am_wType"), "RainHeavy");
    EXPECT_EQ(Key("Day0", "hi"), "20");
    EXPECT_EQ(Key("system", "DayNums"), "7");
    EXPECT_EQ(Key("City", "CityName"), "潍坊");
}

TEST_F(FetchWebWeatherTest, ABadAnswerStoresNothing)
{
    // Comparing bytes instead of keys also catches a rewrite that keeps the values but changes the
    // layout.
    const std::string before = test::ReadFileBytes(file_);
    server_.SetResponse("/damaged",
                        test::ScriptedHttpResponse::Ok("<html><p>维护中</p>\n</html>", "text/html"));
    server_.SetResponse("/empty", test::ScriptedHttpResponse::Ok("", "text/html"));
    // The body holds a readable day block, so only the status 500 can be the reason for refusing
    // it.
    server_.SetResponse("/error", test::ScriptedHttpResponse::Status(500, "Internal Server Error",
                                                                     TodayBlock("01", "01", "1℃/ 0", "")));
    // The last two addresses never reach the server: one names a port without a listener, the
    // other is blank.
    for (const std::string& url :
         {server_.Url("/damaged"), server_.Url("/empty"), server_.Url("/error"),
          "http://127.0.0.1:" + std::to_string(test::LoopbackHttpServer::UnusedPort()) + "/page",
          std::string(" ")}) {
        EXPECT_FALSE(FetchWebWeather(url, file_.string())) << url;
        EXPECT_EQ(test::ReadFileBytes(file_), before) << url;
    }
}

} // namespace
} // namespace almanest
