// Tests of the sound services of the reminder actions: the action manager's sound actions reach the sound
// player, a missing sound output is logged and reported as failure, and a reminder whose sound cannot play
// still shows its pop-up window and tells the user once.
#include "ui/main/SoundActionService.h"

#include "actions/ActionManager.h"
#include "actions/UnwiredActionServices.h"
#include "foundation/text/LibraryError.h"
#include "foundation/text/StringRoutines.h"
#include "platform/audio/FakeAudioOutput.h"
#include "support/TestData.h"
#include "support/WavFixture.h"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace almanest {
namespace {

using test::ConstantSound;
using test::WriteWavFile;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

// Sends sounds through the service, either directly or by action name through the action manager,
// into a fake output that keeps the samples played. The fixtures build the chain in member order,
// from output to player to service to manager, since each is constructed from the earlier ones. A
// flag decides whether the fake output has a device. Without one the service returns false and
// logs a line, while a missing file raises an error; in a chain of actions neither may stop the
// pop-up that follows.
class RecordingLog final : public ILogSink {
public:
    // Both levels go into one list in call order, so a test can match lines by position but cannot
    // tell an error from an information line.
    void Info(std::string_view text) override { lines.emplace_back(text); }
    void Error(std::string_view text) override { lines.emplace_back(text); }
    std::vector<std::string> lines;
};

// The pop-up windows and the message windows, writing down what they are asked to show.
class RecordingWindows final : public IReminderWindows, public IMessageWindows {
public:
    // Reports success, as a shown window would, and keeps the caption so that a test can count the
    // firings.
    bool ShowReminderWindow(TReminderWindowKind, const TScheduleInfo& info, const std::string&) override
    {
        popups.push_back(info.Caption);
        return true;
    }
    // Information messages are dropped, so `errors` counts failures alone.
    void MsnMsgInfo(const std::string&) override {}
    void MsnMsgInfoTitled(const std::string&) override {}
    void MsnMsgError(const std::string& text) override { errors.push_back(text); }

    std::vector<std::string> popups;
    std::vector<std::string> errors;
};

class SoundActions : public testing::Test {
protected:
    explicit SoundActions(bool hasDevice = true) : output(hasDevice) {}

    bool Run(std::string_view action, std::string params)
    {
        return manager.DoAction(action, TScheduleInfo{}, amRun, params);
    }

