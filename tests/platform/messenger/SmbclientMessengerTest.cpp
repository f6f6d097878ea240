// Tests of network messages through smbclient with a fake command runner (no real program is started), and
// of the Qt command runner's failures.
#include "platform/messenger/SmbclientMessenger.h"

#include "foundation/net/NetworkMessage.h"
#include "foundation/text/LibraryError.h"
#include "platform/processes/FakeCommandRunner.h"
#include "platform/processes/QtCommandRunner.h"

#include <gtest/gtest.h>

namespace almanest {
namespace {

constexpr char kSmbclientPath[] = "/usr/bin/smbclient";

class SmbclientMessengerTest : public ::testing::Test {
protected:
    // Makes the program's name resolve to a full path, as if it were installed.
    SmbclientMessengerTest() { runner_.AddProgram(kSmbclientProgram, kSmbclientPath); }

    FakeCommandRunner runner_;
    // Works on `runner_`, so it is declared after it.
    SmbclientMessenger messenger_{runner_};
};

TEST_F(SmbclientMessengerTest, RunsSmbclientWithAnArgumentListAndTheTextOnItsInput)
{
    // The shell characters in the text must arrive as plain text: it goes to the program's input
    // and passes through no shell.
    EXPECT_TRUE(SendNetMessage(messenger_, "pc1", "第一行\r\n第二行; $(reboot)"));
    ASSERT_EQ(runner_.Runs().size(), 1U);
    const CommandRun& run = runner_.Runs().front();
    EXPECT_EQ(run.program, kSmbclientPath);
    EXPECT_EQ(run.arguments, (std::vector<std::string>{"-M", "pc1", "-N", "--option=dos charset=CP936"}));
    // CR LF has become a single LF; the rest is unchanged.
    EXPECT_EQ(run.standardInput, "第一行\n第二行; $(reboot)");

    // With an address given, -I and the address are added at the end. The space in "pc 2" needs no
    // quoting, as the name is one element of the list.
    EXPECT_EQ(NetSend(messenger_, "192.168.1.5", "pc 2", "x"), kNetMessageSent);
    EXPECT_EQ(
        runner_.Runs().back().arguments,
        (std::vector<std::string>{"-M", "pc 2", "-N", "--option=dos charset=CP936", "-I", "192.168.1.5"}));
}

TEST_F(SmbclientMessengerTest, ReportsTheExitCodeOrAFailureToFinish)
{
    // The outcome is whether the program finished, and its exit code. A code other than 0 is a
    // failure for SendNetMessage, while NetSend hands it on as it is.
    runner_.SetOutcome({true, 1});
    EXPECT_FALSE(SendNetMessage(messenger_, "pc1", "x"));
    EXPECT_EQ(NetSend(messenger_, "", "pc1", "x"), 1);
    // An exit code of 0 must not pass for success when the program did not finish; the result is
    // -1.
    runner_.SetOutcome({false, 0});
    EXPECT_EQ(NetSend(messenger_, "", "pc1", "x"), -1);
}

TEST_F(SmbclientMessengerTest, RefusesNamesThatCouldPassForOptions)
{
    EXPECT_EQ(NetSend(messenger_, "", "-U", "x"), kNetMessageBadName);
    // A line break inside a name is refused as well, not just a leading dash.
    EXPECT_EQ(NetSend(messenger_, "", "pc1\n-U", "x"), kNetMessageBadName);
    // The address is checked like the name, since it too becomes an argument.
    EXPECT_EQ(NetSend(messenger_, "--debuglevel=10", "pc1", "x"), kNetMessageBadName);
    EXPECT_FALSE(SendNetMessage(messenger_, "-N", "x"));
    // The check comes before the start, so nothing was run.
    EXPECT_TRUE(runner_.Runs().empty());
}

TEST(SmbclientMissingTest, RaisesWhenSmbclientIsNotInstalled)
{
    // No program is added here, so the lookup finds none, and the exception comes before any run.
    FakeCommandRunner runner;
    SmbclientMessenger messenger(runner);
    try {
        SendNetMessage(messenger, "pc1", "x");
        FAIL() << "no exception";
    } catch (const ElkError& error) {
        EXPECT_STREQ(error.what(), "Not found file:smbclient!");
    }
    EXPECT_TRUE(runner.Runs().empty());
}

TEST(QtCommandRunnerTest, FindsNoMissingProgramAndFailsToRunOne)
{
    QtCommandRunner runner;
    EXPECT_EQ(runner.FindProgram("almanest-no-such-program"), "");
    // A program that cannot be started is reported as not finished; no exception is raised.
    EXPECT_FALSE(runner.Run({"/nonexistent/almanest-no-such-program", {"-M", "pc1"}, "x"}).finished);
}

} // namespace
} // namespace almanest
