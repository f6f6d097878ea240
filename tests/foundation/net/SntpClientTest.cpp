// Tests of the network time client against a scripted loopback time server: timestamps, the server's time,
// the replies that must be refused (faulty fields and implausible years), silence, the built-in server
// setting and GetNetTime's failure.
#include "foundation/net/SntpClient.h"

#include "foundation/net/MailAndNetTime.h"
#include "foundation/settings/IniKeys.h"
#include "foundation/text/LibraryError.h"
#include "support/AppPathsSandbox.h"
#include "support/LoopbackSntpServer.h"

#include <gtest/gtest.h>

namespace almanest {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;
using test::LoopbackSntpServer;
using test::SntpReplyScript;

// 2026-01-01 00:00:00 UTC.
const system_clock::time_point kNewYear2026 = system_clock::time_point(seconds(1767225600));
// A time the client takes: the plausible years start on the day the program was built.
const system_clock::time_point kServerTime = test::PlausibleServerTime();

HostPort Loopback(int port)
{
    return {"127.0.0.1", port};
}

// The reply the client accepts. Each refused case starts from it and spoils one thing, so a
// refusal can be put down to that change alone.
SntpReplyScript GoodReply()
{
    SntpReplyScript script;
    script.serverTime = kServerTime;
    return script;
}

TEST(NtpTimestampTest, CountsFrom1900AndWrapsIntoTheNextEra)
{
    // The upper 32 bits count seconds since 1900, and 2208988800 of them lie between 1900 and
    // 1970.
    EXPECT_EQ(NtpTimestampOf(system_clock::time_point()), 2208988800ULL << 32);
    // The lower 32 bits are the fraction of a second, so half a second is 2^31, or 0x80000000.
    EXPECT_EQ(NtpTimestampOf(system_clock::time_point(1500ms)), (2208988801ULL << 32) | 0x80000000ULL);
    // A quarter of a second is exactly 2^30 in the fraction, so the way there and back loses
    // nothing and the times can be compared for equality.
    EXPECT_EQ(TimePointOfNtp(NtpTimestampOf(kNewYear2026 + 250ms)), kNewYear2026 + 250ms);
    // 2036-02-07 06:28:16 UTC starts era 1; its seconds start again at 0.
    const system_clock::time_point eraOne(seconds(2085978496));
    // 2085978496 + 2208988800 is 4294967296, which is 2^32, so the seconds no longer fit and wrap
    // to 0.
    EXPECT_EQ(NtpTimestampOf(eraOne), 0ULL);
    // The timestamp holds just 5 seconds here, and the conversion back must place it in 2036 and
    // not in 1900.
    EXPECT_EQ(TimePointOfNtp(NtpTimestampOf(eraOne + 5s)), eraOne + 5s);
}

TEST(QuerySntpTimeTest, AnswersTheServersTime)
{
    LoopbackSntpServer server(GoodReply());
    const SntpOutcome outcome = QuerySntpTime(Loopback(server.port()), 2000ms);
    ASSERT_TRUE(outcome.succeeded) << outcome.error;
    // The reply is taken at its arrival: the server's time plus half the (tiny) time on the way.
    EXPECT_GE(outcome.serverTime, kServerTime);
    EXPECT_LT(outcome.serverTime, kServerTime + 1s);
}

// spoil is a plain function pointer, so the lambdas in the table must not capture anything.
struct RefusedCase {
    const char* name;
    void (*spoil)(SntpReplyScript&);
};

class RefusedReplyTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedReplyTest, IsNeverTakenForTheTime)
{
    SntpReplyScript script = GoodReply();
    GetParam().spoil(script);
    LoopbackSntpServer server(script);
    const SntpOutcome outcome = QuerySntpTime(Loopback(server.port()), 2000ms);
    EXPECT_FALSE(outcome.succeeded);
    // A refusal has to come with a reason, so that a caller has something to report.
    EXPECT_FALSE(outcome.error.empty());
    // The request did reach the server, so the failure comes from the reply, and the client did
    // not ask again after refusing it.
    EXPECT_EQ(server.RequestCount(), 1);
}

