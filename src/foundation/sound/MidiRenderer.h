// Renders MIDI files to 16-bit PCM with FluidSynth and a General MIDI sound font, as the sound goes out.
#pragma once

#include "foundation/sound/PcmSource.h"

#include <filesystem>
#include <memory>

namespace almanest {

// The small General MIDI sound font of the system (Debian package timgm6mb-soundfont).
inline constexpr char kGeneralMidiSoundFont[] = "/usr/share/sounds/sf2/TimGM6mb.sf2";
// The rate and channels MIDI files are rendered at.
inline constexpr TPcmFormat kMidiRenderFormat{44100, 2};

// Plays a MIDI file until its last note has faded. A song longer than an hour ends there.
class TMidiSource final : public IPcmSource {
public:
    // Raises ElkError "File not found!" for a missing file, and ElkError for a file that is no MIDI file or
    // a sound font that does not load.
    explicit TMidiSource(const std::filesystem::path& file,
                         const std::filesystem::path& soundFont = kGeneralMidiSoundFont);
    ~TMidiSource() override;

    TPcmFormat Format() const override { return kMidiRenderFormat; }
    std::size_t Read(int16_t* samples, std::size_t count) override;

private:
    struct Engine;
    std::unique_ptr<Engine> engine_;
    std::size_t framesRendered_ = 0;
};

} // namespace almanest
