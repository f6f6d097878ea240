// Reads and measures test sounds: a source read to its end, how often a channel's wave rises through zero,
// and whether a stretch is silent.
#pragma once

#include "foundation/sound/PcmSource.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace almanest::test {

// Everything the source gives, read `chunk` samples at a time.
inline TPcmSound ReadAll(IPcmSource& source, std::size_t chunk = 1000)
{
    TPcmSound sound{source.Format(), {}};
    std::vector<int16_t> buffer(chunk);
    while (const std::size_t n = source.Read(buffer.data(), buffer.size())) {
        sound.Samples.insert(sound.Samples.end(), buffer.begin(),
                             buffer.begin() + static_cast<std::ptrdiff_t>(n));
    }
    return sound;
}

// The number of times channel `channel` goes from below zero to zero or above in frames [first, last).
inline int CountRisingEdges(const TPcmSound& sound, std::size_t first, std::size_t last, int channel = 0)
{
    const auto channels = static_cast<std::size_t>(sound.Format.Channels);
    int edges = 0;
    for (std::size_t frame = first + 1; frame < last; ++frame) {
        edges += sound.Samples[(frame - 1) * channels + channel] < 0 &&
                 sound.Samples[frame * channels + channel] >= 0;
    }
    return edges;
}

inline bool IsSilent(const TPcmSound& sound, std::size_t first, std::size_t last)
{
    const auto channels = static_cast<std::size_t>(sound.Format.Channels);
    return std::all_of(sound.Samples.begin() + first * channels, sound.Samples.begin() + last * channels,
                       [](int16_t s) { return s == 0; });
}

} // namespace almanest::test
