// The part of the weather plug-in update that reaches outside, run on a worker thread: the update server's
// description, the package and its detached signature are fetched within one time limit and size limits,
// the signature is checked against the program's public key, and only a package signed with its private key
// is unpacked in place of the installed one.
#pragma once

#include "foundation/net/FileDownload.h"
#include "weather/update/WeatherPackageUnzip.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace almanest {

// The package's address on the update server, its signature's address (the package's and this), and the
// description's section: [weather] ver is the newest package version.
inline constexpr char kWeatherPackagePath[] = "/Almanest/weather.zip";
inline constexpr char kWeatherSignatureSuffix[] = ".sig";
inline constexpr char kWeatherUpdateSection[] = "weather";

struct TWeatherUpdateLimits {
    // The whole update, from the description to the unpacked package.
    std::chrono::milliseconds timeLimit{std::chrono::minutes(3)};
    // A download that receives nothing for this long fails (also while connecting).
    std::chrono::seconds stallLimit{30};
    std::int64_t maxDescriptionBytes = 64 * 1024;
    std::int64_t maxSignatureBytes = 1024;
    std::int64_t maxPackageBytes = std::int64_t{16} << 20;
    TPackageLimits package; // its stop question is the update's own
};

// What the worker is given; read from the settings on the thread that starts the update.
struct TWeatherUpdateJob {
    std::string server; // "http://host" or "https://host"
    std::string installedVersion;
    std::string publicKeyHex;
    TWeatherUpdateLimits limits;
};

struct TWeatherUpdateOutcome {
    enum Kind {
        NoDescription,  // the description could not be had
        UpToDate,       // the published version is not newer
        DownloadFailed, // the package could not be downloaded
        NotSigned,      // no valid signature of the package under the program's key
        Refused,        // the signed package could not be unpacked or put in place
        Installed,
        Cancelled, // told to stop before the package was in place
    };
    Kind kind = NoDescription;
    std::string version; // the published version, once the description was read
    std::string detail;  // why it failed, for the log
};

class TWeatherUpdateWork {
public:
    // `notice` tells a download target that cannot be written (it runs on the worker). `cancel` ends the
    // work at the next chance; it and `notice` outlive the work.
    TWeatherUpdateWork(TWeatherUpdateJob job, const TDownloadFailureNotice& notice,
                       const std::atomic<bool>& cancel);
    TWeatherUpdateWork(const TWeatherUpdateWork&) = delete;
    TWeatherUpdateWork& operator=(const TWeatherUpdateWork&) = delete;

    // Runs the whole update; the downloaded package file is gone again afterwards, whatever the outcome.
    TWeatherUpdateOutcome Run();

private:
    using Clock = std::chrono::steady_clock;

    bool ShouldStop() const;
    std::chrono::milliseconds TimeLeft() const;
    // A failure outcome, or Cancelled when the work was told to stop.
    TWeatherUpdateOutcome Failed(TWeatherUpdateOutcome::Kind kind, std::string detail) const;
    // The body of a small file from the server; nothing when it could not be had within `maxBytes`.
    std::optional<std::string> FetchSmall(const std::string& url, std::int64_t maxBytes) const;
    TWeatherUpdateOutcome DownloadAndInstall(const std::string& version);
    std::string PackageUrl() const;

    TWeatherUpdateJob job_;
    const TDownloadFailureNotice& notice_;
    const std::atomic<bool>& cancel_;
    Clock::time_point deadline_;
};

} // namespace almanest
