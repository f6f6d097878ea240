// Tests of decoding sound files: WAV formats, MP3, MIDI, the choice by extension, and format conversion.
#include "foundation/sound/MidiRenderer.h"
#include "foundation/sound/Mp3Decoder.h"
#include "foundation/sound/PcmAnalysis.h"
#include "foundation/sound/SoundFiles.h"
#include "foundation/sound/WavFile.h"
#include "foundation/text/LibraryError.h"
#include "support/TestData.h"
#include "support/WavFixture.h"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace almanest {
namespace {

using test::MakeWavBytes;
using test::ScratchDir;
using testing::ElementsAreArray;

// Binary mode writes the bytes unchanged, and the temporary stream closes at the end of the
// statement, so a test can open the file straight afterwards.
void WriteBytes(const std::filesystem::path& file, std::string_view bytes)
{
    std::ofstream(file, std::ios::binary) << bytes;
}

// The field encoding is the format tag of the WAV header (1 for integer PCM, 3 for float), and
// samples holds the expected values interleaved by channel.
struct WavCase {
    const char* name;
    uint16_t encoding;
    int channels;
    int bits;
    std::string data;
    std::vector<int16_t> samples;
};

class WavFormats : public testing::TestWithParam<WavCase> {};

TEST_P(WavFormats, DecodeToSixteenBits)
{
    const WavCase& c = GetParam();
    const TPcmSound sound = ParseWav(MakeWavBytes(c.encoding, c.channels, 8000, c.bits, c.data));
    EXPECT_EQ(sound.Format, (TPcmFormat{8000, c.channels}));
    EXPECT_THAT(sound.Samples, ElementsAreArray(c.samples));
}

// Each depth is scaled to 16 bits. Unsigned 8-bit is centred on 128, so 0xFF gives (255 - 128) *
// 256 = 32512 and 0x00 gives -32768. The 24-bit bytes 99 34 12 are little-endian 0x123499, of
// which the top 16 bits stay. The float 0.5 becomes 0.5 * 32767, rounded to 16384. In the
// truncated case a stereo frame takes 4 bytes, so the fifth byte is dropped. Strings with zero
// bytes need the explicit length, or they would end at the first zero.
INSTANTIATE_TEST_SUITE_P(
    Wav, WavFormats,
    testing::Values(
        WavCase{"Unsigned8", 1, 1, 8, std::string("\x80\xff\x00", 3), {0, 32512, -32768}},
        WavCase{"Signed16Stereo", 1, 2, 16, std::string("\x01\x00\xff\xff", 4), {1, -1}},
        WavCase{"Signed24KeepsTopBits", 1, 1, 24, std::string("\x99\x34\x12", 3), {0x1234}},
        WavCase{"Signed32KeepsTopBits", 1, 1, 32, std::string("\x00\x99\xcc\xed", 4), {-0x1234}},
        // 0.5f and -2.0f (clamped to -1)
        WavCase{"Float32", 3, 1, 32, std::string("\x00\x00\x00\x3f\x00\x00\x00\xc0", 8), {16384, -32767}},
        WavCase{"TruncatedLastFrameDropped", 1, 2, 16, std::string("\x01\x00\x02\x00\x03", 5), {1, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WavFile, ExtensibleFormatUsesItsSubFormat)
{
    // The tag 0xFFFE only says that the real encoding stands in the sub-format, whose first two
    // bytes, 01 00, mean PCM here.
    std::string bytes = MakeWavBytes(0xFFFE, 1, 8000, 16, std::string("\x05\x00", 2));
    // Grow the format chunk to 40 bytes: extension size, valid bits, channel mask, sub-format GUID (PCM).
    const std::string extension =
        std::string("\x16\x00\x10\x00\x04\x00\x00\x00\x01\x00", 10) + std::string(14, '\0');
    // Offset 36 is the end of a 16-byte format chunk: 12 bytes of RIFF header, 8 of chunk header,
    // 16 of fields. The extension adds 10 + 14 = 24 bytes, which makes 40.
    bytes.insert(36, extension);
    // Byte 16 is the low byte of the little-endian chunk size. One byte is enough because 40 is
    // below 256. Without this change the reader would look for the next chunk inside the
    // extension.
    bytes[16] = 40;
    EXPECT_THAT(ParseWav(bytes).Samples, ElementsAreArray({5}));
}

TEST(WavFile, SkipsOtherChunksWithTheirPadByte)
{
    std::string bytes = MakeWavBytes(1, 1, 8000, 16, std::string("\x07\x00", 2));
    // Offset 12 is right after "WAVE", so the foreign chunk comes before the format chunk. Chunks
    // start at even offsets: 8 bytes of header, 3 of data and 1 pad byte make 12. A reader that
    // skipped only the stated 3 bytes would take the pad byte for the start of the next chunk's
    // name.
    bytes.insert(12, std::string("LIST\x03\x00\x00\x00"
                                 "abc\0",
                                 12)); // odd size, then the pad byte
    EXPECT_THAT(ParseWav(bytes).Samples, ElementsAreArray({7}));
}

TEST(WavFile, RefusesWhatItCannotPlay)
{
    EXPECT_THROW(ParseWav("RIFX....WAVE"), ElkError);
    EXPECT_THROW(ParseWav(""), ElkError);
    EXPECT_THROW(ParseWav(MakeWavBytes(2, 1, 8000, 4, "abcd")), ElkError); // ADPCM
    // Zero channels would make a frame zero bytes long, so no frame count could be worked out.
    EXPECT_THROW(ParseWav(MakeWavBytes(1, 0, 8000, 16, "abcd")), ElkError);
    std::string noData = MakeWavBytes(1, 1, 8000, 16, "");
    // Cutting at 36 keeps the RIFF header and the format chunk but removes the header of the data
    // chunk too, so this is a file without a data chunk, not one with empty data.
    noData.resize(36);
    EXPECT_THROW(ParseWav(noData), ElkError);
}

TEST(SoundFiles, MissingFileIsFileNotFound)
{
    const ScratchDir dir;
    // One name for each kind of decoder, so that all three report a missing file in the same way.
    for (const char* name : {"none.wav", "none.mp3", "none.mid"}) {
        try {
            // A try block is used instead of EXPECT_THROW because the message is compared as well.
            // The next line is reached only if nothing was thrown.
            OpenSoundFile(dir / name, kGeneralMidiSoundFont);
            ADD_FAILURE() << name;
        } catch (const ElkError& e) {
            EXPECT_STREQ(e.what(), SFileNotFound) << name;
        }
    }
}

// tone440.mp3: half a second of a 440 Hz sine, 22050 Hz mono, made with LAME.
TEST(Mp3Decoder, DecodesTheWholeFile)
{
    TMp3Source source(test::TestDataPath("sound/tone440.mp3"));
    const TPcmSound sound = test::ReadAll(source);
    EXPECT_EQ(sound.Format, (TPcmFormat{22050, 1}));
    // The encoder's delay and padding add up to two MP3 frames of 1152 samples.
    EXPECT_GE(sound.FrameCount(), 11025u);
    // Half a second at 22050 Hz is 11025 frames. The decoder may leave the encoder's padding in,
    // up to 13329 frames, but may not lose any of the sound.
    EXPECT_LE(sound.FrameCount(), 11025u + 2 * 1152);
    // A quarter of a second from the middle: 110 periods.
    EXPECT_NEAR(test::CountRisingEdges(sound, 2756, 2756 + 5513), 110, 2);
}

TEST(Mp3Decoder, RefusesAFileWithoutSound)
{
    const ScratchDir dir;
    WriteBytes(dir / "noise.mp3", "this is no MP3 stream at all");
    // The constructor itself must throw, so a caller learns of an unusable file before it asks for
    // the first samples.
    EXPECT_THROW(TMp3Source(dir / "noise.mp3"), ElkError);
}

TEST(SoundFiles, ExtensionChoosesTheDecoderWithoutRegardToCase)
{
    const ScratchDir dir;
    std::filesystem::copy_file(test::TestDataPath("sound/tone440.mp3"), dir / "x.MP3");
    // The format of the test tone is enough to show that the upper-case extension reached the MP3
    // decoder.
    EXPECT_EQ(OpenSoundFile(dir / "x.MP3", kGeneralMidiSoundFont)->Format(), (TPcmFormat{22050, 1}));
    // An MP3 named .wav goes to the WAV reader, which refuses it.
    std::filesystem::copy_file(test::TestDataPath("sound/tone440.mp3"), dir / "x.wav");
    // The content is a sound MP3 stream, so the refusal shows that the extension alone decides and
    // the content is not probed.
    EXPECT_THROW(OpenSoundFile(dir / "x.wav", kGeneralMidiSoundFont), ElkError);
}

TEST(SoundFiles, FileNameLetterCaseIsIgnoredWhenTheExactNameIsMissing)
{
    const ScratchDir dir;
    test::WriteWavFile(dir / "Ring.WAV", test::ConstantSound({8000, 1}, 3, 9));
    // This needs a file system that tells letter case apart. The result carries the name as it
    // stands on disk, not the name that was asked for.
    EXPECT_EQ(ResolveFileNoCase(dir / "ring.wav"), dir / "Ring.WAV");
    // Opening goes through the same lookup, so the three frames of value 9 arrive although the
    // name is spelled differently.
    EXPECT_THAT(test::ReadAll(*OpenSoundFile(dir / "ring.wav", kGeneralMidiSoundFont)).Samples,
                ElementsAreArray({9, 9, 9}));
    // When no name matches in any letter case, the path comes back unchanged instead of empty.
    EXPECT_EQ(ResolveFileNoCase(dir / "other.wav"), dir / "other.wav");
}

// A format-0 MIDI file: piano, middle C for one quarter note (96 ticks at the default 120 beats a minute).
std::string QuarterNoteMidi()
{
    // Four events, each led by its delta time: program change to 0, note on for key 0x3C, note off
    // after 0x60 = 96 ticks, end of track. They take 3 + 4 + 4 + 4 = 15 bytes, which must agree
    // with the length given, since the zero bytes rule out a plain literal.
    const std::string track("\x00\xc0\x00"
                            "\x00\x90\x3c\x64"
                            "\x60\x80\x3c\x40"
                            "\x00\xff\x2f\x00",
                            15);
    // The header ends with format 0, one track and 0x0060 = 96 ticks per quarter note. The track
    // length is a four-byte big-endian number written as three zeros and one byte, which holds
    // only for tracks shorter than 256 bytes.
    return std::string("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x00\x60", 14) + "MTrk" +
           std::string("\x00\x00\x00", 3) + static_cast<char>(track.size()) + track;
}

TEST(MidiRenderer, RendersTheSongAndItsRelease)
{
    const ScratchDir dir;
    WriteBytes(dir / "c.mid", QuarterNoteMidi());
    TMidiSource source(dir / "c.mid");
    const TPcmSound sound = test::ReadAll(source);
    EXPECT_EQ(sound.Format, kMidiRenderFormat);
    // Half a second of song, then the note fades out.
    EXPECT_GE(sound.FrameCount(), 22050u);
    // The upper bound of ten seconds catches a renderer that waits for a release that never ends.
    EXPECT_LE(sound.FrameCount(), 10u * 44100);
    // Checking the song part for sound catches a rendering of the right length that holds nothing
    // but zeros.
    EXPECT_FALSE(test::IsSilent(sound, 0, 22050));
}

TEST(MidiRenderer, RefusesOtherFilesAndAMissingSoundFont)
{
    const ScratchDir dir;
    WriteBytes(dir / "c.mid", QuarterNoteMidi());
    WriteBytes(dir / "text.mid", "no MIDI here");
    // This call uses the default sound font, so the text file is the only reason to throw. The
    // next one uses the MIDI file that renders in the test above, so there only the missing font
    // can be the reason.
    EXPECT_THROW(TMidiSource(dir / "text.mid"), ElkError);
    EXPECT_THROW(TMidiSource(dir / "c.mid", dir / "missing.sf2"), ElkError);
}

TEST(ConvertPcm, ChangesRateAndChannels)
{
    // Four stereo frames. Each mixes down to (100 + 300) / 2 = 200, and halving the rate leaves
    // two of the four.
    const TPcmSound stereo{{16000, 2}, {100, 300, 100, 300, 100, 300, 100, 300}};
    const TPcmSound mono = ConvertPcm(stereo, {8000, 1});
    EXPECT_EQ(mono.Format, (TPcmFormat{8000, 1}));
    EXPECT_THAT(mono.Samples, ElementsAreArray({200, 200}));

    // Doubling the rate puts an interpolated frame between 0 and 100, giving 0, 50, 100. The last
    // frame has no successor and is held, which gives the fourth frame, 100. Each value is then
    // written to both channels.
    const TPcmSound widened = ConvertPcm(TPcmSound{{8000, 1}, {0, 100}}, {16000, 2});
    EXPECT_THAT(widened.Samples, ElementsAreArray({0, 0, 50, 50, 100, 100, 100, 100}));
}

} // namespace
} // namespace almanest
