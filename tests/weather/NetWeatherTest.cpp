// Tests of the weather report action's page reader and report: the site's icon table, reading a forecast
// page (row layouts, swapped temperatures, wind texts, the eight-day limit), fetching it from a loopback
// server, and the messages of the report for a good page, damaged pages and a refused connection.
#include "weather/NetWeather.h"

#include "foundation/settings/IniKeys.h"
#include "foundation/text/TextEncoding.h"
#include "support/AppPathsSandbox.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestData.h"
#include "weather/NetWeatherReport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace almanest {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// --- The icon table ----------------------------------------------------------------------------------------

struct IconRow {
    // Expected wType codes by day and by night; icon 3, for example, must give 12 by day and 36 by
    // night.
    int day;
    int night;
    const char* text;
};

// The site's icons 0..28 as the report knows them.
const IconRow kIconRows[] = {
    {0, 31, "Fair"},           {2, 33, "Partly Sunny"},    {5, 34, "Mostly Cloudy"},
    {12, 36, "Thunder"},       {13, 36, "Thundershowers"}, {14, 36, "Thunderstorm"},
    {19, 37, "Sleet"},         {6, 35, "Light Rain"},      {7, 35, "Rain"},
    {8, 35, "Heavy Rain"},     {9, 35, "Showers"},         {10, 35, "Showers"},
    {11, 35, "Heavy Showers"}, {24, 37, "Snow Shower"},    {20, 37, "Light Snow"},
    {21, 37, "Snow"},          {23, 37, "Heavy Snow"},     {22, 37, "Heavy Snow"},
    {26, 38, "Fog"},           {18, 37, "Haze"},           {25, 38, "Haze"},
    {15, 35, "RainIcyLight"},  {16, 35, "RainIcy"},        {17, 35, "RainIcyHeavy"},
    {16, 35, "RainIcy"},       {17, 35, "RainIcyHeavy"},   {20, 37, "Flurries"},
    {21, 37, "Snow"},          {23, 37, "Heavy Snow"},
};

// Runs WeatherIconToCondition on a freshly initialised part. The marker text goes in after
// InitDayPartInfo, so the reset cannot wipe it, and a caller can tell from Desc whether the
// conversion wrote a text.
TDayPartInfo Condition(const std::string& icon, bool night)
{
    TDayPartInfo part;
    InitDayPartInfo(part);
    part.Desc = "kept";
    WeatherIconToCondition(icon, night, part);
    return part;
}

TEST(WeatherIconToConditionTest, EveryIconGivesItsDayAndNightCodeAndText)
{
    // A row's position is its icon number, so the order of kIconRows matters and repeated rows
    // must stay: icons 22 and 24 are both "RainIcy".
    for (int icon = 0; icon < static_cast<int>(std::size(kIconRows)); ++icon) {
        const IconRow& row = kIconRows[icon];
        EXPECT_EQ(Condition(std::to_string(icon), false).wType, row.day) << icon;
        EXPECT_EQ(Condition(std::to_string(icon), true).wType, row.night) << icon;
        EXPECT_EQ(Condition(std::to_string(icon), true).Desc, row.text) << icon;
    }
}

TEST(WeatherIconToConditionTest, AnythingElseIsUnknownAndKeepsTheText)
{
    // 29 is the first number past the table and -1 lies just below it. "7a" starts with a valid
    // icon, so a conversion that stopped at the first non-digit would wrongly give "Light Rain".
    for (const char* icon : {"29", "-1", "x", "", "7a"}) {
        for (const bool night : {false, true}) {
            const TDayPartInfo part = Condition(icon, night);
            EXPECT_EQ(part.wType, wtNA) << icon;
            EXPECT_EQ(part.Desc, "kept") << icon;
        }
    }
}

// --- Reading a page --------------------------------------------------------------------------------------

std::string DetailPage()
{
    return test::ReadFileBytes(test::TestDataPath("weather/report_detail.html"));
}

// What one page row must give. There is no afternoon column because pm is compared with am, and
// the night text is checked for the first day alone.
struct ExpectedDay {
    int hi;
    int low;
    int am;
    int night;
    const char* amText;
    const char* wind;
};

