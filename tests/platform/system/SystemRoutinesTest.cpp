// Tests of the system routines: exit flags to power actions, and the system and temporary folders.
#include "platform/system/SystemRoutines.h"

#include "platform/power/FakePowerControl.h"
#include "platform/system/FakeSystemFolders.h"
#include "platform/system/LinuxSystemFolders.h"

#include <QtCore/qtestsupport_core.h>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <ostream>

namespace almanest {
namespace {

// Checks how exit flags turn into power actions and how the temporary and system folders are
// found. The power tests hand ShutdownSystem a fake that records requests, so the machine stays
// on, and then wait for the answer, which comes back through a callback. The folder tests use
// fixed folders for the path routines and a made-up variable lookup for the Linux implementation.
struct FlagsCase {
    int flags;
    bool force;
    FakePowerControl::Request expected;
};

void PrintTo(const FlagsCase& c, std::ostream* out)
{
    *out << "flags " << c.flags << (c.force ? " forced" : "");
}

class ShutdownSystemTest : public ::testing::TestWithParam<FlagsCase> {};

TEST_P(ShutdownSystemTest, AsksThePowerControlForTheFlagsAction)
{
    FakePowerControl power;
    // Empty until the callback runs, which tells a missing answer from a refusal.
    std::optional<PowerAnswer> answer;
    ShutdownSystem(power, GetParam().flags, GetParam().force,
                   [&answer](const PowerAnswer& a) { answer = a; });
    // The request is there as soon as the call returns, whereas the answer may need the event
    // loop, which qWaitFor runs until the condition holds or its time is up.
    ASSERT_EQ(power.requests().size(), 1u);
    EXPECT_EQ(power.requests().front(), GetParam().expected);
    EXPECT_TRUE(QTest::qWaitFor([&answer] { return answer.has_value(); }));
    EXPECT_EQ(answer, (PowerAnswer{true, {}}));
}

// The value 4 adds force to an action, and so does the separate argument: 1 | 4 is 5 and gives a
// forced power-off. Suspend is 3, which contains the bits of both 1 and 2, so it has to be told
// apart from power-off and reboot as a whole value.
INSTANTIATE_TEST_SUITE_P(Flags, ShutdownSystemTest,
                         ::testing::Values(FlagsCase{0, false, {PowerAction::LogOff, false}},
                                           FlagsCase{1, false, {PowerAction::PowerOff, false}},
                                           FlagsCase{8, false, {PowerAction::PowerOff, false}},
                                           FlagsCase{2, false, {PowerAction::Reboot, false}},
                                           FlagsCase{3, true, {PowerAction::Suspend, true}},
                                           FlagsCase{3 | 4, false, {PowerAction::Suspend, true}},
                                           FlagsCase{1 | 4, false, {PowerAction::PowerOff, true}},
                                           FlagsCase{0, true, {PowerAction::LogOff, true}}));

TEST(ShutdownSystem, ARefusedRequestIsAnsweredWithTheRefusal)
{
    FakePowerControl power(/*accept=*/false);
    std::optional<PowerAnswer> answer;
    ShutdownSystem(power, ExitShutdown, false, [&answer](const PowerAnswer& a) { answer = a; });
    // A refused request is still recorded, so a refusal does not show as a missing request.
    EXPECT_EQ(power.requests().size(), 1u);
    EXPECT_TRUE(QTest::qWaitFor([&answer] { return answer.has_value(); }));
    EXPECT_EQ(answer, (PowerAnswer{false, FakePowerControl::kRefusal}));
}

TEST(SystemFolders, TempDirEndsWithOneSeparator)
{
    // A separator is added or kept so that one stands at the end; the system folder below comes
    // back without one.
    EXPECT_EQ(GetTempDir(FakeSystemFolders("/var/tmp", "/usr/bin")), "/var/tmp/");
    EXPECT_EQ(GetTempDir(FakeSystemFolders("/var/tmp/", "/usr/bin")), "/var/tmp/");
    EXPECT_EQ(GetSystemDir(FakeSystemFolders("/var/tmp", "/usr/bin")), "/usr/bin");
}

TEST(LinuxSystemFolders, TempDirFollowsAnAbsoluteTmpdirOnly)
{
    const auto with = [](std::map<std::string, std::string> values) {
        // The lookup holds its own copy of the map, because the parameter is gone once this lambda
        // returns.
        return LinuxSystemFolders([values](const std::string& name) -> std::optional<std::string> {
            const auto found = values.find(name);
            // No value means the variable is unset, which differs from the empty value tested
            // below.
            if (found == values.end())
                return std::nullopt;
            return found->second;
        });
    };
    EXPECT_EQ(with({}).tempDir(), "/tmp");
    // The trailing slash is removed here; GetTempDir is what puts one at the end.
    EXPECT_EQ(with({{"TMPDIR", "/scratch/me/"}}).tempDir(), "/scratch/me");
    // A relative or empty value is passed over in favour of /tmp.
    EXPECT_EQ(with({{"TMPDIR", "relative"}}).tempDir(), "/tmp");
    EXPECT_EQ(with({{"TMPDIR", ""}}).tempDir(), "/tmp");
    EXPECT_EQ(with({}).systemDir(), "/usr/bin");
}

} // namespace
} // namespace almanest
