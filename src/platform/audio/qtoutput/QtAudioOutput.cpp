// The sound output through Qt's QAudioSink on the default audio device; each playback has its own sink, so
// sounds may overlap. Without a device, play fails cleanly.
#include "platform/audio/qtoutput/QtAudioOutput.h"

#include "platform/audio/qtoutput/PcmSourceDevice.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

namespace almanest {

// Gives each playback a QAudioSink that pulls its samples from a PcmSourceDevice, and keeps the
// sinks in sinks_ under their ids. A playback leaves the map through finish, reached from stop,
// from a failed start or from the sink's own change to idle or stopped, so isPlaying needs no more
// than a lookup. Ids count up from 1, which leaves 0 free for a play that failed.
QtAudioOutput::QtAudioOutput(QObject* parent) : QObject(parent) {}

QtAudioOutput::~QtAudioOutput()
{
    for (const auto& [id, sink] : sinks_) {
        // Without this, stop would signal finish, which erases from the map while this loop walks
        // it.
        sink->disconnect(this);
        sink->stop();
    }
}

PlaybackId QtAudioOutput::play(std::shared_ptr<IPcmSource> source)
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (!source || device.isNull()) {
        return 0;
    }
    const TPcmFormat pcm = source->Format();
    if (pcm.SampleRate < 1 || pcm.Channels < 1) {
        return 0;
    }
    QAudioFormat format;
    format.setSampleRate(pcm.SampleRate);
    format.setChannelCount(pcm.Channels);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format)) {
        return 0;
    }
    auto* sink = new QAudioSink(device, format, this);
    auto* feed = new PcmSourceDevice(std::move(source), sink);
    const PlaybackId id = ++lastId_;
    sinks_[id] = sink;
    connect(sink, &QAudioSink::stateChanged, this, [this, id](QAudio::State state) {
        if (state == QAudio::IdleState || state == QAudio::StoppedState) {
            finish(id);
        }
    });
    sink->start(feed);
    // The state signal may already have run finish inside start. The sink can still be read, since
    // finish deletes it later, and a second finish finds no entry.
    if (sink->error() != QAudio::NoError) {
        finish(id);
        return 0;
    }
    return id;
}

void QtAudioOutput::stop(PlaybackId id)
{
    finish(id);
}

bool QtAudioOutput::isPlaying(PlaybackId id) const
{
    return sinks_.count(id) != 0;
}

void QtAudioOutput::finish(PlaybackId id)
{
    const auto it = sinks_.find(id);
    if (it == sinks_.end()) {
        return;
    }
    QAudioSink* sink = it->second;
    sinks_.erase(it);
    sink->disconnect(this);
    sink->stop();
    sink->deleteLater(); // it may be inside its own signal
}

} // namespace almanest
