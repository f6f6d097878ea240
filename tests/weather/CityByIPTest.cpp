// Tests of the city the maker's web service sees, on a loopback server: the city line, pages without it,
// a marker on the last line and a refused connection.
#include "weather/CityByIP.h"

#include "support/LoopbackHttpServer.h"
#include "support/ProxyEnvironmentGuard.h"

#include <gtest/gtest.h>

namespace almanest {
namespace {

struct CityPageCase {
    const char* page;
    const char* city;
};

class GetCityByIPTest : public testing::TestWithParam<CityPageCase> {
protected:
    test::ProxyEnvironmentGuard proxy_;
    test::LoopbackHttpServer server_;
};

TEST_P(GetCityByIPTest, ReadsTheCityAfterTheAddressLine)
{
    server_.SetResponse("/Weather.pr.prWeather.do",
                        test::ScriptedHttpResponse::Ok(GetParam().page, "text/html; charset=utf-8"));
    EXPECT_EQ(GetCityByIP(server_.Url("/Weather.pr.prWeather.do")), GetParam().city);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, GetCityByIPTest,
    testing::Values(
        CityPageCase{"<table>\r\n<tr><td>您的IP地址是：10.0.0.1</td></tr>\r\n"
                     "<tr><td class=\"green-T\">杭州</td></tr>\r\n<tr><td class=\"green-T\">上海</td></tr>",
                     "杭州"},
        CityPageCase{"<p>您的IP地址是</p>\n<p>杭州</p>", ""},        // the line has no city field
        CityPageCase{"<p>您的IP地址是：10.0.0.1</p>", ""},           // no line after it
        CityPageCase{"<p class=\"green-T\">杭州</td></tr>", "北京"}, // no address line
        CityPageCase{"", "北京"}));

TEST_F(GetCityByIPTest, AnUnreachableServiceGivesTheDefault)
{
    EXPECT_EQ(
        GetCityByIP("http://127.0.0.1:" + std::to_string(test::LoopbackHttpServer::UnusedPort()) + "/x"),
        "北京");
    EXPECT_EQ(GetCityByIP(""), "北京");
    EXPECT_TRUE(server_.Requests().empty());
}

} // namespace
} // namespace almanest
