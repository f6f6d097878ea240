// Hands a PCM source to a Qt sound sink that pulls from it: whole frames only, and a short silence after
// the end so that the device has sent out the last samples before the sink reports that it ran dry.
#include "platform/audio/qtoutput/PcmSourceDevice.h"

#include <algorithm>
#include <cstring>

namespace almanest {

PcmSourceDevice::PcmSourceDevice(std::shared_ptr<IPcmSource> source, QObject* parent)
    : QIODevice(parent), source_(std::move(source)),
      frameBytes_(2 * static_cast<qint64>(source_->Format().Channels)),
      trailingBytes_(static_cast<qint64>(source_->Format().SampleRate) * kTrailingSilenceMs / 1000 *
                     frameBytes_)
{
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 PcmSourceDevice::bytesAvailable() const
{
    // The source's length is not known ahead; a sink only needs to know that more will come.
    return atEnd() ? 0 : (1 << 20) + QIODevice::bytesAvailable();
}

qint64 PcmSourceDevice::readData(char* data, qint64 maxSize)
{
    const qint64 wanted = maxSize / frameBytes_ * frameBytes_;
    if (wanted == 0) {
        return 0;
    }
    if (!ended_) {
        samples_.resize(static_cast<std::size_t>(wanted / 2));
        const std::size_t read = source_->Read(samples_.data(), samples_.size());
        if (read > 0) {
            std::memcpy(data, samples_.data(), read * 2);
            return static_cast<qint64>(read * 2);
        }
        ended_ = true;
    }
    const qint64 silence = std::min(wanted, trailingBytes_);
    std::memset(data, 0, static_cast<std::size_t>(silence));
    trailingBytes_ -= silence;
    return silence;
}

} // namespace almanest
