// Tests of the network action services over loopback servers and fakes: the clock set from the built-in
// time server, refused replies and a refused clock, network messages and mail.
#include "actions/NetworkActionServices.h"

#include "actions/ActionFakes.h"
#include "foundation/net/MailAndNetTime.h"
#include "foundation/settings/IniKeys.h"
#include "foundation/text/LibraryError.h"
#include "platform/clock/FakeSystemClockSetter.h"
#include "platform/messenger/SmbclientMessenger.h"
#include "platform/processes/FakeCommandRunner.h"
#include "support/AppPathsSandbox.h"
#include "support/LoopbackSmtpServer.h"
#include "support/LoopbackSntpServer.h"

#include <gtest/gtest.h>

namespace almanest {
namespace {

using namespace std::chrono_literals;

// Taken once and shared, so the time the loopback server sends and the time the tests expect come
// from the same value.
const std::chrono::system_clock::time_point kServerTime = test::PlausibleServerTime();
const TDateTime kLocalServerTime = SystemTimeToDateTime(kServerTime);
// TDateTime counts in days, so a second is 1/86400 of one.
constexpr double kOneSecond = 1.0 / 86400;

// The sandbox is the first member, so it is in place before the others are built and is taken down
// after them. The services get a messenger that runs a fake command and a weather fake that writes
// events.
class NetworkActionServicesTest : public ::testing::Test {
protected:
    NetworkActionServicesTest()
    {
        runner_.AddProgram(kSmbclientProgram, "/usr/bin/smbclient");
        // The clock setter is shared by the whole process. The one found here is kept so that the
        // destructor can put it back, or later tests would go on using this fake.
        previousSetter_ = InstallSystemClockSetter(clock_);
    }
    ~NetworkActionServicesTest() override { InstallSystemClockSetter(previousSetter_); }

    // Makes the loopback server the built-in time server.
    void UseTimeServer(const test::LoopbackSntpServer& server)
    {
        // The tests then pass an empty server name to AdjustTime, which makes it take the server
        // from this setting.
        IniWriteString(kNetTimeSection, kNetTimeServerKey, server.HostText());
    }

    test::AppPathsSandbox sandbox_;
    ClockOverride now_{kLocalServerTime + 30 * kOneSecond}; // the computer's clock is 30 s fast
    std::shared_ptr<FakeSystemClockSetter> clock_ = std::make_shared<FakeSystemClockSetter>();
    std::shared_ptr<SystemClockSetter> previousSetter_;
    test::Events events_;
    test::FakeActionServices weather_{events_};
    FakeCommandRunner runner_;
    SmbclientMessenger messenger_{runner_};
    TNetworkActionServices services_{messenger_, weather_};
};

TEST_F(NetworkActionServicesTest, SetsTheClockToTheBuiltInServersTime)
{
    test::LoopbackSntpServer server({kServerTime});
    UseTimeServer(server);
    EXPECT_TRUE(services_.AdjustTime(""));
    ASSERT_EQ(clock_->Requests().size(), 1U);
    // The requested time must be the server's and not the local one 30 s ahead. A second of
    // tolerance covers the exchange.
    EXPECT_NEAR(clock_->Requests().front(), kLocalServerTime, kOneSecond);
}

TEST_F(NetworkActionServicesTest, AdjustTimeAnswersTheOffsetItApplied)
{
    test::LoopbackSntpServer server({kServerTime});
    // The offset is positive when the computer's clock is ahead of the server: 30 s fast gives
    // about +30 s.
    EXPECT_NEAR(AdjustTime(server.HostText()), 30 * kOneSecond, kOneSecond);
}

TEST_F(NetworkActionServicesTest, LeavesTheClockAloneWhenTheReplyIsRefused)
{
    test::SntpReplyScript unsynchronised{kServerTime};
    // In SNTP a leap indicator of 3 says that the server's own clock is not synchronised, so its
    // time must not be used even though it looks plausible.
    unsynchronised.leapIndicator = 3;
    // 1990-01-01, before the program was built.
    const test::SntpReplyScript year1990{
        std::chrono::system_clock::time_point(std::chrono::seconds(631152000))};
    for (const test::SntpReplyScript& reply : {unsynchronised, year1990}) {
        test::LoopbackSntpServer server(reply);
        UseTimeServer(server);
        EXPECT_THROW(services_.AdjustTime(""), ElkError);
        // Throwing is not enough: no request may have reached the setter before the reply was
        // refused.
        EXPECT_TRUE(clock_->Requests().empty());
    }
}

TEST_F(NetworkActionServicesTest, FailsWhenTheClockCannotBeSet)
{
    test::LoopbackSntpServer server({kServerTime});
    UseTimeServer(server);
    clock_->SetResult(false);
    EXPECT_THROW(services_.AdjustTime(""), ElkError);
    // First a setter refuses the change, then there is no setter at all, and both must end in the
    // same kind of error. The destructor restores the earlier setter in either case.
    InstallSystemClockSetter(nullptr);
    EXPECT_THROW(services_.AdjustTime(""), ElkError);
}

TEST_F(NetworkActionServicesTest, SendsNetworkMessagesThroughTheMessenger)
{
    EXPECT_TRUE(services_.SendNetMessage("pc1", "开会"));
    EXPECT_FALSE(services_.SendNetMessage(" ", "开会"));
    // Just the first message started a program; the host made of a blank was turned down before
    // that. The text travels over standard input and not among the arguments.
    ASSERT_EQ(runner_.Runs().size(), 1U);
    EXPECT_EQ(runner_.Runs().front().arguments[1], "pc1");
    EXPECT_EQ(runner_.Runs().front().standardInput, "开会");
}

TEST_F(NetworkActionServicesTest, SendsMailAndHandsTheWeatherReportOn)
{
    test::SmtpServerOptions options;
    options.account = {"me", "pw"};
    test::LoopbackSmtpServer server(options);
    EXPECT_TRUE(services_.SendMail(
        {"a@example.cn", "me@example.cn", "主题", "正文", server.HostText(), true, "me", "pw"}));
    // Differs from the mail above in the password alone, so the false answer comes from the failed
    // login.
    EXPECT_FALSE(services_.SendMail(
        {"a@example.cn", "me@example.cn", "主题", "正文", server.HostText(), true, "me", "x"}));
    // Both sessions, the refused one included, must have been recorded by the server before its
    // list is read.
    ASSERT_TRUE(server.WaitForSessions(2, 5s));
    EXPECT_EQ(server.Sessions().front().messages.size(), 1U);

    EXPECT_TRUE(services_.ShowNetWeather("101010100", "北京"));
    EXPECT_EQ(events_, (test::Events{"weather 101010100 北京"}));
}

} // namespace
} // namespace almanest
