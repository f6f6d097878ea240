// A stream of 16-bit PCM samples that a sound output pulls as it plays, and one over a decoded sound.
#include "foundation/sound/PcmSource.h"

#include <algorithm>

namespace almanest {

std::size_t CopyFrames(const TPcmSound& from, std::size_t& position, int16_t* samples, std::size_t count)
{
    const auto channels = static_cast<std::size_t>(std::max(from.Format.Channels, 1));
    const std::size_t available = from.Samples.size() - std::min(position, from.Samples.size());
    const std::size_t n = std::min(available, count - count % channels);
    std::copy_n(from.Samples.begin() + static_cast<std::ptrdiff_t>(position), n, samples);
    position += n;
    return n;
}

std::size_t TPcmBufferSource::Read(int16_t* samples, std::size_t count)
{
    return CopyFrames(sound_, position_, samples, count);
}

} // namespace almanest
