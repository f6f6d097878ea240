// Tests of the spoken time: the words for a time, and the word files played one after the other.
#include "foundation/sound/SoundFiles.h"

#include "foundation/sound/PcmAnalysis.h"
#include "support/TestData.h"
#include "support/WavFixture.h"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace almanest {
namespace {

using test::ConstantSound;
using test::ScratchDir;
using test::WriteWavFile;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

// The words are the names of sound files without their extension, in the order in which they are
// played.
struct SpokenCase {
    int hour, minute;
    std::vector<std::string> words;
};

class SpokenTime : public testing::TestWithParam<SpokenCase> {};

TEST_P(SpokenTime, Words)
{
    EXPECT_EQ(SpokenTimeWords(GetParam().hour, GetParam().minute), GetParam().words);
}

// The cases pin the edges of the day parts: am0 at 0 and 6, am1 from 7 to 12, pm from 13 to 18, em
// from 19 on. Hours after noon are spoken on a 12-hour clock with two digits, such as t04 for 16,
// but 13 and 14 use t1 and t2. A full hour ends at "point". Otherwise the tens come first, with
// t00 for minutes below ten, then the units unless they are zero: 45 gives t40, t05, while 30
// gives only t30.
INSTANTIATE_TEST_SUITE_P(
    SoundFiles, SpokenTime,
    testing::Values(SpokenCase{14, 0, {"timenow", "pm", "t2", "point"}},
                    SpokenCase{0, 15, {"timenow", "am0", "t00", "point", "t10", "t05", "min"}},
                    SpokenCase{12, 0, {"timenow", "am1", "t12", "point"}},
                    SpokenCase{21, 5, {"timenow", "em", "t09", "point", "t00", "t05", "min"}},
                    SpokenCase{9, 10, {"timenow", "am1", "t09", "point", "t10", "min"}},
                    SpokenCase{16, 30, {"timenow", "pm", "t04", "point", "t30", "min"}},
                    SpokenCase{6, 59, {"timenow", "am0", "t06", "point", "t50", "t09", "min"}},
                    SpokenCase{7, 1, {"timenow", "am1", "t07", "point", "t00", "t01", "min"}},
                    SpokenCase{13, 20, {"timenow", "pm", "t1", "point", "t20", "min"}},
                    SpokenCase{18, 45, {"timenow", "pm", "t06", "point", "t40", "t05", "min"}},
                    SpokenCase{19, 11, {"timenow", "em", "t07", "point", "t10", "t01", "min"}},
                    SpokenCase{23, 0, {"timenow", "em", "t11", "point"}}));

TEST(SpokenTimeClock, ZeroMeansNow)
{
    // The override fixes the current time at 21:05:30 while it is in scope. The seconds do not
    // show in the words.
    const ClockOverride clock(EncodeDateTime(2026, 3, 1, 21, 5, 30, 0));
    EXPECT_EQ(SpokenTimeWords(TDateTime{0}), SpokenTimeWords(21, 5));
    // The whole part of a TDateTime counts days and the fraction is the time of day, so adding
    // 46000 days must not change the words.
    EXPECT_EQ(SpokenTimeWords(EncodeTime(16, 30, 0, 0) + 46000), SpokenTimeWords(16, 30));
}

std::vector<int16_t> Repeat(int16_t value, std::size_t count)
{
    return std::vector<int16_t>(count, value);
}

TEST(VoiceTimeSource, PlaysTheWordFilesInOrderAndSkipsMissingOnes)
{
    const ScratchDir dir;
    WriteWavFile(dir / "timenow.wav", ConstantSound({8000, 1}, 4, 100));
    // "pm" is missing; "t2" is damaged.
    std::ofstream(dir / "t2.wav") << "not a wave";
    // Another format is converted to the first file's: 16 kHz stereo becomes 8 kHz mono.
    WriteWavFile(dir / "POINT.wav", ConstantSound({16000, 2}, 6, 300));
    // Only "timenow" and "point" can be played, and "point" is found although its file is named in
    // capitals. The 6 frames at 16 kHz become 3 at 8 kHz, so 4 + 3 = 7 samples are expected, with
    // no gap for the words skipped.
    TVoiceTimeSource source(dir.path(), {"timenow", "pm", "t2", "point"});
    EXPECT_EQ(source.Format(), (TPcmFormat{8000, 1}));
    std::vector<int16_t> expected = Repeat(100, 4);
    const std::vector<int16_t> point = Repeat(300, 3);
    expected.insert(expected.end(), point.begin(), point.end());
    EXPECT_THAT(test::ReadAll(source, 7).Samples, ElementsAreArray(expected));
}

TEST(VoiceTimeSource, FirstReadableWordSetsTheFormat)
{
    const ScratchDir dir;
    WriteWavFile(dir / "pm.wav", ConstantSound({11025, 2}, 2, -5));
    // The first word has no file, so the format comes from the second. A format fixed by the first
    // list entry alone would have nothing to go by.
    TVoiceTimeSource source(dir.path(), {"timenow", "pm"});
    EXPECT_EQ(source.Format(), (TPcmFormat{11025, 2}));
    // Two stereo frames make four samples. They pass through unconverted because this file set the
    // format.
    EXPECT_THAT(test::ReadAll(source, 7).Samples, ElementsAre(-5, -5, -5, -5));
}

TEST(VoiceTimeSource, NoWordFilesIsSilence)
{
    const ScratchDir dir;
    // The folder itself does not exist either. Construction must still succeed, so that a missing
    // voice set leads to silence and not to an error.
    TVoiceTimeSource source(dir / "VoiceTime", SpokenTimeWords(14, 0));
    EXPECT_THAT(test::ReadAll(source, 7).Samples, IsEmpty());
}

} // namespace
} // namespace almanest