TEST(NetWeatherParsePageTest, ReadsEightDaysOfBothRowLayouts)
{
    // The page text goes straight to ParsePage and Get is not called, so the root is a mere
    // filler.
    TNetWeather weather("http://unused/");
    // An assertion, since after a failed read the comparisons below would only report days that
    // were not filled.
    ASSERT_TRUE(weather.ParsePage(DetailPage()));

    const ExpectedDay expected[] = {
        {25, 18, 6, 38, "Light Rain", "微风"}, // lowest above highest: swapped; "无风向" dropped
        {20, 12, 2, 31, "Partly Sunny", "无风向"},   {15, -3, 7, 36, "Rain", "北风3-4级"},
        {-2, -8, 20, 37, "Light Snow", "西北风4级"}, {5, 1, 0, 31, "Fair", "南风"},
        {6, 2, 5, 34, "Mostly Cloudy", "东风"},      {7, 3, 8, 35, "Heavy Rain", "北风"},
        {8, 4, 23, 37, "Heavy Snow", "西风"},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const TDayInfo& day = weather.Info.Days[i];
        EXPECT_EQ(day.hi, expected[i].hi) << i;
        EXPECT_EQ(day.low, expected[i].low) << i;
        EXPECT_EQ(day.am.wType, expected[i].am) << i;
        EXPECT_EQ(day.am.Desc, expected[i].amText) << i;
        EXPECT_EQ(day.night.wType, expected[i].night) << i;
        EXPECT_EQ(day.am.Wind.Direction, expected[i].wind) << i;
        // The row's one daytime condition fills both halves of the day, so the two parts must be
        // equal in every compared field.
        EXPECT_EQ(day.pm, day.am) << i;
    }
    EXPECT_EQ(weather.Info.Days[0].night.Desc, "Fog");

    // A freshly initialised day is the yardstick for "not touched": comparing Days[8] as a whole
    // catches any compared field that a ninth row might have changed.
    TDayInfo unread;
    InitDayInfo(unread);
    EXPECT_EQ(weather.Info.Days[8], unread) << "the ninth row is beyond the page's eight days";
}

TEST(NetWeatherParsePageTest, APageWithoutDayRowsIsNotAForecast)
{
    for (const char* page : {"", "<html><body>Service unavailable</body></html>\r\n", "\n\n"}) {
        // A new reader for each page keeps the result of one page from influencing the next.
        TNetWeather weather("http://unused/");
        EXPECT_FALSE(weather.ParsePage(page)) << page;
    }
}

TEST(NetWeatherParsePageTest, ARowWithoutTemperaturesLeavesThemUnknown)
{
    TNetWeather weather("http://unused/");
    // The temp-cn cell makes this line count as a day row, so the page is accepted although there
    // is no number on either side of the slash. It is also the page's first line, so a search for
    // icons in the lines above must cope with finding none.
    ASSERT_TRUE(weather.ParsePage("<td class=\"temp-cn\">℃ / ℃</td>"));
    EXPECT_EQ(weather.Info.Days[0].hi, DEF_NULLVALUE);
    EXPECT_EQ(weather.Info.Days[0].low, DEF_NULLVALUE);
    EXPECT_EQ(weather.Info.Days[0].am.wType, wtNA) << "no icon lines above the first line";
}

// --- The root setting --------------------------------------------------------------------------------------

TEST(NetWeatherRootTest, ComesFromTheSettingsAndEndsWithASlash)
{
    // In a new sandbox the root has not been set yet, which is why the first call gives the
    // default.
    test::AppPathsSandbox sandbox;
    EXPECT_EQ(NetWeatherRoot(), kDefaultNetWeatherRoot);
    // Written without a final slash: NetWeatherRoot() has to add it, so that a page name can be
    // appended directly.
    IniWriteString(kNetWeatherRootSection, kNetWeatherRootKey, "http://127.0.0.1:8080/site");
    EXPECT_EQ(NetWeatherRoot(), "http://127.0.0.1:8080/site/");
    // A blank value counts as unset; it must not turn into a root made of a blank and a slash.
    IniWriteString(kNetWeatherRootSection, kNetWeatherRootKey, " ");
    EXPECT_EQ(NetWeatherRoot(), kDefaultNetWeatherRoot);
}

// --- Fetching and reporting
// ----------------------------------------------------------------------------------

// The page of 北京: its name in GBK, percent-encoded.
constexpr char kBeijingPath[] = "/detail.php?city=%B1%B1%BE%A9";

