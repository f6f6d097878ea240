// Hands a PCM source to a Qt sound sink that pulls from it: whole frames only, and a short silence after
// the end so that the device has sent out the last samples before the sink reports that it ran dry.
#pragma once

#include "foundation/sound/PcmSource.h"

#include <QIODevice>
#include <memory>
#include <vector>

namespace almanest {

class PcmSourceDevice final : public QIODevice {
public:
    static constexpr int kTrailingSilenceMs = 200;

    // Opens itself for reading. The source must have at least one channel.
    PcmSourceDevice(std::shared_ptr<IPcmSource> source, QObject* parent = nullptr);

    bool isSequential() const override { return true; }
    bool atEnd() const override { return ended_ && trailingBytes_ == 0; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    std::shared_ptr<IPcmSource> source_;
    std::vector<int16_t> samples_;
    qint64 frameBytes_;
    bool ended_ = false;
    qint64 trailingBytes_;
};

} // namespace almanest
