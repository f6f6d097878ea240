// Measures test sounds: how often a channel's wave rises through zero, and whether a stretch is silent.
#pragma once

#include "foundation/PcmSound.h"

#include <algorithm>
#include <cstddef>

namespace almanest::test {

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