    test::ScratchDir sounds;
    RecordingLog log;
    FakeAudioOutput output;
    SoundPlayer player{output};
    SoundActionService service{player, log};
    // Fills the service slots that these tests do not exercise; the sound service takes the third
    // slot.
    TUnwiredActionServices unwired{log};
    TActionManager manager{TActionServices{unwired, unwired, service, unwired, unwired, unwired, log,
                                           sounds.path().string() + "/"}};
};

TEST_F(SoundActions, PlaySoundFindsTheFileInTheSoundsFolder)
{
    // Three samples of value 5 are written, so the playback must hold 5, 5, 5. The action gets the
    // bare file name, which the manager has to look up in the sounds folder it was given.
    WriteWavFile(sounds / "ring.wav", ConstantSound({8000, 1}, 3, 5));
    EXPECT_TRUE(Run("Action_Sound_PlaySound", SetStrValue("", "FileName", "ring.wav")));
    output.renderToEnd();
    EXPECT_THAT(output.playback(1).Played.Samples, ElementsAre(5, 5, 5));
}

TEST_F(SoundActions, AMissingFileRaisesFileNotFound)
{
    // EXPECT_THROW checks the type but not the text. The inner catch compares the text and throws
    // again; without the rethrow the outer check would see no exception and fail.
    EXPECT_THROW(
        {
            try {
                service.PlayMediaFile((sounds / "gone.wav").string());
            } catch (const ElkError& e) {
                EXPECT_STREQ(e.what(), SFileNotFound);
                throw;
            }
        },
        ElkError);
}

TEST_F(SoundActions, MelodyPlays)
{
    EXPECT_TRUE(Run("Action_Sound_PCSpeaker", SetStrValue("", "MusicString", "0,1")));
    output.renderToEnd();
    EXPECT_EQ(output.playback(1).Played.Samples.size(), 2205u + 220u);
}

TEST_F(SoundActions, VoiceTimeUsesTheVoiceTimeFolder)
{
    // At exactly 12:00 the announcement needs just the lead-in and the hour. The two files hold
    // the different values 1 and 12, so the expected samples also prove their order.
    const ClockOverride clock(EncodeDateTime(2026, 5, 4, 12, 0, 0, 0));
    std::filesystem::create_directory(sounds / "VoiceTime");
    WriteWavFile(sounds / "VoiceTime" / "timenow.wav", ConstantSound({8000, 1}, 1, 1));
    WriteWavFile(sounds / "VoiceTime" / "t12.wav", ConstantSound({8000, 1}, 1, 12));
    EXPECT_TRUE(Run("Action_Sound_VoiceTime", ""));
    output.renderToEnd();
    EXPECT_THAT(output.playback(1).Played.Samples, ElementsAre(1, 12));
}

class SoundActionsWithoutDevice : public SoundActions {
protected:
    SoundActionsWithoutDevice() : SoundActions(false) {}
};

TEST_F(SoundActionsWithoutDevice, FailAndLogWhy)
{
    // The file exists, so the missing device is what makes the first call fail.
    WriteWavFile(sounds / "ring.wav", ConstantSound({8000, 1}, 3, 5));
    EXPECT_FALSE(service.PlayMediaFile((sounds / "ring.wav").string()));
    EXPECT_FALSE(service.PlayMusicString("0,1"));
    EXPECT_FALSE(service.StartVoiceTime((sounds / "VoiceTime/").string(), 0));
    // Each of the three calls adds exactly one line, which lets the checks below go by index.
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_THAT(log.lines[0], HasSubstr("ring.wav"));
    EXPECT_THAT(log.lines[1], HasSubstr("melody"));
    EXPECT_THAT(log.lines[2], HasSubstr("spoken time"));
}

// A reminder that plays a sound and then shows its pop-up window, fired twice through a sound output that
// may have no device.
struct FailingSoundCase {
    const char* name;
    bool hasDevice;
    const char* file; // in the sounds folder
};

class FailingSoundChain : public testing::TestWithParam<FailingSoundCase> {
protected:
    FailingSoundChain() : output(GetParam().hasDevice)
    {
        WriteWavFile(sounds / "ring.wav", ConstantSound({8000, 1}, 3, 5));
        // Begins like a WAV file but holds no sound data, so it is found and then fails to decode.
        std::ofstream(sounds / "broken.wav") << "RIFF, but no sound";
        record.Caption = "会议";
        // The sound comes first in the chain, so its failure happens before the pop-up action is
        // reached.
        record.Actions = SetStrValue("ActionName=Action_Sound_PlaySound", "FileName", GetParam().file) +
                         std::string(kActionListSeparator) + "ActionName=Action_Win_Default";
    }

    test::ScratchDir sounds;
    RecordingLog log;
    FakeAudioOutput output;
    SoundPlayer player{output};
    SoundActionService service{player, log};
    RecordingWindows windows;
    TUnwiredActionServices unwired{log};
    TActionManager manager{TActionServices{windows, windows, service, unwired, unwired, unwired, log,
                                           sounds.path().string() + "/"}};
    TScheduleInfo record;
};

// The same record is fired twice by one manager: two pop-ups but a single error message, so the
// manager has to remember that it has already told the user. The log must name the file in all
// three cases.
TEST_P(FailingSoundChain, ThePopupStillShowsAndTheFailureIsToldOnce)
{
    manager.DoActions(record, amRun);
    manager.DoActions(record, amRun);
    EXPECT_THAT(windows.popups, ElementsAre("会议", "会议"));
    ASSERT_EQ(windows.errors.size(), 1u);
    EXPECT_THAT(log.lines, Contains(HasSubstr(GetParam().file)));
}

// The first case pairs a good file with no device, the other two a working device with a bad file,
// so each has one cause of failure. The names become part of the test names, where googletest
// accepts no spaces.
INSTANTIATE_TEST_SUITE_P(Failures, FailingSoundChain,
                         testing::Values(FailingSoundCase{"NoDevice", false, "ring.wav"},
                                         FailingSoundCase{"MissingFile", true, "gone.wav"},
                                         FailingSoundCase{"FileThatDoesNotDecode", true, "broken.wav"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace almanest
