// Tests of asking for the city in the background: the city is handed over through the posted call, a
// service that does not answer in time gives the default city, and a lookup that goes away while the service
// has not answered ends at once and hands over nothing.
#include "weather/CityByIPLookup.h"

#include "support/LoopbackHttpServer.h"
#include "support/PostedCalls.h"
#include "support/ProxyEnvironmentGuard.h"

#include <chrono>
#include <gtest/gtest.h>

namespace almanest {
namespace {

using namespace std::chrono_literals;

constexpr char kCityPage[] =
    "<tr><td>您的IP地址是：127.0.0.1</td></tr>\n<tr><td class=\"green-T\">杭州</td></tr>";

struct LookupCase {
    const char* name;
    test::ScriptedHttpResponse response;
    const char* city;
};

class CityByIPLookupTest : public testing::TestWithParam<LookupCase> {
protected:
    test::ProxyEnvironmentGuard proxy_;
    test::LoopbackHttpServer server_;
    test::PostedCalls posted_;
    const TCityByIPLookup::Post post_ = [this](std::function<void()> call) { posted_.Post(std::move(call)); };
    std::vector<std::string> found_;
};

TEST_P(CityByIPLookupTest, HandsTheCityOverThroughThePostedCall)
{
    server_.SetResponse("/Weather.pr.prWeather.do", GetParam().response);
    const TCityByIPLookup lookup(
        server_.Url("/Weather.pr.prWeather.do"), post_,
        [this](const std::string& city) { found_.push_back(city); }, 300ms);
    EXPECT_TRUE(found_.empty()) << "nothing is handed over before the posted call runs";
    ASSERT_TRUE(posted_.RunNext(10s));
    EXPECT_EQ(found_, std::vector<std::string>{GetParam().city});
}

INSTANTIATE_TEST_SUITE_P(
    Answers, CityByIPLookupTest,
    testing::Values(
        LookupCase{"CityPage", test::ScriptedHttpResponse::Ok(kCityPage, "text/html; charset=utf-8"), "杭州"},
        LookupCase{"NoAnswerInTime", test::ScriptedHttpResponse::NeverAnswer(), kDefaultWeatherCity}),
    [](const testing::TestParamInfo<LookupCase>& info) { return std::string(info.param.name); });

TEST_F(CityByIPLookupTest, GoingAwayWhileTheServiceIsSilentEndsAtOnceAndHandsOverNothing)
{
    server_.SetResponse("/Weather.pr.prWeather.do", test::ScriptedHttpResponse::NeverAnswer());
    const auto started = std::chrono::steady_clock::now();
    {
        const TCityByIPLookup lookup(server_.Url("/Weather.pr.prWeather.do"), post_,
                                     [this](const std::string& city) { found_.push_back(city); });
        ASSERT_TRUE(server_.WaitForRequests(1, 10s));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s) << "not the lookup's 15 s limit";
    posted_.RunNext(0ms);
    EXPECT_TRUE(found_.empty());
}

} // namespace
} // namespace almanest
