// Tests of a sound action whose sound cannot play: the failure is logged at every firing, shown to the user
// once per failing thing, and the actions behind it in the chain still run.
#include "actions/ActionFakes.h"
#include "actions/ActionManager.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace almanest::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::StartsWith;

// This text names no sound, so one report can stand for whichever sounds fail for lack of an
// output.
constexpr char kOutputReport[] = "error 无法打开声音设备，提醒的声音没有播放。";
constexpr char kWindow[] = "window Default R ActionName=Action_Win_Default";

// Kept free of a GoogleTest base so that both the parameterised and the plain tests can combine it
// with their own.
class SoundFailureFixture {
protected:
    SoundFailureFixture() { record.Caption = "R"; }

    // Fires the record with the sound action first and the default pop-up window behind it.
    void Fire(const std::string& soundAction, TActionMode mode = amRun)
    {
        // The sound goes first, so the window event shows that the chain went on after the
        // failure.
        record.Actions = Params(soundAction + "#ActionName=Action_Win_Default");
        manager.DoActions(record, mode);
    }

    std::vector<std::string> Reports() const
    {
        std::vector<std::string> reports;
        // The trailing blank and the match at the start matter: a line such as "log error ..."
        // begins with "log" and is not counted as shown to the user.
        std::copy_if(events.begin(), events.end(), std::back_inserter(reports),
                     [](const std::string& event) { return event.starts_with("error "); });
        return reports;
    }

    long Count(const std::string& event) const { return std::count(events.begin(), events.end(), event); }

    long LoggedErrors() const
    {
        return std::count_if(events.begin(), events.end(),
                             [](const std::string& event) { return event.starts_with("log error "); });
    }

    Events events;
    FakeActionServices services{events};
    TActionManager manager{services.Services()};
    TScheduleInfo record;
};

struct SoundFailureCase {
    const char* name;
    const char* action;
    bool outputOpens; // false: no sound output; true: the sound itself raises
    const char* report;
};

// Without an output, a file, a melody and the spoken time share one report. When the output opens
// but the sound raises, the report names the file and adds the error text on a second line.
const SoundFailureCase kSoundFailures[] = {
    {"FileWithoutOutput", "ActionName=Action_Sound_PlaySound|FileName=ring.wav", false, kOutputReport},
    {"MissingFile", "ActionName=Action_Sound_PlaySound|FileName=ring.wav", true,
     "error 无法播放声音：/snd/ring.wav\nFile not found!"},
    {"MelodyWithoutOutput", "ActionName=Action_Sound_PCSpeaker|MusicString=0,1", false, kOutputReport},
    {"SpokenTimeWithoutOutput", "ActionName=Action_Sound_VoiceTime", false, kOutputReport},
};

class SoundFailureTest : public SoundFailureFixture, public ::testing::TestWithParam<SoundFailureCase> {
protected:
    SoundFailureTest()
    {
        // Both switches take the same value, so each case has exactly one cause of failure: either
        // no output opens, or it opens and the sound raises.
        services.soundOutputOpens = GetParam().outputOpens;
        services.soundThrows = GetParam().outputOpens;
    }
};

TEST_P(SoundFailureTest, TheNextActionRunsAndTheUserIsToldOnceAcrossFirings)
{
    Fire(GetParam().action);
    // The second firing goes through the same manager, so what was already told to the user has to
    // be remembered between firings. The window and the log entry come twice, the report once.
    Fire(GetParam().action);
    EXPECT_EQ(Count(kWindow), 2);
    EXPECT_THAT(Reports(), ElementsAre(GetParam().report));
    EXPECT_EQ(LoggedErrors(), 2) << "every firing is logged";
}

TEST_P(SoundFailureTest, ATestRunIsAnsweredEveryTime)
{
    // In a test run the user has just asked to hear the sound, so the once-only rule does not
    // apply and two runs give two reports.
    Fire(GetParam().action, amTest);
    Fire(GetParam().action, amTest);
    EXPECT_THAT(Reports(), ElementsAre(GetParam().report, GetParam().report));
}

INSTANTIATE_TEST_SUITE_P(Failures, SoundFailureTest, ::testing::ValuesIn(kSoundFailures),
                         [](const auto& info) { return std::string(info.param.name); });

class SoundFailureReportTest : public SoundFailureFixture, public ::testing::Test {};

TEST_F(SoundFailureReportTest, EachFailingFileIsToldOnce)
{
    services.soundThrows = true;
    Fire("ActionName=Action_Sound_PlaySound|FileName=a.wav");
    Fire("ActionName=Action_Sound_PlaySound|FileName=b.wav");
    // The first file fails again after another one has been reported, so remembering just the
    // latest failure would wrongly give a third report.
    Fire("ActionName=Action_Sound_PlaySound|FileName=a.wav");
    EXPECT_THAT(Reports(), ElementsAre(StartsWith("error 无法播放声音：/snd/a.wav"),
                                       StartsWith("error 无法播放声音：/snd/b.wav")));
}

TEST_F(SoundFailureReportTest, AMissingOutputIsToldOnceForEverySound)
{
    // The missing output counts as one failing thing, so two files and a melody give a single
    // report, unlike the files above that fail one by one.
    services.soundOutputOpens = false;
    Fire("ActionName=Action_Sound_PlaySound|FileName=a.wav");
    Fire("ActionName=Action_Sound_PlaySound|FileName=b.wav");
    Fire("ActionName=Action_Sound_PCSpeaker|MusicString=0,1");
    EXPECT_THAT(Reports(), ElementsAre(kOutputReport));
    // The second sound was not reported to the user, but the log still names it.
    EXPECT_THAT(events, Contains("log error No sound output could be opened for /snd/b.wav"));
}

} // namespace
} // namespace almanest::test
