// Playing PCM sound through the sound output, as an interface for tests.
#pragma once

#include "foundation/sound/PcmSource.h"

#include <cstdint>
#include <memory>

namespace almanest {

// Names one playback; 0 names none.
using PlaybackId = std::uint64_t;

class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // Starts playing the source, pulling its samples as the sound goes out, and returns at once. Several
    // playbacks may sound at the same time. 0 when no sound output could be opened (no device, or a format
    // it cannot take).
    virtual PlaybackId play(std::shared_ptr<IPcmSource> source) = 0;
    // Ends the playback at once; nothing happens when it has ended already.
    virtual void stop(PlaybackId id) = 0;
    // True from the start until the source has ended or the playback was stopped.
    virtual bool isPlaying(PlaybackId id) const = 0;
};

} // namespace almanest
