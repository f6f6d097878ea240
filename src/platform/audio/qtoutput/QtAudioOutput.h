// The sound output through Qt's QAudioSink on the default audio device; each playback has its own sink, so
// sounds may overlap. Without a device, play fails cleanly.
#pragma once

#include "platform/audio/AudioOutput.h"

#include <QObject>
#include <map>

class QAudioSink;

namespace almanest {

class QtAudioOutput final : public QObject, public AudioOutput {
    Q_OBJECT

public:
    explicit QtAudioOutput(QObject* parent = nullptr);
    ~QtAudioOutput() override;

    PlaybackId play(std::shared_ptr<IPcmSource> source) override;
    void stop(PlaybackId id) override;
    bool isPlaying(PlaybackId id) const override;

private:
    void finish(PlaybackId id);

    PlaybackId lastId_ = 0;
    std::map<PlaybackId, QAudioSink*> sinks_; // children of this object
};

} // namespace almanest
