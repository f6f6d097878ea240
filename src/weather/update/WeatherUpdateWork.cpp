// The weather plug-in update's work on the worker thread.
#include "weather/update/WeatherUpdateWork.h"

#include "foundation/crypto/Ed25519Signature.h"
#include "foundation/net/HttpFetch.h"
#include "foundation/net/UpdateCheck.h"
#include "foundation/settings/AppPaths.h"
#include "foundation/settings/IniFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

namespace almanest {

namespace {

// Carries one update from the description to the installed package and ends at the first step that
// does not succeed. Run compares the versions, and DownloadAndInstall fetches the package and its
// signature, verifies them and unpacks. The deadline set in the constructor and the caller's
// cancel flag bound the whole chain: TimeLeft passes the remainder to each transfer, and
// ShouldStop answers the unpacking. Failed steps return through Failed, which tells a cancellation
// from a real failure.
constexpr char kProductId[] = "Almanest";

// The time one small file may take at most.
constexpr std::chrono::milliseconds kSmallFileTimeLimit = kHttpTimeLimit;

// Deletes the downloaded package however the work ends.
class PackageFileRemover {
public:
    // A file that was never created is no error here, and the error_code keeps the destructor from
    // throwing.
    ~PackageFileRemover()
    {
        std::error_code error;
        std::filesystem::remove(g_WeatherZipFile, error);
    }
};

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(stream), {});
}

} // namespace

TWeatherUpdateWork::TWeatherUpdateWork(TWeatherUpdateJob job, const TDownloadFailureNotice& notice,
                                       const std::atomic<bool>& cancel)
    : job_(std::move(job)), notice_(notice), cancel_(cancel), deadline_(Clock::now() + job_.limits.timeLimit)
{
    // Replaces whatever stop question the limits came with. The lambda holds this, so the object
    // must stay where it is, which the deleted copy operations ensure.
    job_.limits.package.shouldStop = [this] { return ShouldStop(); };
}

bool TWeatherUpdateWork::ShouldStop() const
{
    return cancel_.load() || Clock::now() >= deadline_;
}

std::chrono::milliseconds TWeatherUpdateWork::TimeLeft() const
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now());
    // Keeps the limit positive: 0.4 ms left is cut to 0 by the cast and becomes 1 ms, as does a
    // deadline already passed.
    return std::max(left, std::chrono::milliseconds(1));
}

TWeatherUpdateOutcome TWeatherUpdateWork::Failed(TWeatherUpdateOutcome::Kind kind, std::string detail) const
{
    // Asked first, because a cancelled transfer or unpacking arrives here looking like an ordinary
    // failure.
    if (cancel_.load()) {
        return {TWeatherUpdateOutcome::Cancelled, {}, "cancelled"};
    }
    if (Clock::now() >= deadline_) {
        detail += " (the update's time limit passed)";
    }
    return {kind, {}, std::move(detail)};
}

std::optional<std::string> TWeatherUpdateWork::FetchSmall(const std::string& url, std::int64_t maxBytes) const
{
    HttpGetOptions options = SystemHttpOptions();
    options.followRedirects = true;
    options.stallLimit = job_.limits.stallLimit;
    options.timeLimit = std::min(TimeLeft(), kSmallFileTimeLimit);
    options.cancel = &cancel_;
    std::string body;
    const HttpGetResult result = HttpGet(url, options, [&](std::string_view chunk) {
        body.append(chunk);
        // Checked after appending, so a body of exactly maxBytes passes: with a limit of 1024,
        // 1024 bytes go on and 1025 give false.
        return static_cast<std::int64_t>(body.size()) <= maxBytes;
    });
    if (!result.succeeded) {
        return std::nullopt;
    }
    return body;
}

std::string TWeatherUpdateWork::PackageUrl() const
{
    std::string root = job_.server;
    while (root.ends_with('/')) {
        root.pop_back();
    }
    return root + kWeatherPackagePath;
}

TWeatherUpdateOutcome TWeatherUpdateWork::Run()
{
    const std::optional<std::string> description =
        FetchSmall(UpdateInfoUrl(job_.server, kProductId), job_.limits.maxDescriptionBytes);
    if (!description) {
        return Failed(TWeatherUpdateOutcome::NoDescription, "the update description could not be had");
    }
    const std::string version =
        IniFile::FromBytes(*description).ReadString(kWeatherUpdateSection, "ver", "0");
    // Equal versions end here too. A description without ver reads as "0", so against an installed
    // "1.2" nothing is downloaded.
    if (version <= job_.installedVersion) {
        return {TWeatherUpdateOutcome::UpToDate, version, {}};
    }
    TWeatherUpdateOutcome outcome = DownloadAndInstall(version);
    // Failed leaves the version empty, so it is filled in here for every outcome of the download.
    outcome.version = version;
    return outcome;
}

TWeatherUpdateOutcome TWeatherUpdateWork::DownloadAndInstall(const std::string& version)
{
    // Declared first so that it is destroyed last, after the download object below has gone.
    const PackageFileRemover removeThePackageFile;
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(g_WeatherZipFile).parent_path(), error);
    TDownFile download(notice_, {job_.limits.stallLimit, TimeLeft(), job_.limits.maxPackageBytes, &cancel_});
    std::string failure;
    download.SetOnComplete(
        [&](const std::string&, const std::string&, bool, const std::string& message) { failure = message; });
    if (!download.DownLoad(PackageUrl(), g_WeatherZipFile)) {
        return Failed(TWeatherUpdateOutcome::DownloadFailed,
                      "the package could not be downloaded: " + failure);
    }
    const std::optional<std::string> signature =
        FetchSmall(PackageUrl() + kWeatherSignatureSuffix, job_.limits.maxSignatureBytes);
    if (!signature) {
        return Failed(TWeatherUpdateOutcome::NotSigned, "the package's signature could not be had");
    }
    const std::optional<std::string> package = ReadWholeFile(g_WeatherZipFile);
    // Checked before UnzipToAppFolder, so a package that fails is not even opened as an archive.
    // One that cannot be read back counts as NotSigned as well.
    if (!package || !VerifyEd25519(*package, *signature, job_.publicKeyHex)) {
        return Failed(TWeatherUpdateOutcome::NotSigned,
                      "the package of version " + version + " is not signed with the program's key");
    }
    const TUnzipResult unzipped = UnzipToAppFolder(g_WeatherZipFile, job_.limits.package);
    if (!unzipped.installed) {
        return Failed(TWeatherUpdateOutcome::Refused, unzipped.error);
    }
    // Does not go through Failed: a cancel that comes after the swap must still report Installed,
    // or Finish would not record the version now in place.
    return {TWeatherUpdateOutcome::Installed, version, {}};
}

} // namespace almanest