// An NTP packet has 48 bytes, so a length of 47 is one short. A hold time of -1 s lets the server
// send before it received, and one of 10 s cannot fit into a round trip that the client limits to
// 2 s.
INSTANTIATE_TEST_SUITE_P(
    Faults, RefusedReplyTest,
    ::testing::Values(
        RefusedCase{"ClientMode", [](SntpReplyScript& s) { s.mode = 3; }},
        RefusedCase{"BroadcastMode", [](SntpReplyScript& s) { s.mode = 5; }},
        RefusedCase{"VersionZero", [](SntpReplyScript& s) { s.version = 0; }},
        RefusedCase{"Unsynchronised", [](SntpReplyScript& s) { s.leapIndicator = 3; }},
        RefusedCase{"KissOfDeath", [](SntpReplyScript& s) { s.stratum = 0; }},
        RefusedCase{"StratumSixteen", [](SntpReplyScript& s) { s.stratum = 16; }},
        RefusedCase{"NoTransmitTime", [](SntpReplyScript& s) { s.zeroTransmit = true; }},
        RefusedCase{"NotOurRequest", [](SntpReplyScript& s) { s.echoOriginate = false; }},
        RefusedCase{"Truncated", [](SntpReplyScript& s) { s.length = 47; }},
        RefusedCase{"SentBeforeReceived", [](SntpReplyScript& s) { s.holdTime = -1s; }},
        RefusedCase{"HeldLongerThanTheRoundTrip", [](SntpReplyScript& s) { s.holdTime = 10s; }},
        RefusedCase{"Year1990BeforeTheBuild",
                    [](SntpReplyScript& s) { s.serverTime = system_clock::time_point(seconds(631152000)); }},
        // 1968 has the top bit of its seconds clear: it reads as 2104, decades ahead.
        RefusedCase{"Year1968",
                    [](SntpReplyScript& s) { s.serverTime = system_clock::time_point(seconds(-63158400)); }},
        RefusedCase{"DecadesAhead", [](SntpReplyScript& s) { s.serverTime = kServerTime + years(25); }},
        // A server without a clock: zero seconds, 2036-02-07 06:28:16 UTC in the second era.
        RefusedCase{"EraStart2036",
                    [](SntpReplyScript& s) {
                        // The 300 ms matter: at the exact start of the era the whole timestamp
                        // would be 0, and the reply would look like the NoTransmitTime case
                        // instead of testing the year.
                        s.serverTime = system_clock::time_point(seconds(2085978496)) + 300ms;
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QuerySntpTimeTest, FailsWhenTheServerIsSilentOrAbsent)
{
    SntpReplyScript silent = GoodReply();
    silent.silent = true;
    LoopbackSntpServer server(silent);
    EXPECT_FALSE(QuerySntpTime(Loopback(server.port()), 200ms).succeeded);
    // The count shows that the silent server was asked, so the first failure is a timeout. The
    // second call goes to a port without a server.
    EXPECT_EQ(server.RequestCount(), 1);
    EXPECT_FALSE(QuerySntpTime(Loopback(test::UnusedUdpPort()), 200ms).succeeded);
}

TEST(SntpReplyProblemTest, AcceptsARoundTripWithinTheLimitOnly)
{
    const NtpTimestamp sent = NtpTimestampOf(kNewYear2026);
    // The server receives and sends at the same moment, so its hold time is 0 and the round trip
    // is simply the arrival minus sent. The originate field repeats sent, as an answer to our own
    // request must.
    SntpPacket reply{0, 4, 4, 2, sent, NtpTimestampOf(kNewYear2026 + 5s), NtpTimestampOf(kNewYear2026 + 5s)};
    // An empty text means no problem. Against the limit of 3 s, a trip of 2 s passes, one of 4 s
    // is too long, and an arrival 1 s before the sending gives a negative trip.
    EXPECT_EQ(SntpReplyProblem(reply, sent, NtpTimestampOf(kNewYear2026 + 2s), 3000ms), "");
    EXPECT_NE(SntpReplyProblem(reply, sent, NtpTimestampOf(kNewYear2026 + 4s), 3000ms), "");
    EXPECT_NE(SntpReplyProblem(reply, sent, NtpTimestampOf(kNewYear2026 - 1s), 3000ms), "");
    // Server 5 s ahead, 2 s on the way: at the arrival the server's clock reads sent + 1 s + 5 s.
    EXPECT_EQ(SntpServerTime(reply, sent, NtpTimestampOf(kNewYear2026 + 2s)), kNewYear2026 + 6s);
}

// GoogleTest builds a new fixture for every test, so each one starts with its own sandbox, and a
// server written to the settings in one test does not carry over to the next.
class NetTimeTest : public ::testing::Test {
protected:
    test::AppPathsSandbox sandbox_;
};

TEST_F(NetTimeTest, TheBuiltInServerIsASetting)
{
    // Has to run before the setting is written, because a blank name falls back to the setting
    // first and to the default only when there is none.
    EXPECT_EQ(NetTimeServerName(" "), kDefaultNetTimeServer);
    EXPECT_EQ(NetTimeServerName("ntp.example.cn"), "ntp.example.cn");
    IniWriteString(kNetTimeSection, kNetTimeServerKey, "time.example.cn");
    EXPECT_EQ(NetTimeServerName(""), "time.example.cn");
}

TEST_F(NetTimeTest, GetNetTimeGivesTheLocalTimeOfTheNamedOrBuiltInServer)
{
    LoopbackSntpServer server(GoodReply());
    const TDateTime expected = SystemTimeToDateTime(kServerTime);
    // A TDateTime counts days, so 1.0 / 86400 allows a difference of one second.
    EXPECT_NEAR(GetNetTime(server.HostText()), expected, 1.0 / 86400);
    IniWriteString(kNetTimeSection, kNetTimeServerKey, server.HostText());
    EXPECT_NEAR(GetNetTime(""), expected, 1.0 / 86400);
    // One request for the name passed in and one for the name from the settings, so neither answer
    // came from somewhere else.
    EXPECT_EQ(server.RequestCount(), 2);
}

TEST_F(NetTimeTest, GetNetTimeRaisesWhenTheReplyIsRefused)
{
    // The unary plus turns each lambda into a function pointer. Without it the two would have
    // different types and could not share one initializer list.
    for (const auto spoil : {+[](SntpReplyScript& s) { s.stratum = 0; },
                             +[](SntpReplyScript& s) { s.serverTime = kNewYear2026 - years(30); }}) {
        SntpReplyScript script = GoodReply();
        spoil(script);
        LoopbackSntpServer server(script);
        try {
            GetNetTime(server.HostText());
            // Reached only when GetNetTime returns. It records a failure without throwing, so the
            // handler below cannot hide it.
            ADD_FAILURE() << "no exception";
        } catch (const ElkError& error) {
            // The caller gets the same general text for both faults, not the particular reason for
            // the refusal.
            EXPECT_STREQ(error.what(), SGetSntpTimeFailed);
        }
    }
}

} // namespace
} // namespace almanest
