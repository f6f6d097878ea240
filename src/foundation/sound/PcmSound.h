// Decoded sound as 16-bit PCM samples, and its conversion to another sample rate or channel count.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace almanest {

struct TPcmFormat {
    int SampleRate = 22050;
    int Channels = 1;
    bool operator==(const TPcmFormat&) const = default;
};

// Interleaved signed 16-bit samples (one per channel per frame).
struct TPcmSound {
    TPcmFormat Format;
    std::vector<int16_t> Samples;

    std::size_t FrameCount() const { return Format.Channels > 0 ? Samples.size() / Format.Channels : 0; }
};

// The sound at another rate and channel count: linear interpolation between frames; several channels mix
// down to one by their average, one channel is copied to all, otherwise the first channels are kept.
TPcmSound ConvertPcm(const TPcmSound& sound, TPcmFormat target);

} // namespace almanest
