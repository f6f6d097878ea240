// Tests of the HTML weather site reader: icon names, the city link and session, the forecast and wind
// pages, pages that are no forecast (nothing stored changes), and the three fetches through a loopback
// server.
#include "weather/WeatherOnlineSite.h"

#include "foundation/calendar/DateTime.h"
#include "foundation/settings/IniFile.h"
#include "support/AppPathsSandbox.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestData.h"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace almanest {
namespace {

// A fixed moment lets the stored update time be compared as exact text.
const TDateTime kNow = EncodeDateTime(2024, 5, 10, 7, 30, 0, 0);

std::string Fixture(const std::string& name)
{
    return test::ReadFileBytes(test::TestDataPath("weather/" + name));
}

struct IconCase {
    const char* gifName; // the six characters in front of ".gif"
    const char* name;
};

class WeatherOnlineIconTest : public testing::TestWithParam<IconCase> {};

// The raw name is trimmed before the lookup: "ms_r2_" becomes "ms_r2", which means Rain, and
// "mm____" becomes "mm". A name of blanks only loses its last character and matches no condition,
// as does an empty one.
TEST_P(WeatherOnlineIconTest, GivesTheConditionName)
{
    EXPECT_EQ(WeatherOnlineIconToName(TrimIconName(GetParam().gifName)), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Icons, WeatherOnlineIconTest,
                         testing::Values(IconCase{"ms_r2_", "Rain"},
                                         IconCase{"mm____", "Night_CloudyLightPartly"},
                                         IconCase{"xx____", "NA"}, IconCase{"so____", "Sunny"},
                                         IconCase{"bws1__", "ShowerLight"}, IconCase{"mssn3_", "SnowHeavy"},
                                         IconCase{"wbg3__", "Thunderstorms"}, IconCase{"xxr1__", "RainLight"},
                                         IconCase{"      ", "NA"}, IconCase{"", "NA"}));

// The last character goes whatever it is: "mm___x" loses the x and then three underscores. An
// underscore further inside, as in "ms_r2", stays. An empty name must not be cut at all.
TEST(TrimIconNameTest, DropsTheLastCharacterAndTheUnderscoresBeforeIt)
{
    EXPECT_EQ(TrimIconName("ms_r2_"), "ms_r2");
    EXPECT_EQ(TrimIconName("mm___x"), "mm");
    EXPECT_EQ(TrimIconName(""), "");
}

class WeatherOnlinePagesTest : public testing::Test {
protected:
    // Links are built from the server address, which is shared by the whole process. The old
    // address is captured when the fixture is constructed, before this call, so TearDown can
    // restore it.
    void SetUp() override { SetWeatherServer("http://site.test"); }
    void TearDown() override { SetWeatherServer(savedServer_); }

    std::string Key(const std::string& section, const std::string& key) const
    {
        // The default text tells a missing key from one stored with an empty value.
        return IniFile(file_).ReadString(section, key, "<none>");
    }

    std::string savedServer_ = WeatherServer();
    ClockOverride clock_{kNow};
    test::ScratchDir folder_;
    std::string file_ = (folder_ / "WeatherInfo.ini").string();
};

// The link starts with the configured server, and the session is its SID parameter. Both functions
// answer with an empty string when they find nothing, as with the city page, which has no such
// link.
TEST_F(WeatherOnlinePagesTest, FindsTheCityLinkAndItsSession)
{
    const std::string link = WeatherOnlineCityLink(Fixture("site_region.html"));
    EXPECT_EQ(link, "http://site.test/cgi-bin/citybild?LANG=cn&WMO=54511&SID=abc123");
    EXPECT_EQ(WeatherOnlineSessionId(link), "abc123");
    EXPECT_EQ(WeatherOnlineCityLink(Fixture("site_city.html")), "");
    EXPECT_EQ(WeatherOnlineSessionId("http://site.test/cgi-bin/citybild?WMO=1"), "");
}

TEST_F(WeatherOnlinePagesTest, ReadsTemperaturesAndConditionsInPageOrder)
{
    ASSERT_TRUE(WeatherOnlinePageToIni(Fixture("site_city.html"), file_).Ok);

    EXPECT_EQ(Key("system", "DayNums"), "3");
    EXPECT_EQ(Key("system", "LastUpdate"), FloatToText(kNow));
    struct DayKeys {
        const char* low;
        const char* hi;
        const char* am;
        const char* amDesc;
        const char* pm;
        const char* night;
    };
    const DayKeys days[] = {{"-3", "8", "Rain", "light rain", "ShowerLight", "Night_CloudyLightPartly"},
                            {"1", "12", "Sunny", "sunny", "CloudyPartly", "NA"},
                            {"5", "15", "SnowHeavy", "heavy snow", "Cloudy", "Night_Clear"}};
    for (int i = 0; i < 3; ++i) {
        const std::string section = "Day" + std::to_string(i);
        EXPECT_EQ(Key(section, "low"), days[i].low) << section;
        EXPECT_EQ(Key(section, "hi"), days[i].hi) << section;
        EXPECT_EQ(Key(section, "am_wType"), days[i].am) << section;
        EXPECT_EQ(Key(section, "am_desc"), days[i].amDesc) << section;
        EXPECT_EQ(Key(section, "pm_wType"), days[i].pm) << section;
        EXPECT_EQ(Key(section, "night_wType"), days[i].night) << section;
    }
    EXPECT_EQ(Key("Day0", "night_desc"), "mostly clear");
}

// Three days with three parts each make nine cells. Exactly three sections means that no further
// cell opened a Day3.
TEST_F(WeatherOnlinePagesTest, WritesOnlyTheFirstNineWindCells)
{
    ASSERT_TRUE(WeatherOnlineWindToIni(Fixture("site_wind.html"), file_).Ok);

    EXPECT_EQ(Key("Day0", "am_Wind_Direction"), "NE");
    EXPECT_EQ(Key("Day0", "am_Wind_Level"), "3");
    EXPECT_EQ(Key("Day2", "am_Wind_Direction"), "N");
    EXPECT_EQ(Key("Day0", "pm_Wind_Level"), "4");
    EXPECT_EQ(Key("Day2", "night_Wind_Direction"), "W");
    EXPECT_EQ(Key("Day2", "night_Wind_Level"), "6");
    EXPECT_EQ(IniFile(file_).Sections().size(), 3u);
    // The wind page must not set the update time, which belongs to the forecast page.
    EXPECT_FALSE(IniFile(file_).KeyExists("system", "LastUpdate"));
}

// The base fixture already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in Test a second time.
class WeatherOnlineBadPageTest : public WeatherOnlinePagesTest,
                                 public testing::WithParamInterface<const char*> {};

// The stored file is compared byte for byte, so merely rewriting the same values in another layout
// would fail too. Both readers run on the same file before the comparison, so neither may touch
// it.
TEST_P(WeatherOnlineBadPageTest, FailsWithAMessageAndChangesNothing)
{
    const std::string before = "[system]\r\nLastUpdate=45000\r\nDayNums=3\r\n[Day0]\r\nlow=5\r\n";
    std::ofstream(file_, std::ios::binary) << before;

    const TWeatherReadResult page = WeatherOnlinePageToIni(GetParam(), file_);
    const TWeatherReadResult wind = WeatherOnlineWindToIni(GetParam(), file_);

    EXPECT_FALSE(page.Ok);
    EXPECT_FALSE(page.Error.empty());
    EXPECT_FALSE(wind.Ok);
    EXPECT_FALSE(wind.Error.empty());
    EXPECT_EQ(test::ReadFileBytes(file_), before);
}

// Nothing at all, only white space, and a proper HTML page without any forecast are each to be
// refused.
INSTANTIATE_TEST_SUITE_P(Pages, WeatherOnlineBadPageTest,
                         testing::Values("", " \r\n ", "<html><body>Service unavailable</body></html>"));

// The fetch takes its settings from the options text and changes the shared server address on the
// way, so that address is saved at construction and restored afterwards. The sandbox must be
// declared before the file path made from it.
class GetWeatherOnlinePluginsTest : public testing::Test {
protected:
    void TearDown() override { SetWeatherServer(savedServer_); }

    std::string Options() const
    {
        // The loopback server's own address goes in as WeatherServer, which keeps the requests on
        // this machine.
        return "WeatherInfoFile=" + file_ + ";CityCode=54511;WeatherServer=" + server_.Url("");
    }
    std::string Key(const std::string& section, const std::string& key) const
    {
        return IniFile(file_).ReadString(section, key, "<none>");
    }

    std::string savedServer_ = WeatherServer();
    ClockOverride clock_{kNow};
    test::AppPathsSandbox sandbox_;
    test::LoopbackHttpServer server_;
    std::string file_ = (sandbox_.folder() / "WeatherInfo.ini").string();
    // The scripted answers are keyed by path, so these must equal the requested ones to the
    // character, double slashes included. The station number comes from CityCode.
    const std::string regionPath_ =
        "//cgi-bin/region?PRG=citybild&CONT=cncn&CREG=hkch&LAND=CI&LANG=cn&WMO=54511";
    // This is the link found in the region page with the provider added, so it carries that page's
    // session.
    const std::string cityPath_ = "/cgi-bin/citybild?LANG=cn&WMO=54511&SID=abc123&PROVIDER=anwendung";
    // The same session is used here with a "w" appended.
    const std::string windPath_ = "//cgi-bin/citywind?WMO=54511&LANG=cn&PROVIDER=anwendung&SID=abc123w";
};

// The region page yields the session that the other two addresses need, so the order is fixed:
// region, forecast, wind. Keys from both later pages end up in one file.
TEST_F(GetWeatherOnlinePluginsTest, ReadsTheForecastAndTheWindOfTheCity)
{
    const std::string html = "text/html; charset=utf-8";
    server_.SetResponse(regionPath_, test::ScriptedHttpResponse::Ok(Fixture("site_region.html"), html));
    server_.SetResponse(cityPath_, test::ScriptedHttpResponse::Ok(Fixture("site_city.html"), html));
    server_.SetResponse(windPath_, test::ScriptedHttpResponse::Ok(Fixture("site_wind.html"), html));

    const TWeatherReadResult result = GetWeatherOnlinePlugins(Options());

    ASSERT_TRUE(result.Ok) << result.Error;
    EXPECT_EQ(server_.Requests().size(), 3u);
    // The address from the options stays in force after the call.
    EXPECT_EQ(WeatherServer(), server_.Url(""));
    EXPECT_EQ(Key("Day0", "low"), "-3");
    EXPECT_EQ(Key("Day2", "am_wType"), "SnowHeavy");
    EXPECT_EQ(Key("Day1", "am_Wind_Direction"), "E");
}

// No answer is scripted for the wind path. The forecast is stored without it, and the missing wind
// neither fails the call nor leaves a key behind.
TEST_F(GetWeatherOnlinePluginsTest, WithoutAWindPageTheForecastStillCounts)
{
    const std::string html = "text/html; charset=utf-8";
    server_.SetResponse(regionPath_, test::ScriptedHttpResponse::Ok(Fixture("site_region.html"), html));
    server_.SetResponse(cityPath_, test::ScriptedHttpResponse::Ok(Fixture("site_city.html"), html));

    EXPECT_TRUE(GetWeatherOnlinePlugins(Options()).Ok);
    EXPECT_EQ(Key("Day0", "hi"), "8");
    EXPECT_EQ(Key("Day0", "am_Wind_Direction"), "<none>");
}

// The city page is served in place of the region page. Without a link there is no session to go on
// with, so the fetch stops there and creates no file.
TEST_F(GetWeatherOnlinePluginsTest, ARegionPageWithoutACityLinkFailsAfterOneRequest)
{
    server_.SetResponse(regionPath_, test::ScriptedHttpResponse::Ok(Fixture("site_city.html"), "text/html"));

    const TWeatherReadResult result = GetWeatherOnlinePlugins(Options());

    EXPECT_FALSE(result.Ok);
    EXPECT_FALSE(result.Error.empty());
    EXPECT_EQ(server_.Requests().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(file_));
}

// Here the link is found and the second request is answered, but the page holds no forecast. The
// call must fail without creating the file.
TEST_F(GetWeatherOnlinePluginsTest, AForecastPageThatIsNoForecastFails)
{
    const std::string html = "text/html; charset=utf-8";
    server_.SetResponse(regionPath_, test::ScriptedHttpResponse::Ok(Fixture("site_region.html"), html));
    server_.SetResponse(cityPath_, test::ScriptedHttpResponse::Ok("<html>Busy</html>", html));

    const TWeatherReadResult result = GetWeatherOnlinePlugins(Options());

    EXPECT_FALSE(result.Ok);
    EXPECT_FALSE(std::filesystem::exists(file_));
}

} // namespace
} // namespace almanest
