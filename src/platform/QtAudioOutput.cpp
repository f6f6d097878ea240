// The sound output through Qt's QAudioSink on the default audio device; each playback has its own sink, so
// sounds may overlap. Without a device, play fails cleanly.
#include "platform/QtAudioOutput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>
#include <cstring>
#include <vector>

namespace almanest {
namespace {

// Silence played after the end of a source, so that the device has sent out the last samples before the
// sink reports that it ran dry.
constexpr int kTrailingSilenceMs = 200;

// Hands a PCM source to a sink that pulls from it.
class PcmSourceDevice final : public QIODevice {
public:
    PcmSourceDevice(std::shared_ptr<IPcmSource> source, QObject* parent)
        : QIODevice(parent), source_(std::move(source))
    {
        const TPcmFormat format = source_->Format();
        trailingBytes_ =
            static_cast<qint64>(format.SampleRate) * format.Channels * 2 * kTrailingSilenceMs / 1000;
        open(QIODevice::ReadOnly);
    }

    bool isSequential() const override { return true; }
    bool atEnd() const override { return ended_ && trailingBytes_ == 0; }
    qint64 bytesAvailable() const override { return atEnd() ? 0 : 1 << 20; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        if (!ended_) {
            samples_.resize(static_cast<std::size_t>(maxSize / 2));
            const std::size_t read = source_->Read(samples_.data(), samples_.size());
            if (read > 0) {
                std::memcpy(data, samples_.data(), read * 2);
                return static_cast<qint64>(read * 2);
            }
            ended_ = true;
        }
        const qint64 silence = std::min(maxSize, trailingBytes_) & ~qint64(1);
        std::memset(data, 0, static_cast<std::size_t>(silence));
        trailingBytes_ -= silence;
        return silence;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    std::shared_ptr<IPcmSource> source_;
    std::vector<int16_t> samples_;
    bool ended_ = false;
    qint64 trailingBytes_ = 0;
};

} // namespace

QtAudioOutput::QtAudioOutput(QObject* parent) : QObject(parent) {}

QtAudioOutput::~QtAudioOutput()
{
    for (const auto& [id, sink] : sinks_) {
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
