// Tests of melodies: notes and their frequencies, the melody text, and the square-wave tones played.
#include "foundation/sound/PcSpeakerMelody.h"

#include "foundation/sound/PcmAnalysis.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace almanest {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Follows a melody from its text to its samples: item pairs of note and length become TMelodyNote
// values, and TMelodySource turns these into a square wave with silences. The sound tests mostly
// read a source to its end with test::ReadAll and measure the result. They place their checks by
// converting milliseconds to sample counts here, multiplying before dividing so that a rate that
// is no multiple of 1000 loses as little as possible.
std::size_t Samples(int64_t ms)
{
    return static_cast<std::size_t>(ms * kSpeakerFormat.SampleRate / 1000);
}

TEST(PCSpeaker, NoteFrequencies)
{
    // Twelve steps double the frequency: 230, 460, 920. Steps between are cut to whole hertz, so
    // note 4 is 230 * 2^(4/12) = 289.8 and gives 289.
    EXPECT_EQ(NoteFrequency(0), 230);
    EXPECT_EQ(NoteFrequency(2), 258);
    EXPECT_EQ(NoteFrequency(4), 289);
    EXPECT_EQ(NoteFrequency(11), 434);
    EXPECT_EQ(NoteFrequency(12), 460);
    EXPECT_EQ(NoteFrequency(23), 868);
    EXPECT_EQ(NoteFrequency(24), 920);
    EXPECT_GT(NoteFrequency(1000), kHighestToneHz); // no overflow, and too high to sound
    EXPECT_EQ(NoteFrequency(-2), 0);
}

TEST(PCSpeaker, NineTenthsOfANoteSound)
{
    // The fields are frequency, sounding time and silence, both times in milliseconds. Length 1
    // takes 110 ms in all, while length 15 takes 1400 + 150 = 1550. A rest of 5 is 500 ms of pure
    // silence, and a negative length counts as zero.
    EXPECT_EQ(PlayNote(0, 1), (TMelodyNote{230, 100, 10}));
    EXPECT_EQ(PlayNote(4, 2), (TMelodyNote{289, 200, 20}));
    EXPECT_EQ(PlayNote(3, 15), (TMelodyNote{274, 1400, 150}));
    EXPECT_EQ(PlayNote(kRestNote, 5), (TMelodyNote{0, 0, 500}));
    EXPECT_EQ(PlayNote(0, -3), (TMelodyNote{230, 0, 0}));
}

struct MelodyCase {
    const char* name;
    const char* music;
    std::vector<TMelodyNote> notes;
};

class MelodyTexts : public testing::TestWithParam<MelodyCase> {};

TEST_P(MelodyTexts, Parse)
{
    EXPECT_EQ(ParseMusicString(GetParam().music), GetParam().notes);
}

// In BadItemsSkipped only "0,1" survives: the others lack a number, a comma or any text, or name
// the note -2, which has no tone. "0,1,2" splits into "0" and "1,2", and the latter is no length.
INSTANTIATE_TEST_SUITE_P(
    PCSpeaker, MelodyTexts,
    testing::Values(MelodyCase{"ThreeNotes", "0,1;2,1;4,2", {{230, 100, 10}, {258, 100, 10}, {289, 200, 20}}},
                    MelodyCase{
                        "OctavesAndRest", "12,1;-1,5;24,1", {{460, 100, 10}, {0, 0, 500}, {920, 100, 10}}},
                    MelodyCase{"BadItemsSkipped", "x,1;3;;0,1;5,y;-2,1", {{230, 100, 10}}},
                    MelodyCase{"CommaSplitsAtTheFirst", "0,1,2", {}},
                    MelodyCase{"TrailingSeparator", "0,1;", {{230, 100, 10}}}, MelodyCase{"Blank", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MelodySource, PlaysEachToneThenItsSilentTenth)
{
    // With reads of 777 samples a note may end in the middle of a buffer, and the joined result
    // must not show it.
    TMelodySource source(ParseMusicString("0,1;-1,5;12,1"));
    const TPcmSound sound = test::ReadAll(source, 777);
    ASSERT_EQ(sound.Format, kSpeakerFormat);
    const std::size_t tone = Samples(100), tail = Samples(10), rest = Samples(500);
    // The checks below index up to this size without testing it, so a mismatch has to stop the
    // test here.
    ASSERT_EQ(sound.Samples.size(), 2 * (tone + tail) + rest);

    // 230 Hz for 0.1 s: 23 periods; 460 Hz: 46.
    EXPECT_NEAR(test::CountRisingEdges(sound, 0, tone), 23, 1);
    // The first note's silence runs straight into the rest, 10 + 500 ms.
    EXPECT_TRUE(test::IsSilent(sound, tone, tone + tail + rest));
    const std::size_t second = tone + tail + rest;
    EXPECT_NEAR(test::CountRisingEdges(sound, second, second + tone), 46, 1);
    EXPECT_TRUE(test::IsSilent(sound, second + tone, sound.Samples.size()));
    EXPECT_THAT(std::vector<int16_t>(sound.Samples.begin(), sound.Samples.begin() + 3),
                ElementsAre(8000, 8000, 8000));
}

TEST(MelodySource, FrequenciesOutsideTheGeneratorAreSilent)
{
    // Both tones lie just outside the playable range; they keep their 100 ms each, but as silence.
    TMelodySource source({TMelodyNote{18, 100, 0}, TMelodyNote{kHighestToneHz + 1, 100, 0}});
    const TPcmSound sound = test::ReadAll(source);
    EXPECT_EQ(sound.Samples.size(), 2 * Samples(100));
    EXPECT_TRUE(test::IsSilent(sound, 0, sound.Samples.size()));
}

TEST(MelodySource, StopLetsTheCurrentNoteEnd)
{
    TMelodySource source(ParseMusicString("0,1;2,1;4,2"));
    std::vector<int16_t> buffer(100);
    ASSERT_EQ(source.Read(buffer.data(), buffer.size()), 100u);
    source.RequestStop();
    const TPcmSound rest = test::ReadAll(source);
    // The stop comes 100 samples into the first note, which still gets its full tone and its
    // silence; the other two notes never start.
    EXPECT_EQ(rest.Samples.size() + 100, Samples(100) + Samples(10));
    std::vector<int16_t> after(10);
    EXPECT_EQ(source.Read(after.data(), after.size()), 0u);
}

TEST(MelodySource, EmptyMelodyEndsAtOnce)
{
    TMelodySource source({});
    EXPECT_THAT(test::ReadAll(source).Samples, IsEmpty());
}

TEST(PCSpeaker, MelodyDuration)
{
    EXPECT_EQ(MelodyDurationMs(ParseMusicString("0,1;2,1;4,2;-1,5")), 110 + 110 + 220 + 500);
}

} // namespace
} // namespace almanest
