// Tests of the process launcher and the boot clock; no real program is started.
#include "platform/clock/FakeBootClock.h"
#include "platform/clock/LinuxBootClock.h"
#include "platform/processes/FakeProcessLauncher.h"
#include "platform/processes/QtProcessLauncher.h"

#include <gtest/gtest.h>

namespace almanest {
namespace {

// Drives the real launcher and clock along paths that need no helper program, and checks that the
// fakes used in their place keep what they were given. A failed start is reported through the
// returned false, not through an exception.
TEST(QtProcessLauncher, FailsForAnEmptyOrMissingProgram)
{
    QtProcessLauncher launcher;
    EXPECT_FALSE(launcher.startDetached({}));
    // The path does not exist, so the start fails whatever the arguments hold; these carry a space
    // and shell characters.
    EXPECT_FALSE(launcher.startDetached({"/nonexistent/almanest-no-such-program", {"a b", "; rm -rf"}, ""}));
}

TEST(FakeProcessLauncher, RecordsTheArgumentListAsGiven)
{
    FakeProcessLauncher launcher;
    const ProcessStart start{"notepad", {"file with spaces.txt", "$(whoami)"}, "/home/u"};
    EXPECT_TRUE(launcher.startDetached(start));
    ASSERT_EQ(launcher.started().size(), 1u);
    EXPECT_EQ(launcher.started().front(), start);
}

TEST(LinuxBootClock, CountsForwardsFromBoot)
{
    LinuxBootClock clock;
    const auto first = clock.sinceBoot();
    EXPECT_GT(first.count(), 0);
    // Greater or equal, because two readings may fall within the same tick.
    EXPECT_GE(clock.sinceBoot(), first);
}

TEST(FakeBootClock, AnswersTheUptimeItWasGiven)
{
    FakeBootClock clock(std::chrono::hours{5});
    EXPECT_EQ(clock.sinceBoot(), std::chrono::hours{5});
    clock.set(std::chrono::milliseconds{1234});
    EXPECT_EQ(clock.sinceBoot(), std::chrono::milliseconds{1234});
}

} // namespace
} // namespace almanest
