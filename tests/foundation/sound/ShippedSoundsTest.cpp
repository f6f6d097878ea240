// Tests of the sound files shipped in the program folder: every word the spoken time can ask for has a
// readable, non-empty recording, and the shipped chimes decode.
#include "foundation/sound/SoundFiles.h"
#include "foundation/sound/WavFile.h"
#include "support/TestData.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>

namespace almanest {
namespace {

// Checks the recordings in the shipped Sounds folder against what the program asks for. The words
// come from SpokenTimeWords itself, gathered over all 1440 minutes of a day, so a new word without
// a recording fails here. One test opens each file, and another plays a whole announcement through
// TVoiceTimeSource and compares its length with the separate files.
std::filesystem::path ShippedSounds()
{
    return test::ShippedAssetPath("Sounds");
}

std::set<std::string> EveryWordOfTheDay()
{
    std::set<std::string> words;
    for (int hour = 0; hour < 24; ++hour) {
        for (int minute = 0; minute < 60; ++minute) {
            const auto spoken = SpokenTimeWords(hour, minute);
            words.insert(spoken.begin(), spoken.end());
        }
    }
    return words;
}

void ExpectPlayableRecording(const std::filesystem::path& file)
{
    SCOPED_TRACE(file.string());
    const TPcmSound sound = ReadWavFile(file);
    EXPECT_EQ(sound.Format.Channels, 1);
    // A tenth of the sample rate is a tenth of a second, so an empty or cut-off file fails.
    EXPECT_GT(sound.FrameCount(), static_cast<std::size_t>(sound.Format.SampleRate / 10));
}

TEST(ShippedSounds, EverySpokenTimeWordHasARecording)
{
    const auto folder = ShippedSounds() / "VoiceTime";
    const auto words = EveryWordOfTheDay();
    // The exact count keeps the loop from passing on an empty or shortened list.
    EXPECT_EQ(words.size(), 26u);
    for (const std::string& word : words) {
        ExpectPlayableRecording(folder / (word + ".wav"));
    }
}

TEST(ShippedSounds, AnAnnouncementPlaysEveryWord)
{
    const auto folder = ShippedSounds() / "VoiceTime";
    const auto words = SpokenTimeWords(21, 35);
    std::size_t expected = 0;
    for (const std::string& word : words) {
        // Words that occur twice in the announcement count twice, as they are played twice.
        expected += ReadWavFile(folder / (word + ".wav")).Samples.size();
    }
    TVoiceTimeSource source(folder, words);
    std::vector<int16_t> buffer(4096);
    std::size_t played = 0;
    while (const std::size_t count = source.Read(buffer.data(), buffer.size())) {
        played += count;
    }
    // Equal totals mean that no samples were dropped and no pauses put between the words.
    EXPECT_EQ(played, expected);
}

TEST(ShippedSounds, ChimesDecode)
{
    for (const char* name : {"ding.wav", "chime.wav", "beeps.wav"}) {
        ExpectPlayableRecording(ShippedSounds() / name);
    }
}

} // namespace
} // namespace almanest
