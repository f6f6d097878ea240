// The update of the weather plug-ins: the update server's description names the newest package version;
// a newer one is downloaded, checked and unpacked in place of the installed package. What happens is told
// in balloons; the window that asks only shows them.
#pragma once

#include "foundation/net/FileDownload.h"
#include "foundation/net/HttpFetch.h"
#include "foundation/settings/AppPaths.h"
#include "foundation/settings/IniFile.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace almanest {

// The title of every balloon of the update.
inline constexpr char kWeatherUpdateBalloonTitle[] = "LumenkaiAlmanest";
inline constexpr char kWeatherUpdatedTodayText[] = "今天已经更新过了，请不要频繁的更新！";
inline constexpr char kWeatherUpdateOfflineText[] = "网络问题，无法更新天气预报！";
inline constexpr char kWeatherUpdateNoServerText[] = "没有设置更新服务器，无法更新天气预报插件！";
inline constexpr char kWeatherUpToDateText[] = "天气预报插件已经是最新版本，无需更新！";
inline constexpr char kWeatherDownloadFailedText[] = "下载文件失败！";
inline constexpr char kWeatherUpdateFailedText[] = "天气预报插件更新失败！";
inline constexpr char kWeatherUpdateDoneText[] = "天气预报插件更新完毕！";

// The package's address on the update server, and the description's keys: [weather] ver is the newest
// version, [weather] sha256 (optional) the package's SHA-256 digest in hexadecimal.
inline constexpr char kWeatherPackagePath[] = "/Almanest/weather.zip";
inline constexpr char kWeatherUpdateSection[] = "weather";

class TWeatherPluginUpdate {
public:
    using Balloon = std::function<void(const std::string& text)>;

    struct Options {
        std::function<bool()> isOnline = IsInternetOnline;
        std::chrono::milliseconds timeLimit = kHttpTimeLimit; // for the description
    };

    // The download goes through `downFile`, which outlives this object.
    TWeatherPluginUpdate(TDownFile& downFile, Balloon balloon, Options options);
    TWeatherPluginUpdate(TDownFile& downFile, Balloon balloon) : TWeatherPluginUpdate(downFile, balloon, {})
    {
    }

    // `manual`: asked for by the user, who is told every outcome and may update once a day; an automatic
    // update says nothing when there is nothing to do. `installedVersion`: the package version the program
    // started with. The description comes from [System] UpdateServer of the settings; its version is newer
    // when it is greater as text, byte by byte ("10" is not newer than "9"). Only an installed package
    // records its version and the day in [system] FDownFile_ver and FDownFile_weathertime. A request made
    // while an update runs is ignored.
    void UpdateWeatherPlugin(bool manual, const std::string& installedVersion);

    // Downloads the package to `zipFile`, checks it against `sha256` when that is not empty, unpacks it and
    // deletes the file again. True when the package was installed.
    bool DownloadWeatherPackage(const std::string& url, const std::string& zipFile,
                                const std::string& sha256);

private:
    void Run(bool manual, const std::string& installedVersion);
    // The description, read through a temporary file in the cache folder; nothing when it could not be had.
    std::optional<IniFile> FetchDescription(const std::string& server) const;

    TDownFile& downFile_;
    Balloon balloon_;
    Options options_;
    bool running_ = false;
};

} // namespace almanest
