// The built program ended in the middle of a burst of alerts and started again: a user's store with
// date-only and confirmation-needing reminders that all fire at the first tick, each running a shell that
// appends the reminder's caption to a record file. Half a second into the burst the program gets SIGTERM (it
// closes in order) or SIGKILL; the next start runs what had not started. No alert is recorded twice, and
// every one is recorded but, after a kill, the one whose action was running.
#include "app/BuiltProgramSandbox.h"
#include "foundation/text/StringRoutines.h"
#include "store/reminders/RemindType.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <thread>

namespace almanest {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kRemindersOfEachKind = 100;

// Date-only reminders for today and confirmation-needing ones whose alert passed a minute ago, so that the
// first tick of a session fires them all; each records its caption through a shell.
std::vector<TScheduleInfo> RecordingReminders(const fs::path& record)
{
    std::vector<TScheduleInfo> reminders;
    const TDateTime now = Now();
    const std::string separator(kActionParamsSeparator);
    for (int i = 0; i < 2 * kRemindersOfEachKind; ++i) {
        const bool dateOnly = i < kRemindersOfEachKind;
        TScheduleInfo& info = reminders.emplace_back();
        InitScheduleInfo(info);
        info.Caption = "R" + std::to_string(i);
        info.Parent = kRootGroupId;
        info.StartTime = dateOnly ? DateOf(now) : now - 60.0 / 86400;
        info.isUseTime = !dateOnly;
        info.isOverdueRemind = !dateOnly;
        info.Enabled = true;
        info.Actions = "ActionName=Action_Sys_RunExe" + separator + "FileName=/bin/sh" + separator +
                       "RunParams=-c \"echo " + info.Caption + " >> " + record.string() + "\"";
    }
    return reminders;
}

class ProgramEndBinaryTest : public ::testing::TestWithParam<int> {
protected:
    // Made two minutes ago: the confirmation-needing alerts passed while the program was not running.
    void SetUp() override { sandbox_.StoreReminders(RecordingReminders(record_), Now() - 120.0 / 86400); }

    void Start(QProcess& process) { ASSERT_TRUE(sandbox_.Start(process)); }

    // The lines of the record file once it has stopped growing for a while (and holds at least `expected`
    // lines), at most `wait` long.
    std::map<std::string, int> RecordedRuns(std::chrono::seconds wait, std::size_t expected = 0) const
    {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        std::size_t size = 0;
        auto changed = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() < deadline) {
            const std::size_t now = test::ReadFileBytes(record_).size();
            if (now != size) {
                size = now;
                changed = std::chrono::steady_clock::now();
            } else if (std::chrono::steady_clock::now() - changed > 2s && Lines() >= expected) {
                break;
            }
            std::this_thread::sleep_for(50ms);
        }
        std::map<std::string, int> runs;
        std::ifstream file(record_);
        for (std::string line; std::getline(file, line);)
            ++runs[line];
        return runs;
    }

    std::size_t Lines() const
    {
        const std::string text = test::ReadFileBytes(record_);
        return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    }

    test::BuiltProgramSandbox sandbox_{ALMANEST_PROGRAM};
    const fs::path record_ = sandbox_.Root() / "record.txt";
};

TEST_P(ProgramEndBinaryTest, EveryAlertOfABurstIsRecordedOnceOverTheEndAndTheNextStart)
{
    const int signal = GetParam();
    {
        QProcess process;
        Start(process);
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (Lines() == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(10ms);
        ASSERT_GT(Lines(), 0u) << "the burst did not start; the program's log:\n" << sandbox_.Log();
        std::this_thread::sleep_for(500ms);
        ::kill(static_cast<pid_t>(process.processId()), signal);
        ASSERT_TRUE(process.waitForFinished(10000));
        if (signal == SIGTERM) {
            EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "SIGTERM closes the program in order";
            EXPECT_EQ(process.exitCode(), 0);
        }
    }
    const std::map<std::string, int> beforeRestart = RecordedRuns(10s);
    ASSERT_LT(beforeRestart.size(), static_cast<std::size_t>(2 * kRemindersOfEachKind))
        << "the burst must still be under way when the program ends";

    QProcess process;
    Start(process);
    const std::map<std::string, int> runs = RecordedRuns(120s, 2 * kRemindersOfEachKind);
    EXPECT_TRUE(sandbox_.SendCommand(QStringLiteral("Close Almanest")));
    EXPECT_TRUE(process.waitForFinished(10000));

    ASSERT_EQ(runs.size(), static_cast<std::size_t>(2 * kRemindersOfEachKind)) << "the program's log:\n"
                                                                               << sandbox_.Log();
    // A kill can land inside the one chain that is running: its shell may have started while the chain had
    // not yet counted as run, and the next start runs it again. Nothing else is recorded twice.
    const int mayRepeat = signal == SIGKILL ? 1 : 0;
    int repeated = 0;
    for (const auto& [caption, count] : runs) {
        EXPECT_LE(count, 2) << caption;
        repeated += count - 1;
    }
    EXPECT_LE(repeated, mayRepeat);
}

INSTANTIATE_TEST_SUITE_P(Signals, ProgramEndBinaryTest, ::testing::Values(SIGTERM, SIGKILL),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == SIGTERM ? std::string("SIGTERM") : std::string("SIGKILL");
                         });

} // namespace
} // namespace almanest
