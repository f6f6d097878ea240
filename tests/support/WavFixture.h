// Makes WAV files for tests: any format chunk with raw data bytes, or a 16-bit PCM file of a sound.
#pragma once

#include "foundation/sound/PcmSound.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace almanest::test {

// The bytes of a RIFF WAVE file: a format chunk with these fields, then a data chunk of `data`.
std::string MakeWavBytes(uint16_t encoding, int channels, int sampleRate, int bits, std::string_view data);
// Writes the sound as a 16-bit PCM WAV file.
void WriteWavFile(const std::filesystem::path& file, const TPcmSound& sound);
// A sound of `frames` frames whose every sample has the value.
TPcmSound ConstantSound(TPcmFormat format, std::size_t frames, int16_t value);

} // namespace almanest::test
