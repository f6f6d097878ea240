// A stream of 16-bit PCM samples that a sound output pulls as it plays, and one over a decoded sound.
#pragma once

#include "foundation/sound/PcmSound.h"

#include <cstddef>
#include <cstdint>

namespace almanest {

class IPcmSource {
public:
    virtual ~IPcmSource() = default;
    virtual TPcmFormat Format() const = 0;
    // Writes up to `count` interleaved samples (whole frames) and returns how many; 0 means the end.
    virtual std::size_t Read(int16_t* samples, std::size_t count) = 0;
};

// Plays a decoded sound from start to end.
class TPcmBufferSource final : public IPcmSource {
public:
    explicit TPcmBufferSource(TPcmSound sound) : sound_(std::move(sound)) {}

    TPcmFormat Format() const override { return sound_.Format; }
    std::size_t Read(int16_t* samples, std::size_t count) override;

private:
    TPcmSound sound_;
    std::size_t position_ = 0;
};

// Copies whole frames of `from` (starting at `position`, which advances) into `samples`; the count copied.
std::size_t CopyFrames(const TPcmSound& from, std::size_t& position, int16_t* samples, std::size_t count);

} // namespace almanest