// Stands in for the user's message display and keeps each call in order, so that a test can check
// the wording and also that nothing else was shown.
class RecordedMessages final : public INetWeatherMessages {
public:
    void Warning(const std::string& text) override { warnings.push_back(text); }
    void Report(const std::string& title, const std::string& text) override
    {
        // Title and text are joined with "|" so that one string comparison covers both.
        reports.push_back(title + "|" + text);
    }

    std::vector<std::string> warnings;
    std::vector<std::string> reports;
};

class NetWeatherFetchTest : public testing::Test {
protected:
    // The body runs after all members are built, so the setting lands in the sandbox and holds the
    // address the server really listens on. A TNetWeather built without arguments, and
    // ShowNetWeather, reach the loopback server through this setting.
    NetWeatherFetchTest() { IniWriteString(kNetWeatherRootSection, kNetWeatherRootKey, server_.Url("/")); }

    // The page as the site sends it: GBK, without a declared charset.
    void ServePage(const std::string& page)
    {
        // GB18030 encodes these Chinese characters with the same bytes as GBK, so the converted
        // text is what a GBK site would send. With no charset in the content type, the reader has
        // to get the encoding right without that hint.
        server_.SetResponse(kBeijingPath, test::ScriptedHttpResponse::Ok(Utf8ToGb18030(page), "text/html"));
    }
    // The name is fixed to 北京 because the name, not the id, selects kBeijingPath; cityId can
    // therefore vary without changing the served page. The online check is passed in as a
    // function, so a test decides its answer.
    bool Report(const std::string& cityId, bool online = true)
    {
        return ShowNetWeather(cityId, "北京", messages_, [online] { return online; });
    }

    // Declared first, so it is built before the other members and destroyed after them.
    test::AppPathsSandbox sandbox_;
    test::LoopbackHttpServer server_;
    RecordedMessages messages_;
};

TEST_F(NetWeatherFetchTest, GetFetchesThePageOfTheCityByName)
{
    ServePage(DetailPage());
    TNetWeather weather;
    // The name has to be set before Get, since the request address is made from it.
    weather.CityName = "北京";

    ASSERT_TRUE(weather.Get("101010100"));

    // An assertion, because the next line reads the first request and would run past the end of an
    // empty list.
    ASSERT_EQ(server_.Requests().size(), 1u);
    EXPECT_EQ(server_.Requests()[0].target, kBeijingPath);
    EXPECT_EQ(weather.CityID, "101010100");
    EXPECT_EQ(weather.Info.DayNums, 7);
    EXPECT_EQ(weather.Info.Days[0].am.Wind.Direction, "微风") << "the GBK page arrives as UTF-8";
}

TEST_F(NetWeatherFetchTest, ABlankCityIdFailsWithoutARequest)
{
    // The page is served and the name is set, so a request would succeed; the failure can then
    // come only from the blank id.
    ServePage(DetailPage());
    TNetWeather weather;
    weather.CityName = "北京";
    EXPECT_FALSE(weather.Get(" "));
    EXPECT_THAT(server_.Requests(), IsEmpty());

    // The same refusal seen through the report: an empty id ends in the general failure warning.
    EXPECT_FALSE(Report(""));
    EXPECT_THAT(messages_.warnings, ElementsAre(SNetWeatherFailed));
}

TEST_F(NetWeatherFetchTest, AnAnswerThatNeverComesFailsAtTheTimeLimit)
{
    server_.SetResponse(kBeijingPath, test::ScriptedHttpResponse::NeverAnswer());
    // The limit is the second argument, so the root has to be given too. 300 ms keeps the test
    // short while the server stays silent.
    TNetWeather weather(NetWeatherRoot(), std::chrono::milliseconds(300));
    weather.CityName = "北京";
    EXPECT_FALSE(weather.Get("101010100"));
}

TEST_F(NetWeatherFetchTest, TheReportShowsTodayAndTomorrow)
{
    ServePage(DetailPage());

    EXPECT_TRUE(Report("101010100"));

    EXPECT_THAT(messages_.warnings, IsEmpty());
    // The report puts the lowest temperature first and right-aligns each number to three places,
    // so 18 becomes " 18". The first day shows 18 to 25 although the page has them the other way
    // round, because ParsePage has already swapped them.
    EXPECT_THAT(messages_.reports, ElementsAre("北京 近两日天气预报|"
                                               "今日： 18°C ~  25°C\r\n白天：Light Rain\r\n晚上：Fog\r\n\r\n"
                                               "明日： 12°C ~  20°C\r\n白天：Partly Sunny\r\n晚上：Fair"));
}

