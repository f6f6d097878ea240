// Makes WAV files for tests: any format chunk with raw data bytes, or a 16-bit PCM file of a sound.
#include "support/WavFixture.h"

#include <fstream>

namespace almanest::test {
namespace {

// Assembles WAV bytes in memory from little-endian fields and writes sounds to disk through the
// same builder. Inner parts are built first, because each chunk's size precedes its content. Field
// values are not checked, so tests can describe odd formats.
void PutLe(std::string& out, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

} // namespace

std::string MakeWavBytes(uint16_t encoding, int channels, int sampleRate, int bits, std::string_view data)
{
    // Bytes per frame: 2 channels at 16 bits give 4, and at 44100 Hz a byte rate of 176400.
    const int blockAlign = channels * bits / 8;
    std::string fmt;
    PutLe(fmt, encoding, 2);
    PutLe(fmt, static_cast<uint32_t>(channels), 2);
    PutLe(fmt, static_cast<uint32_t>(sampleRate), 4);
    PutLe(fmt, static_cast<uint32_t>(sampleRate * blockAlign), 4);
    PutLe(fmt, static_cast<uint32_t>(blockAlign), 2);
    PutLe(fmt, static_cast<uint32_t>(bits), 2);
    std::string body = "WAVEfmt ";
    PutLe(body, static_cast<uint32_t>(fmt.size()), 4);
    body += fmt + "data";
    PutLe(body, static_cast<uint32_t>(data.size()), 4);
    body += data;
    std::string file = "RIFF";
    // Counts everything after this field: 4 data bytes give 40, from 36 bytes of headers plus the
    // data.
    PutLe(file, static_cast<uint32_t>(body.size()), 4);
    return file + body;
}

void WriteWavFile(const std::filesystem::path& file, const TPcmSound& sound)
{
    std::string data;
    for (const int16_t sample : sound.Samples) {
        PutLe(data, static_cast<uint16_t>(sample), 2);
    }
    std::ofstream(file, std::ios::binary)
        << MakeWavBytes(1, sound.Format.Channels, sound.Format.SampleRate, 16, data);
}

TPcmSound ConstantSound(TPcmFormat format, std::size_t frames, int16_t value)
{
    // Samples are counted per channel: 100 stereo frames need 200 values.
    return {format, std::vector<int16_t>(frames * static_cast<std::size_t>(format.Channels), value)};
}

} // namespace almanest::test
