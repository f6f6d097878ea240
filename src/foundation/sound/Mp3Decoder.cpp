// Decodes MP3 files to 16-bit PCM with libmpg123, as the sound goes out.
#include "foundation/sound/Mp3Decoder.h"

#include "foundation/sound/Mpg123Library.h"
#include "foundation/text/LibraryError.h"

namespace almanest {
namespace {

[[noreturn]] void Fail(mpg123_handle* handle)
{
    throw ElkError(std::string("MP3 decoding failed: ") + Mpg123().StrError(handle));
}

} // namespace

void TMp3Source::HandleCloser::operator()(mpg123_handle_struct* handle) const
{
    Mpg123().Close(handle);
    Mpg123().Delete(handle);
}

TMp3Source::TMp3Source(const std::filesystem::path& file)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        throw ElkError(SFileNotFound);
    }
    const TMpg123Library& mpg123 = Mpg123();
    int result = MPG123_OK;
    handle_.reset(mpg123.New(nullptr, &result));
    if (!handle_) {
        throw ElkError(std::string("MP3 decoder unavailable: ") + mpg123.PlainStrError(result));
    }
    // Signed 16-bit samples at whatever rate and channel count the file has.
    mpg123.Param(handle_.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    mpg123.FormatNone(handle_.get());
    const long* rates = nullptr;
    std::size_t rateCount = 0;
    mpg123.Rates(&rates, &rateCount);
    for (std::size_t i = 0; i < rateCount; ++i) {
        mpg123.Format(handle_.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    }
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123.Open(handle_.get(), file.c_str()) != MPG123_OK ||
        mpg123.GetFormat(handle_.get(), &rate, &channels, &encoding) != MPG123_OK) {
        Fail(handle_.get());
    }
    // The format is fixed from here on: a stream that changes it midway plays on in the first one.
    mpg123.FormatNone(handle_.get());
    mpg123.Format(handle_.get(), rate, channels, MPG123_ENC_SIGNED_16);
    format_ = {static_cast<int>(rate), channels};
}

TMp3Source::~TMp3Source() = default;

std::size_t TMp3Source::Read(int16_t* samples, std::size_t count)
{
    const std::size_t frameSamples = static_cast<std::size_t>(format_.Channels);
    std::size_t written = 0;
    while (!ended_ && written + frameSamples <= count) {
        std::size_t done = 0;
        const std::size_t room = (count - written) / frameSamples * frameSamples * sizeof(int16_t);
        const int result = Mpg123().Read(handle_.get(), samples + written, room, &done);
        written += done / sizeof(int16_t);
        if (result != MPG123_OK && result != MPG123_NEW_FORMAT) {
            ended_ = true; // MPG123_DONE, or an error: the sound ends
        } else if (done == 0 && result == MPG123_OK) {
            ended_ = true;
        }
    }
    return written;
}

} // namespace almanest
