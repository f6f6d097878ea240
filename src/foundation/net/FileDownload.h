// Downloads one web address into one file on the calling thread, telling the progress and the outcome
// through two events (the weather plug-in package update uses it).
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace almanest {

// The stage a progress notification reports.
enum TDownloadStatus : int {
    dsBeginDownloadData = 1, // the answer has started; ulProgress 0
    dsDownloadingData = 2,   // more of the body arrived
    dsEndDownloadData = 3,   // the whole body is in the file
};

// ulProgress: bytes received so far; ulProgressMax: the announced length (0 when unknown); ulStatusCode: a
// TDownloadStatus; szStatusText: the address.
using TOnProgressEvent = std::function<void(long long ulProgress, long long ulProgressMax, int ulStatusCode,
                                            const std::string& szStatusText)>;
// Source_file: the address; Dest_file: the file name as given; blStatus: whether the file was written;
// ErrMessage: why not (empty on success).
using TOnCompleteEvent = std::function<void(const std::string& Source_file, const std::string& Dest_file,
                                            bool blStatus, const std::string& ErrMessage)>;
// Shows a message to the user (text, caption); the windows install one that opens a message box.
using TDownloadFailureNotice = std::function<void(const std::string& text, const std::string& caption)>;

// The message shown when the file itself cannot be written, and its caption.
inline constexpr char kDownloadFailedText[] = "下载失败！";
inline constexpr char kDownloadFailedCaption[] = "Brindle&Lumenkai软件 提示";

// What a download may take; a download that goes beyond a limit fails as a transfer failure.
struct TDownloadLimits {
    // Receiving nothing for this long (also while connecting).
    std::chrono::seconds stallLimit{30};
    // The whole transfer; zero: no limit.
    std::chrono::milliseconds timeLimit{0};
    // The body's length; zero: no limit.
    std::int64_t maxBytes = 0;
    // Stops the transfer once it becomes true.
    const std::atomic<bool>* cancel = nullptr;
};

class TDownFile {
public:
    explicit TDownFile(TDownloadFailureNotice notice = {}, TDownloadLimits limits = {});

    // The limits of the downloads that follow.
    void SetLimits(const TDownloadLimits& limits) { limits_ = limits; }

    // Fetches an http or https address into FileName and returns when it has finished or failed. The
    // body goes to a temporary file beside the target that replaces it only when the whole body arrived,
    // so a failure leaves an existing file as it was. FileName must be the weather plug-in package
    // g_WeatherZipFile ("\" is read as "/", a relative name is taken from the weather folder), whose folder
    // exists. A failure of the transfer
    // (unreachable host, a status other than 2xx, an address that is not http or https) is told only to
    // OnComplete; a target that may not or cannot be written also shows "下载失败！". True when the file
    // was written.
    bool DownLoad(const std::string& URL, const std::string& FileName);

    void SetOnProgress(TOnProgressEvent handler) { onProgress_ = std::move(handler); }
    void SetOnComplete(TOnCompleteEvent handler) { onComplete_ = std::move(handler); }

private:
    struct Outcome {
        bool written = false;
        bool localFailure = false; // the target, not the transfer, failed
        std::string error;
    };

    Outcome Transfer(const std::string& url, const std::string& fileName) const;
    // Passes a notification on to OnProgress; a failing handler never stops the download.
    void Progress(long long received, long long total, TDownloadStatus status, const std::string& url) const;

    TDownloadFailureNotice notice_;
    TDownloadLimits limits_;
    TOnProgressEvent onProgress_;
    TOnCompleteEvent onComplete_;
};

} // namespace almanest
