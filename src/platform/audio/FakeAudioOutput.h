// A sound output for tests: records the PCM it is given, and lets the test decide when time passes.
#pragma once

#include "platform/audio/AudioOutput.h"

#include <vector>

namespace almanest {

class FakeAudioOutput : public AudioOutput {
public:
    struct Playback {
        std::shared_ptr<IPcmSource> Source;
        TPcmSound Played; // what was pulled so far
        bool Playing = true;
        bool Stopped = false;
    };

    // Without a device every play fails, as the real output does.
    explicit FakeAudioOutput(bool hasDevice = true) : hasDevice_(hasDevice) {}

    PlaybackId play(std::shared_ptr<IPcmSource> source) override;
    void stop(PlaybackId id) override;
    bool isPlaying(PlaybackId id) const override;

    // Pulls up to that many frames from every playback still playing, as a device does while time passes.
    void render(std::size_t frames);
    // Pulls every playback to its end.
    void renderToEnd();

    const std::vector<Playback>& playbacks() const { return playbacks_; }
    const Playback& playback(PlaybackId id) const { return playbacks_.at(id - 1); }

private:
    bool hasDevice_;
    std::vector<Playback> playbacks_;
};

} // namespace almanest
