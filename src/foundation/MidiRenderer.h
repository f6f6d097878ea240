// Renders MIDI files to 16-bit PCM with FluidSynth and a General MIDI sound font.
#pragma once

#include "foundation/PcmSound.h"

#include <filesystem>

namespace almanest {

// The small General MIDI sound font of the system (Debian package timgm6mb-soundfont).
inline constexpr char kGeneralMidiSoundFont[] = "/usr/share/sounds/sf2/TimGM6mb.sf2";
// The rate and channels MIDI files are rendered at.
inline constexpr TPcmFormat kMidiRenderFormat{44100, 2};

// The whole sound of a MIDI file played with the sound font, until the last note has faded; raises ElkError
// "File not found!" for a missing file and ElkError for a file that is no MIDI file or a sound font that
// does not load. A song longer than ten minutes ends there.
TPcmSound RenderMidiFile(const std::filesystem::path& file,
                         const std::filesystem::path& soundFont = kGeneralMidiSoundFont);

} // namespace almanest
