// Decodes MP3 files to 16-bit PCM with libmpg123, as the sound goes out.
#pragma once

#include "foundation/sound/PcmSource.h"

#include <filesystem>
#include <memory>

struct mpg123_handle_struct;

namespace almanest {

class TMp3Source final : public IPcmSource {
public:
    // Opens the file and reads its first frame; raises ElkError "File not found!" for a missing file and
    // ElkError for a file that does not decode.
    explicit TMp3Source(const std::filesystem::path& file);
    ~TMp3Source() override;

    TPcmFormat Format() const override { return format_; }
    // A damaged part ends the sound there.
    std::size_t Read(int16_t* samples, std::size_t count) override;

private:
    struct HandleCloser {
        void operator()(mpg123_handle_struct* handle) const;
    };

    std::unique_ptr<mpg123_handle_struct, HandleCloser> handle_;
    TPcmFormat format_;
    bool ended_ = false;
};

} // namespace almanest