TEST_F(NetWeatherFetchTest, APageOfOneDayShowsTomorrowUnknown)
{
    ServePage("<td class=\"temp-cn\">3℃ / -4℃</td>");

    EXPECT_TRUE(Report("101010100"));

    // The second day was not read and keeps its initial values, which are printed as they are.
    // -9999 is wider than the three places and so gets no padding, while -4 gets one blank and 3
    // gets two. The labels stay even when the condition texts are empty.
    EXPECT_THAT(messages_.reports, ElementsAre("北京 近两日天气预报|"
                                               "今日： -4°C ~   3°C\r\n白天：\r\n晚上：\r\n\r\n"
                                               "明日：-9999°C ~ -9999°C\r\n白天：\r\n晚上："));
}

// One way for a fetch to fail. It holds a function instead of a ready response because the refused
// connection changes the root setting, not what the server answers.
struct FailedFetch {
    const char* name;
    std::function<void(test::LoopbackHttpServer&)> serve;
};

class NetWeatherFailedFetchTest : public NetWeatherFetchTest,
                                  public testing::WithParamInterface<FailedFetch> {};

TEST_P(NetWeatherFailedFetchTest, ShowsTheFailureAndNoForecast)
{
    // Has to run before the report, and after the fixture's constructor has written the root,
    // which one case replaces.
    GetParam().serve(server_);

    EXPECT_FALSE(Report("101010100"));

    EXPECT_THAT(messages_.warnings, ElementsAre(SNetWeatherFailed));
    EXPECT_THAT(messages_.reports, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Pages, NetWeatherFailedFetchTest,
    testing::Values(FailedFetch{"EmptyPage",
                                [](test::LoopbackHttpServer& server) {
                                    // An answer that arrives successfully but holds nothing except
                                    // white space.
                                    server.SetResponse(kBeijingPath,
                                                       test::ScriptedHttpResponse::Ok(" \r\n", "text/html"));
                                }},
                    FailedFetch{"ErrorPage",
                                [](test::LoopbackHttpServer& server) {
                                    // A successful answer with real text but no day row, which is
                                    // what must make it fail.
                                    server.SetResponse(kBeijingPath,
                                                       test::ScriptedHttpResponse::Ok(
                                                           "<html>系统维护中</html>", "text/html"));
                                }},
                    FailedFetch{"PageCutBeforeItsRows",
                                [](test::LoopbackHttpServer& server) {
                                    // Everything up to the first temperature cell is kept, so the
                                    // page starts like a real forecast and still has no day row.
                                    // The bytes stay UTF-8 here, hence the declared charset.
                                    const std::string page = DetailPage();
                                    server.SetResponse(
                                        kBeijingPath, test::ScriptedHttpResponse::Ok(
                                                          page.substr(0, page.find("<td class=\"temp-cn\">")),
                                                          "text/html; charset=utf-8"));
                                }},
                    FailedFetch{"NotFound",
                                [](test::LoopbackHttpServer& server) {
                                    // The body is the complete good page, so only the 404 status
                                    // can cause the failure.
                                    server.SetResponse(kBeijingPath, test::ScriptedHttpResponse::Status(
                                                                         404, "Not Found", DetailPage()));
                                }},
                    FailedFetch{"RefusedConnection",
                                [](test::LoopbackHttpServer&) {
                                    // Replaces the root written by the fixture with a port on
                                    // which nothing listens, so the connection itself is refused.
                                    IniWriteString(
                                        kNetWeatherRootSection, kNetWeatherRootKey,
                                        "http://127.0.0.1:" +
                                            std::to_string(test::LoopbackHttpServer::UnusedPort()) + "/");
                                }}),
    [](const testing::TestParamInfo<FailedFetch>& info) { return std::string(info.param.name); });

TEST_F(NetWeatherFetchTest, OfflineTheReportSaysSoWithoutARequest)
{
    // A good page is ready, so if the offline check were skipped the report would succeed and the
    // test would notice.
    ServePage(DetailPage());

    EXPECT_FALSE(Report("101010100", false));

    // Being offline has a warning of its own, apart from the one for a failed fetch, and has to be
    // found out before a request is sent.
    EXPECT_THAT(messages_.warnings, ElementsAre(SNetWeatherOffline));
    EXPECT_THAT(messages_.reports, IsEmpty());
    EXPECT_THAT(server_.Requests(), IsEmpty());
}

} // namespace
} // namespace almanest
