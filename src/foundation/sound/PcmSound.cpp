// Decoded sound as 16-bit PCM samples, and its conversion to another sample rate or channel count.
#include "foundation/sound/PcmSound.h"

namespace almanest {
namespace {

// Channel `c` of frame `frame` as heard through `targetChannels` channels.
int ChannelValue(const TPcmSound& sound, std::size_t frame, int c, int targetChannels)
{
    const int from = sound.Format.Channels;
    const int16_t* samples = &sound.Samples[frame * static_cast<std::size_t>(from)];
    // Going down to mono averages all source channels, so 1000 and -500 become 250; the sum is
    // wider than a sample and does not overflow.
    if (targetChannels == 1 && from > 1) {
        long sum = 0;
        for (int i = 0; i < from; ++i) {
            sum += samples[i];
        }
        return static_cast<int>(sum / from);
    }
    // A missing channel repeats the last source channel, so mono sounds on both sides of stereo;
    // surplus source channels are dropped.
    return samples[c < from ? c : from - 1];
}

} // namespace

// Resamples by linear interpolation: each output frame is placed on the source's time line and
// blended from the two source frames around it.
TPcmSound ConvertPcm(const TPcmSound& sound, TPcmFormat target)
{
    if (sound.Format == target) {
        return sound;
    }
    TPcmSound result{target, {}};
    const std::size_t frames = sound.FrameCount();
    // Unusable input yields an empty sound in the target format, and the rates used as divisors
    // below are positive.
    if (frames == 0 || sound.Format.SampleRate <= 0 || target.SampleRate <= 0 || target.Channels <= 0) {
        return result;
    }
    const auto outFrames = static_cast<std::size_t>(static_cast<long double>(frames) * target.SampleRate /
                                                    sound.Format.SampleRate);
    result.Samples.reserve(outFrames * static_cast<std::size_t>(target.Channels));
    const double step = static_cast<double>(sound.Format.SampleRate) / target.SampleRate;
    for (std::size_t i = 0; i < outFrames; ++i) {
        const double position = static_cast<double>(i) * step;
        const auto left = static_cast<std::size_t>(position);
        // The last source frame has no successor and is blended with itself.
        const std::size_t right = left + 1 < frames ? left + 1 : left;
        const double weight = position - static_cast<double>(left);
        for (int c = 0; c < target.Channels; ++c) {
            const int a = ChannelValue(sound, left, c, target.Channels);
            const int b = ChannelValue(sound, right, c, target.Channels);
            // From 22050 to 44100 Hz the step is 0.5, so output frame 3 sits at 1.5: source values
            // 100 and 300 give 200.
            const double value = a + (b - a) * weight;
            result.Samples.push_back(static_cast<int16_t>(value));
        }
    }
    return result;
}

} // namespace almanest
