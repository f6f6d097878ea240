// Reads WAV files (RIFF WAVE: integer PCM of 8, 16, 24 or 32 bits, or 32-bit float) into 16-bit PCM.
#include "foundation/sound/WavFile.h"

#include "foundation/text/LibraryError.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

namespace almanest {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMaxChannels = 8;

// Builds the value from the highest byte down, so the bytes 44 AC (hexadecimal) give AC44, which
// is 44100. The caller must make sure that `size` bytes exist at `at`, and `size` may be at most 4
// to fit the result.
uint32_t ReadLe(std::string_view bytes, std::size_t at, int size)
{
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

struct WavFormat {
    uint16_t Encoding = 0;
    int Channels = 0;
    int SampleRate = 0;
    // Bytes from one frame to the next. It may exceed the bytes the channels need, and ParseWav
    // then steps over the padding.
    int BlockAlign = 0;
    int Bits = 0;
};

WavFormat ParseFormat(std::string_view chunk)
{
    if (chunk.size() < 16) {
        throw ElkError("WAV format chunk is too short");
    }
    WavFormat format;
    format.Encoding = static_cast<uint16_t>(ReadLe(chunk, 0, 2));
    format.Channels = static_cast<int>(ReadLe(chunk, 2, 2));
    format.SampleRate = static_cast<int>(ReadLe(chunk, 4, 4));
    format.BlockAlign = static_cast<int>(ReadLe(chunk, 12, 2));
    format.Bits = static_cast<int>(ReadLe(chunk, 14, 2));
    // An extensible header names its real encoding in the sub-format. A chunk too short to hold it
    // keeps the extensible code and is refused below.
    if (format.Encoding == kFormatExtensible && chunk.size() >= 26) {
        format.Encoding = static_cast<uint16_t>(ReadLe(chunk, 24, 2)); // first bytes of the sub-format GUID
    }
    const bool integer = format.Encoding == kFormatPcm &&
                         (format.Bits == 8 || format.Bits == 16 || format.Bits == 24 || format.Bits == 32);
    const bool floating = format.Encoding == kFormatFloat && format.Bits == 32;
    // The BlockAlign test keeps the samples of a frame inside that frame and the divisor in
    // ParseWav above zero: 16-bit stereo needs at least 4. A sample rate too large for int turns
    // negative in the conversion and is refused here too.
    if (!(integer || floating) || format.Channels < 1 || format.Channels > kMaxChannels ||
        format.SampleRate <= 0 || format.BlockAlign < format.Channels * format.Bits / 8) {
        throw ElkError("Unsupported WAV sound format");
    }
    return format;
}

int16_t DecodeSample(std::string_view data, std::size_t at, const WavFormat& format)
{
    if (format.Encoding == kFormatFloat) {
        const uint32_t bits = ReadLe(data, at, 4);
        float value = 0;
        // Copies the bit pattern, since a cast would convert the integer's value instead.
        std::memcpy(&value, &bits, sizeof value);
        // NaN and infinities become silence, and other values are limited to the range -1 to 1, so
        // the scaled result fits 16 bits: 0.5 becomes 16384 and -1 becomes -32767.
        const float clamped = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
        return static_cast<int16_t>(std::lround(clamped * 32767.0f));
    }
    switch (format.Bits) {
    case 8:
        // Samples of 8 bits are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0 and
        // 255 becomes 32512.
        return static_cast<int16_t>((static_cast<int>(ReadLe(data, at, 1)) - 128) * 256);
    case 16:
        return static_cast<int16_t>(ReadLe(data, at, 2));
    default: // 24 and 32 bits: keep the top 16 bits
        // The top bytes come last in little-endian order, so reading starts 1 byte in for 24 bits
        // and 2 bytes in for 32.
        return static_cast<int16_t>(ReadLe(data, at + static_cast<std::size_t>(format.Bits / 8 - 2), 2));
    }
}

} // namespace

TPcmSound ParseWav(std::string_view bytes)
{
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        throw ElkError("Not a WAV sound file");
    }
    std::optional<WavFormat> format;
    std::optional<std::string_view> data;
    // Walks the chunks behind the 12-byte header and stops at the first data chunk, so the format
    // must come before the data. Chunks with other names are stepped over.
    for (std::size_t at = 12; at + 8 <= bytes.size() && !data;) {
        const std::string_view id = bytes.substr(at, 4);
        // The stated size is cut to the bytes that remain, which keeps `body` inside the file.
        const std::size_t size = std::min<std::size_t>(ReadLe(bytes, at + 4, 4), bytes.size() - at - 8);
        const std::string_view body = bytes.substr(at + 8, size);
        if (id == "fmt ") {
            format = ParseFormat(body);
        } else if (id == "data") {
            data = body; // a truncated data chunk plays as far as it goes
        }
        // Chunks are padded to an even length: a body of 5 bytes moves on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    if (!format || !data) {
        throw ElkError("WAV sound file without format or data");
    }
    TPcmSound sound{{format->SampleRate, format->Channels}, {}};
    const auto blockAlign = static_cast<std::size_t>(format->BlockAlign);
    const auto sampleBytes = static_cast<std::size_t>(format->Bits / 8);
    // The division drops an incomplete frame at the end: 10 bytes at 4 bytes a frame give 2
    // frames.
    const std::size_t frames = data->size() / blockAlign;
    sound.Samples.reserve(frames * static_cast<std::size_t>(format->Channels));
    for (std::size_t frame = 0; frame < frames; ++frame) {
        for (int c = 0; c < format->Channels; ++c) {
            sound.Samples.push_back(
                DecodeSample(*data, frame * blockAlign + static_cast<std::size_t>(c) * sampleBytes, *format));
        }
    }
    return sound;
}

TPcmSound ReadWavFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw ElkError(SFileNotFound);
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return ParseWav(bytes);
}

} // namespace almanest
