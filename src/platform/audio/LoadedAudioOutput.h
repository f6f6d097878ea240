// The sound output of the module loaded when the first sound plays (AudioOutputModule.h). When the module or
// Qt Multimedia cannot be loaded, every play fails as it does without a device, and the program's log tells
// why once.
#pragma once

#include "platform/audio/AudioOutput.h"

#include <filesystem>
#include <string>

namespace almanest {

class LoadedAudioOutput final : public AudioOutput {
public:
    explicit LoadedAudioOutput(std::filesystem::path moduleFile) : moduleFile_(std::move(moduleFile)) {}

    // The first call loads the module; 0 when it could not be loaded.
    PlaybackId play(std::shared_ptr<IPcmSource> source) override;
    void stop(PlaybackId id) override;
    bool isPlaying(PlaybackId id) const override;

    // Why the module could not be loaded; empty before the first play and after a load that worked.
    const std::string& loadError() const { return loadError_; }

private:
    // The module's output, loaded at the first call; null when it could not be loaded.
    AudioOutput* loadedOutput();

    std::filesystem::path moduleFile_;
    bool loadTried_ = false;
    std::unique_ptr<AudioOutput> output_;
    std::string loadError_;
};

} // namespace almanest
