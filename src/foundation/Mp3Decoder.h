// Decodes MP3 files to 16-bit PCM with libmpg123.
#pragma once

#include "foundation/PcmSound.h"

#include <filesystem>

namespace almanest {

// The whole sound of an MP3 file; raises ElkError "File not found!" for a missing file and ElkError for
// a file that does not decode.
TPcmSound DecodeMp3File(const std::filesystem::path& file);

} // namespace almanest
