// The update of the weather plug-ins: the update server's description names the newest package version;
// a newer one is downloaded, its signature checked and unpacked in place of the installed package, all on a
// worker thread so the windows stay responsive. What happens is told in balloons; the window that asks only
// shows them.
#pragma once

#include "foundation/net/FileDownload.h"
#include "foundation/settings/AppPaths.h"
#include "weather/update/WeatherUpdateWork.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace almanest {

// The title of every balloon of the update.
inline constexpr char kWeatherUpdateBalloonTitle[] = "LumenkaiAlmanest";
inline constexpr char kWeatherUpdatedTodayText[] = "今天已经更新过了，请不要频繁的更新！";
inline constexpr char kWeatherUpdateOfflineText[] = "网络问题，无法更新天气预报！";
inline constexpr char kWeatherUpdateNoServerText[] = "没有设置更新服务器，无法更新天气预报插件！";
inline constexpr char kWeatherUpToDateText[] = "天气预报插件已经是最新版本，无需更新！";
inline constexpr char kWeatherDownloadFailedText[] = "下载文件失败！";
inline constexpr char kWeatherUpdateFailedText[] = "天气预报插件更新失败！";
inline constexpr char kWeatherPackageNotSignedText[] =
    "天气预报插件包没有有效的签名，可能被篡改，已拒绝安装！";
inline constexpr char kWeatherUpdateDoneText[] = "天气预报插件更新完毕！";

// The public key that packages must be signed for (the program-wide setting [System] WeatherPackageKey,
// whose default is the project's key). The private key stays with the package signer.
inline constexpr char kWeatherPackageKeyKey[] = "WeatherPackageKey";
inline constexpr char kWeatherPackagePublicKey[] =
    "8ffbe37ed03d51765cb3264ea58b8dccc4deb2f7fcb8dfba534c9c0b3dbdd224";

class TWeatherPluginUpdate {
public:
    using Balloon = std::function<void(const std::string& text)>;
    // Runs a function later on the thread that starts updates (the windows' event loop). Called on the
    // worker; the function it is handed does nothing once the update is gone.
    using Post = std::function<void(std::function<void()>)>;

    struct Options {
        std::function<bool()> isOnline = IsInternetOnline;
        TWeatherUpdateLimits limits;
        // Tells that the package file cannot be written; it runs on the worker.
        TDownloadFailureNotice downloadNotice;
    };

    TWeatherPluginUpdate(Balloon balloon, Post post, Options options);
    // Stops an update that runs and waits for its worker, which ends within about a second.
    ~TWeatherPluginUpdate();
    TWeatherPluginUpdate(const TWeatherPluginUpdate&) = delete;
    TWeatherPluginUpdate& operator=(const TWeatherPluginUpdate&) = delete;

    // `manual`: asked for by the user, who is told every outcome and may update once a day; an automatic
    // update says nothing when there is nothing to do. `installedVersion`: the package version the program
    // started with. What needs no network is decided at once; the rest runs on a worker, and its outcome is
    // told through a posted call. The description comes from [System] UpdateServer of the settings; its
    // version is newer when it is greater as text, byte by byte ("10" is not newer than "9"). Only an
    // installed package records its version and the day in [system] FDownFile_ver and
    // FDownFile_weathertime. True when a worker started; a request made while an update runs is ignored.
    bool UpdateWeatherPlugin(bool manual, const std::string& installedVersion);

    bool IsRunning() const { return running_; }
    // Stops the update that runs at its next chance: nothing is installed unless it was already in place,
    // and no balloon is shown.
    void Cancel() { cancel_ = true; }
    // Called on the starting thread after a started update has ended, whatever its outcome.
    void SetOnFinished(std::function<void()> onFinished) { onFinished_ = std::move(onFinished); }

private:
    void Finish(bool manual, const TWeatherUpdateOutcome& outcome);
    void JoinWorker();

    Balloon balloon_;
    Post post_;
    Options options_;
    std::function<void()> onFinished_;
    std::atomic<bool> cancel_ = false;
    bool running_ = false;
    std::thread worker_;
    // Posted calls hold it weakly, so that they do nothing once the update is gone.
    std::shared_ptr<TWeatherPluginUpdate*> self_;
};

} // namespace almanest
