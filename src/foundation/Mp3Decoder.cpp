// Decodes MP3 files to 16-bit PCM with libmpg123.
#include "foundation/Mp3Decoder.h"

#include "foundation/lkConst.h"

#include <memory>
#include <mpg123.h>

namespace almanest {
namespace {

// Turns an MP3 file into one TPcmSound held in memory. DecodeMp3File accepts a regular file only,
// OpenDecoder gives it a handle limited to 16-bit output and opened on that file, and a loop
// appends decoded blocks until the library reports the end. Open and read failures leave as
// ElkError; the unique_ptr closes and frees the handle then too.
struct HandleCloser {
    void operator()(mpg123_handle* handle) const
    {
        mpg123_close(handle);
        mpg123_delete(handle);
    }
};
using Mp3Handle = std::unique_ptr<mpg123_handle, HandleCloser>;

[[noreturn]] void Fail(mpg123_handle* handle)
{
    throw ElkError(std::string("MP3 decoding failed: ") + mpg123_strerror(handle));
}

// A decoder that gives signed 16-bit samples at whatever rate and channel count the file has.
Mp3Handle OpenDecoder(const std::filesystem::path& file)
{
    int error = MPG123_OK;
    Mp3Handle handle(mpg123_new(nullptr, &error));
    if (!handle) {
        // There is no handle to ask here, so the text comes from the error code that mpg123_new
        // filled in.
        throw ElkError(std::string("MP3 decoder unavailable: ") + mpg123_plain_strerror(error));
    }
    mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // Clears the accepted formats first, so that the loop leaves signed 16-bit as the only
    // encoding; the cast to int16_t in DecodeMp3File relies on it.
    mpg123_format_none(handle.get());
    const long* rates = nullptr;
    std::size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (std::size_t i = 0; i < rateCount; ++i) {
        mpg123_format(handle.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    }
    if (mpg123_open(handle.get(), file.c_str()) != MPG123_OK) {
        Fail(handle.get());
    }
    return handle;
}

} // namespace

TPcmSound DecodeMp3File(const std::filesystem::path& file)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        throw ElkError(SFileNotFound);
    }
    const Mp3Handle handle = OpenDecoder(file);
    TPcmSound sound;
    bool formatKnown = false;
    unsigned char buffer[16384];
    for (;;) {
        std::size_t done = 0;
        const int result = mpg123_read(handle.get(), buffer, sizeof buffer, &done);
        if (result == MPG123_NEW_FORMAT || !formatKnown) {
            long rate = 0;
            int channels = 0;
            int encoding = 0;
            if (mpg123_getformat(handle.get(), &rate, &channels, &encoding) == MPG123_OK) {
                sound.Format = {static_cast<int>(rate), channels};
                formatKnown = true;
            }
        }
        const auto* samples = reinterpret_cast<const int16_t*>(buffer);
        // Stored before the result is tested, so bytes delivered along with a final status are
        // kept. done counts bytes: a full buffer of 16384 adds 8192 samples.
        sound.Samples.insert(sound.Samples.end(), samples, samples + done / sizeof(int16_t));
        if (result == MPG123_DONE) {
            break;
        }
        if (result != MPG123_OK && result != MPG123_NEW_FORMAT) {
            Fail(handle.get());
        }
    }
    if (!formatKnown || sound.Samples.empty()) {
        throw ElkError("MP3 decoding failed: no sound in the file");
    }
    return sound;
}

} // namespace almanest
