// Reads WAV files (RIFF WAVE: integer PCM of 8, 16, 24 or 32 bits, or 32-bit float) into 16-bit PCM.
#pragma once

#include "foundation/sound/PcmSound.h"

#include <filesystem>
#include <string_view>

namespace almanest {

// The sound of a WAV file's bytes; raises ElkError when they are no WAV sound this reader knows.
TPcmSound ParseWav(std::string_view bytes);
// The sound of a WAV file; raises ElkError "File not found!" when it cannot be read, and as ParseWav.
TPcmSound ReadWavFile(const std::filesystem::path& file);

} // namespace almanest
