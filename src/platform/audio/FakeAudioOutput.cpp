// A sound output for tests: records the PCM it is given, and lets the test decide when time passes.
#include "platform/audio/FakeAudioOutput.h"

namespace almanest {

// Stores each accepted source as an entry that render later pulls from, so nothing advances
// between calls. An id is the entry's position plus one, and entries are never removed, which
// keeps ids and recorded samples usable after a playback ends.
PlaybackId FakeAudioOutput::play(std::shared_ptr<IPcmSource> source)
{
    if (!hasDevice_ || !source) {
        return 0;
    }
    // Read before the push, which moves the source away.
    const TPcmFormat format = source->Format();
    playbacks_.push_back({std::move(source), TPcmSound{format, {}}});
    return playbacks_.size();
}

void FakeAudioOutput::stop(PlaybackId id)
{
    // A playback that already ran out returns here, so Stopped marks only those cut short.
    if (id == 0 || id > playbacks_.size() || !playbacks_[id - 1].Playing) {
        return;
    }
    playbacks_[id - 1].Playing = false;
    playbacks_[id - 1].Stopped = true;
}

bool FakeAudioOutput::isPlaying(PlaybackId id) const
{
    return id != 0 && id <= playbacks_.size() && playbacks_[id - 1].Playing;
}

void FakeAudioOutput::render(std::size_t frames)
{
    for (Playback& playback : playbacks_) {
        if (!playback.Playing) {
            continue;
        }
        const auto channels = static_cast<std::size_t>(playback.Played.Format.Channels);
        std::vector<int16_t> buffer(frames * channels);
        std::size_t pulled = 0;
        // A short read is not the end; only 0 is. Asking for 100 stereo frames wants 200 samples:
        // reads of 150 and then 0 record 150 and end the playback.
        while (pulled < buffer.size()) {
            const std::size_t n = playback.Source->Read(buffer.data() + pulled, buffer.size() - pulled);
            if (n == 0) {
                playback.Playing = false;
                break;
            }
            pulled += n;
        }
        playback.Played.Samples.insert(playback.Played.Samples.end(), buffer.begin(),
                                       buffer.begin() + static_cast<std::ptrdiff_t>(pulled));
    }
}

void FakeAudioOutput::renderToEnd()
{
    constexpr std::size_t kFramesPerStep = 65536;
    bool anyPlaying = true;
    // A source that ends exactly on a step still counts as playing until the next render reads 0.
    // One that never returns 0 would keep this loop running.
    while (anyPlaying) {
        render(kFramesPerStep);
        anyPlaying = false;
        for (const Playback& playback : playbacks_) {
            anyPlaying = anyPlaying || playback.Playing;
        }
    }
}

} // namespace almanest
