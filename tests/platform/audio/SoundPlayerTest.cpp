// Tests of the sound player on a recording sound output (sound files, melodies with their stop, the spoken
// time, a missing sound device) and of the feed that hands sound to a Qt sink.
#include "platform/audio/SoundPlayer.h"

#include "foundation/text/LibraryError.h"
#include "foundation/threads/MessagePump.h"
#include "platform/audio/FakeAudioOutput.h"
#include "platform/audio/qtoutput/PcmSourceDevice.h"
#include "platform/audio/qtoutput/QtAudioOutput.h"
#include "support/TestData.h"
#include "support/WavFixture.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace almanest {
namespace {

using test::ConstantSound;
using test::ScratchDir;
using test::WriteWavFile;
using testing::ElementsAreArray;

// One tone of 0.1 s and its silent tenth in the speaker's format.
constexpr std::size_t kShortNoteSamples = 2205 + 220;

// Playbacks in the recording output are numbered from 1 in the order they start, which leaves 0
// free as the id of a sound that did not start. The tests read what was played from there.
class SoundPlayerTest : public testing::Test {
protected:
    FakeAudioOutput output;
    // Declared after `output` because it plays into it: built later, destroyed earlier.
    SoundPlayer player{output};
    ScratchDir dir;
};

TEST_F(SoundPlayerTest, PlaysADecodedFile)
{
    const TPcmSound ring = ConstantSound({8000, 2}, 5, 42);
    WriteWavFile(dir / "ring.wav", ring);
    ASSERT_TRUE(player.PlaySoundFile((dir / "ring.wav").string()));
    // Renders the sound to its end at once, in place of a device that would take real time.
    output.renderToEnd();
    ASSERT_EQ(output.playbacks().size(), 1u);
    EXPECT_EQ(output.playback(1).Played.Format, ring.Format);
    EXPECT_THAT(output.playback(1).Played.Samples, ElementsAreArray(ring.Samples));
}

TEST_F(SoundPlayerTest, MissingFileRaisesFileNotFoundAndPlaysNothing)
{
    try {
        // Must throw; reaching the FAIL below it means the missing file was passed over in
        // silence.
        player.PlaySoundFile((dir / "gone.mp3").string());
        FAIL();
    } catch (const ElkError& e) {
        EXPECT_STREQ(e.what(), SFileNotFound);
    }
    EXPECT_TRUE(output.playbacks().empty());
}

TEST_F(SoundPlayerTest, StopSoundFilesEndsThemButNotTheMelody)
{
    // 8000 mono samples at 8000 a second last one second, so the file is still playing when the
    // stop comes.
    WriteWavFile(dir / "a.wav", ConstantSound({8000, 1}, 8000, 1));
    ASSERT_TRUE(player.PlaySoundFile((dir / "a.wav").string()));
    ASSERT_TRUE(player.StartMusic("0,1"));
    player.StopSoundFiles();
    // The file started first and is playback 1; the melody is a playback of its own and goes on.
    EXPECT_TRUE(output.playback(1).Stopped);
    EXPECT_TRUE(player.IsMusicPlaying());
}

TEST_F(SoundPlayerTest, MelodyPlaysAsSquareWaveTones)
{
    // Each entry is a tone and its length in tenths of a second, with entries parted by
    // semicolons.
    ASSERT_TRUE(player.StartMusic("0,1;2,1;4,2"));
    EXPECT_TRUE(player.IsMusicPlaying());
    output.renderToEnd();
    EXPECT_FALSE(player.IsMusicPlaying());
    EXPECT_EQ(output.playback(1).Played.Format, kSpeakerFormat);
    // The two notes of length 1 give 2425 samples each; the note of length 2 gives 4410 of tone
    // and a tenth of that, 441, of silence. Together that is 4850 + 4851 = 9701.
    EXPECT_EQ(output.playback(1).Played.Samples.size(), 2 * kShortNoteSamples + 4410 + 441);
}

TEST_F(SoundPlayerTest, MelodyWithoutNotesPlaysNothingAndSucceeds)
{
    int pumped = 0;
    const ScopedMessagePump pump([&] { ++pumped; });
    // Neither entry makes a note: the first has no number for its tone, the second no length. An
    // empty melody still counts as success, unlike a missing device.
    EXPECT_TRUE(player.PlayMusicString("x,1;3"));
    EXPECT_TRUE(output.playbacks().empty());
    EXPECT_EQ(pumped, 0); // nothing to wait for
    player.StopMusic();   // nothing plays: nothing happens
    EXPECT_FALSE(player.IsMusicPlaying());
}

TEST_F(SoundPlayerTest, PlayMusicStringReturnsWhenTheMelodyEnded)
{
    // PlayMusicString pumps messages while it waits, and rendering here is what moves the melody
    // on; without it the wait would have no end.
    const ScopedMessagePump pump([&] { output.render(1000); });
    EXPECT_TRUE(player.PlayMusicString("0,1;2,1"));
    EXPECT_FALSE(player.IsMusicPlaying());
    EXPECT_EQ(output.playback(1).Played.Samples.size(), 2 * kShortNoteSamples);
}

TEST_F(SoundPlayerTest, StopMusicLetsTheCurrentNoteEnd)
{
    // The window's stop command arrives while the first note plays.
    const ScopedMessagePump pump([&] {
        // The first 1000 samples end inside the first tone of 2205, so the stop arrives in
        // mid-note. Later rounds of the pump repeat the stop, which must do no harm.
        output.render(1000);
        player.StopMusic();
    });
    EXPECT_TRUE(player.PlayMusicString("0,1;2,1;4,2"));
    // The note is finished with its silence, 2205 + 220 samples, and the other two notes are left
    // out.
    EXPECT_EQ(output.playback(1).Played.Samples.size(), kShortNoteSamples);
}

TEST_F(SoundPlayerTest, NewMelodyStopsTheOldOneAfterItsNote)
{
    ASSERT_TRUE(player.StartMusic("0,1;2,1"));
    // Brings the old melody into its first note before the new one starts.
    output.render(100);
    ASSERT_TRUE(player.StartMusic("4,1"));
    output.renderToEnd();
    // 2425 samples and not 4850: the old melody drops its second note but does not break off after
    // the 100 already rendered.
    EXPECT_EQ(output.playback(1).Played.Samples.size(), kShortNoteSamples);
    EXPECT_EQ(output.playback(2).Played.Samples.size(), kShortNoteSamples);
}

TEST_F(SoundPlayerTest, VoiceTimeSpeaksTheWordsOfNow)
{
    // Fixes the present at 14:00:12, so the words to be spoken do not depend on when the test
    // runs.
    const ClockOverride clock(EncodeDateTime(2026, 5, 4, 14, 0, 12, 0));
    // Each word's file holds its own sample value, so the samples played show which words were
    // spoken and in what order.
    const std::vector<std::pair<std::string, int16_t>> words{{"timenow", 1}, {"pm", 2},  {"t2", 3},
                                                             {"point", 4},   {"min", 5}, {"t00", 6}};
    for (const auto& [word, value] : words) {
        WriteWavFile(dir / (word + ".wav"), ConstantSound({8000, 1}, 2, value));
    }
    // A time of 0 asks for the present moment, here the overridden clock's.
    ASSERT_TRUE(player.StartVoiceTime(dir.path(), 0));
    output.renderToEnd();
    // 14:00 is spoken as timenow, pm, t2, point, two samples each. On the full hour t00 and min
    // are left out, although their files are there.
    EXPECT_THAT(output.playback(1).Played.Samples, ElementsAreArray({1, 1, 2, 2, 3, 3, 4, 4}));
}

TEST_F(SoundPlayerTest, VoiceTimeOfAGivenTime)
{
    for (const char* word : {"timenow", "em", "t09", "point", "t00", "t05", "min"}) {
        WriteWavFile(dir / (std::string(word) + ".wav"), ConstantSound({8000, 1}, 1, 7));
    }
    // 21:05 needs seven words: the hour becomes t09 after em, and the minutes below ten are spoken
    // as t00 and t05, followed by min.
    ASSERT_TRUE(player.StartVoiceTime(dir.path(), EncodeTime(21, 5, 0, 0)));
    output.renderToEnd();
    // One sample a word, so the size is the number of words spoken.
    EXPECT_EQ(output.playback(1).Played.Samples.size(), 7u);
}

TEST(SoundPlayerWithoutDevice, EveryPlayFails)
{
    FakeAudioOutput output(false);
    SoundPlayer player(output);
    const ScratchDir dir;
    // The file exists, so the failure below comes from the missing device and is told by the
    // return value, not by the exception that a missing file raises.
    WriteWavFile(dir / "a.wav", ConstantSound({8000, 1}, 4, 1));
    EXPECT_FALSE(player.PlaySoundFile((dir / "a.wav").string()));
    EXPECT_FALSE(player.PlayMusicString("0,1"));
    EXPECT_FALSE(player.IsMusicPlaying());
    EXPECT_FALSE(player.StartVoiceTime(dir.path(), 0));
}

TEST(QtAudioOutput, FailsCleanlyWithoutADevice)
{
    // The failure can be seen just on a machine without a sound device; elsewhere the test is
    // skipped.
    if (!QMediaDevices::defaultAudioOutput().isNull()) {
        GTEST_SKIP() << "this machine has a sound device";
    }
    QtAudioOutput output;
    const PlaybackId id = output.play(std::make_shared<TPcmBufferSource>(ConstantSound({8000, 1}, 4, 1)));
    EXPECT_EQ(id, 0u);
    // The id 0 of a failed play may be passed on to isPlaying and stop like any other.
    EXPECT_FALSE(output.isPlaying(id));
    output.stop(id);
}

TEST(PcmSourceDevice, GivesWholeFramesThenTrailingSilence)
{
    // Six 16-bit samples in two channels make three frames of 4 bytes, 12 bytes in all.
    PcmSourceDevice device(std::make_shared<TPcmBufferSource>(TPcmSound{{1000, 2}, {1, 2, 3, 4, 5, 6}}));
    EXPECT_TRUE(device.read(3).isEmpty()); // less than one frame
    // Nine bytes have room for two whole frames, so 8 come back and the fourth sample is the last
    // of them.
    const QByteArray first = device.read(9);
    ASSERT_EQ(first.size(), 8);
    EXPECT_EQ(reinterpret_cast<const int16_t*>(first.constData())[3], 4);
    // The 4 bytes left of the sound come alone, however much is asked for; the silence starts with
    // the next read.
    EXPECT_EQ(device.read(1000).size(), 4);
    EXPECT_FALSE(device.atEnd());
    // 200 ms of silence at 1000 frames a second, 4 bytes a frame.
    const QByteArray silence = device.read(10000);
    EXPECT_EQ(silence, QByteArray(800, '\0'));
    // The end is reported once the silence has been read too, not when the sound's own samples run
    // out.
    EXPECT_TRUE(device.atEnd());
    EXPECT_EQ(device.bytesAvailable(), 0);
}

} // namespace
} // namespace almanest
