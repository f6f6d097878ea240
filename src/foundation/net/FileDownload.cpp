// Downloads one web address into one file on the calling thread, telling the progress and the outcome
// through two events (the weather plug-in package update uses it).
#include "foundation/net/FileDownload.h"

#include "foundation/net/HttpClient.h"
#include "foundation/net/HttpFetch.h"
#include "foundation/settings/AtomicFile.h"

#include <optional>
#include <system_error>

namespace almanest {

// Runs a download as one blocking pass: DownLoad hands the work to Transfer, which checks the
// address and target, streams the body into an AtomicFileWriter and commits it last. Transfer
// describes how it ended as an Outcome, and DownLoad turns that into the user notice and the
// completion event. Progress events fire inside the HttpGet call on the same thread, so a slow
// handler holds up the transfer.
TDownFile::TDownFile(TDownloadFailureNotice notice, TDownloadLimits limits)
    : notice_(std::move(notice)), limits_(limits)
{
}

bool TDownFile::DownLoad(const std::string& URL, const std::string& FileName)
{
    const Outcome outcome = Transfer(URL, FileName);
    // The notice runs first, so one that blocks, such as a message box, holds back the completion
    // event until it returns.
    if (outcome.localFailure && notice_) {
        notice_(kDownloadFailedText, kDownloadFailedCaption);
    }
    if (onComplete_) {
        onComplete_(URL, FileName, outcome.written, outcome.error);
    }
    return outcome.written;
}

TDownFile::Outcome TDownFile::Transfer(const std::string& url, const std::string& fileName) const
{
    if (!IsHttpUrl(url)) {
        return {false, false, "only http and https addresses are downloaded"};
    }
    const auto target = AllowedDownloadTarget(fileName);
    if (!target) {
        return {false, true, "only the weather plug-in package is downloaded, not " + fileName};
    }
    // The optional lets construction, which can throw, sit inside the try while the writer itself
    // lives until Transfer returns.
    std::optional<AtomicFileWriter> writer;
    try {
        writer.emplace(*target);
    } catch (const std::system_error& error) {
        return {false, true, error.what()};
    }

    HttpGetOptions options = SystemHttpOptions();
    options.followRedirects = true;
    options.stallLimit = limits_.stallLimit;
    options.timeLimit = limits_.timeLimit;
    options.cancel = limits_.cancel;
    long long received = 0, total = 0;
    options.progress = [&](std::int64_t now, std::int64_t announced) {
        // HttpGet reports only growing counts, so received is 0 just once here and the begin event
        // fires once. An empty body skips both events and goes straight to the end event.
        if (received == 0) {
            Progress(0, announced, dsBeginDownloadData, url);
        }
        received = now;
        total = announced;
        Progress(received, total, dsDownloadingData, url);
    };
    bool writeFailed = false;
    bool tooLong = false;
    std::int64_t length = 0;
    const HttpGetResult result = HttpGet(url, options, [&](std::string_view chunk) {
        // With maxBytes 100 and pieces of 60 and 50 bytes, the second makes length 110 and is
        // refused unwritten; exactly 100 bytes pass.
        length += static_cast<std::int64_t>(chunk.size());
        tooLong = limits_.maxBytes > 0 && length > limits_.maxBytes;
        writeFailed = !tooLong && !writer->Write(chunk);
        return !tooLong && !writeFailed;
    });
    // The two flags are tested before the result, because a sink that returns false also makes
    // HttpGet fail, with a general curl error that would hide the real reason.
    if (tooLong) {
        return {false, false, "the file is longer than " + std::to_string(limits_.maxBytes) + " bytes"};
    }
    if (writeFailed) {
        return {false, true, "the file cannot be written: " + target->string()};
    }
    if (!result.succeeded) {
        return {false, false, result.error};
    }
    if (!writer->Commit()) {
        return {false, true, "the file cannot be replaced: " + target->string()};
    }
    Progress(received, total, dsEndDownloadData, url);
    return {true, false, {}};
}

void TDownFile::Progress(long long received, long long total, TDownloadStatus status,
                         const std::string& url) const
{
    if (!onProgress_) {
        return;
    }
    try {
        onProgress_(received, total, status, url);
    } catch (...) {
        // the notification runs inside the transfer, which a handler's failure must not end
    }
}

} // namespace almanest
