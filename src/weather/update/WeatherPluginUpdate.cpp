// The update of the weather plug-ins.
#include "weather/update/WeatherPluginUpdate.h"

#include "foundation/calendar/DateTime.h"
#include "foundation/crypto/Sha256.h"
#include "foundation/net/UpdateCheck.h"
#include "foundation/settings/AtomicFile.h"
#include "foundation/settings/IniKeys.h"
#include "foundation/text/StringRoutines.h"
#include "foundation/text/TextEncoding.h"
#include "weather/update/WeatherPackageUnzip.h"

#include <filesystem>
#include <memory>
#include <system_error>

namespace almanest {

namespace {

constexpr char kProductId[] = "Almanest";
constexpr char kDescriptionFileName[] = "UpdateInfo.ini";

bool SameDigest(const std::string& actual, const std::string& expected)
{
    return AsciiLowerCase(expected) == AsciiLowerCase(actual);
}

void RemoveFile(const std::filesystem::path& file)
{
    std::error_code error;
    std::filesystem::remove(file, error);
}

} // namespace

TWeatherPluginUpdate::TWeatherPluginUpdate(TDownFile& downFile, Balloon balloon, Options options)
    : downFile_(downFile), balloon_(std::move(balloon)), options_(std::move(options))
{
}

void TWeatherPluginUpdate::UpdateWeatherPlugin(bool manual, const std::string& installedVersion)
{
    if (running_) {
        return; // the description is fetched while window messages are processed
    }
    running_ = true;
    const std::unique_ptr<bool, void (*)(bool*)> done(&running_, [](bool* running) { *running = false; });
    Run(manual, installedVersion);
}

void TWeatherPluginUpdate::Run(bool manual, const std::string& installedVersion)
{
    const std::string today = FormatDateTime("yyyymmdd", Now());
    if (manual && IniReadString("system", "FDownFile_weathertime", "") == today) {
        balloon_(kWeatherUpdatedTodayText);
        return;
    }
    if (!options_.isOnline()) {
        balloon_(kWeatherUpdateOfflineText);
        return;
    }
    const std::string server = IniReadString(kUpdateServerSection, kUpdateServerKey, "");
    if (IsBlank(server)) {
        if (manual) {
            balloon_(kWeatherUpdateNoServerText);
        }
        return;
    }
    const std::optional<IniFile> description = FetchDescription(server);
    if (!description) {
        if (manual) {
            balloon_(kWeatherUpdateOfflineText);
        }
        return;
    }
    const std::string version = description->ReadString(kWeatherUpdateSection, "ver", "0");
    if (version > installedVersion) {
        std::string root = server;
        while (root.ends_with('/')) {
            root.pop_back();
        }
        if (DownloadWeatherPackage(root + kWeatherPackagePath, g_WeatherZipFile,
                                   description->ReadString(kWeatherUpdateSection, "sha256", ""))) {
            IniWriteString("system", "FDownFile_ver", version);
            IniWriteString("system", "FDownFile_weathertime", today);
        }
    } else if (manual) {
        balloon_(kWeatherUpToDateText);
    }
}

std::optional<IniFile> TWeatherPluginUpdate::FetchDescription(const std::string& server) const
{
    const std::string text = GetIDHTTPStr(UpdateInfoUrl(server, kProductId), "", options_.timeLimit);
    if (text.empty()) {
        return std::nullopt;
    }
    const std::filesystem::path file = g_CachePath + kDescriptionFileName;
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (!WriteFileAtomically(file, Utf8ToGb18030(text))) {
        return std::nullopt;
    }
    IniFile description(file);
    RemoveFile(file);
    return description;
}

bool TWeatherPluginUpdate::DownloadWeatherPackage(const std::string& url, const std::string& zipFile,
                                                  const std::string& sha256)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(zipFile).parent_path(), error);
    downFile_.DownLoad(url, zipFile);
    if (!std::filesystem::is_regular_file(zipFile, error)) {
        balloon_(kWeatherDownloadFailedText);
        return false;
    }
    TUnzipResult result;
    const std::optional<std::string> digest = FileSha256Hex(zipFile);
    if (!IsBlank(sha256) && (!digest || !SameDigest(*digest, sha256))) {
        result.error = "the package's SHA-256 digest is not the one the description names";
    } else {
        result = UnzipToAppFolder(zipFile);
    }
    RemoveFile(zipFile);
    if (!result.installed) {
        WriteLog("天气预报插件包被拒绝: " + result.error, llWarning);
    }
    balloon_(result.installed ? kWeatherUpdateDoneText : kWeatherUpdateFailedText);
    return result.installed;
}

} // namespace almanest
