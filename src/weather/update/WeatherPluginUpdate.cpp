// The update of the weather plug-ins.
#include "weather/update/WeatherPluginUpdate.h"

#include "foundation/calendar/DateTime.h"
#include "foundation/net/UpdateCheck.h"
#include "foundation/settings/AppPaths.h"
#include "foundation/settings/IniKeys.h"
#include "foundation/text/StringRoutines.h"

#include <system_error>

namespace almanest {

namespace {

// Splits an update between two threads. UpdateWeatherPlugin turns requests away and reads the
// settings on the calling thread, then gives a worker its job; the worker posts the outcome back,
// and Finish shows the balloons and records an installed version. That is why running_ is a plain
// bool while cancel_, which the worker reads, is atomic. Finish writes the same day text that the
// once-a-day check compares, so both must keep one format.
std::string TodayText()
{
    return FormatDateTime("yyyymmdd", Now());
}

} // namespace

TWeatherPluginUpdate::TWeatherPluginUpdate(Balloon balloon, Post post, Options options)
    : balloon_(std::move(balloon)), post_(std::move(post)), options_(std::move(options)),
      self_(std::make_shared<TWeatherPluginUpdate*>(this))
{
}

TWeatherPluginUpdate::~TWeatherPluginUpdate()
{
    // Set before the join, otherwise the destructor would wait for the whole download and
    // unpacking.
    cancel_ = true;
    JoinWorker();
}

void TWeatherPluginUpdate::JoinWorker()
{
    if (worker_.joinable()) {
        worker_.join();
    }
}

bool TWeatherPluginUpdate::UpdateWeatherPlugin(bool manual, const std::string& installedVersion)
{
    if (running_) {
        return false;
    }
    if (manual && IniReadString("system", "FDownFile_weathertime", "") == TodayText()) {
        balloon_(kWeatherUpdatedTodayText);
        return false;
    }
    if (!options_.isOnline()) {
        balloon_(kWeatherUpdateOfflineText);
        return false;
    }
    const std::string server = IniReadString(kUpdateServerSection, kUpdateServerKey, "");
    if (IsBlank(server)) {
        if (manual) {
            balloon_(kWeatherUpdateNoServerText);
        }
        return false;
    }
    TWeatherUpdateJob job{
        server, installedVersion,
        IniReadString(kUpdateServerSection, kWeatherPackageKeyKey, kWeatherPackagePublicKey),
        options_.limits};
    // Assigning to a std::thread that is still joinable terminates the program, so the old one is
    // joined even though its work is over.
    JoinWorker(); // the previous worker has posted its outcome and is ending
    // Cleared only after the join, because the old worker watches the same flag.
    cancel_ = false;
    running_ = true;
    worker_ = std::thread([this, manual, job = std::move(job), self = std::weak_ptr(self_)]() mutable {
        TWeatherUpdateWork work(std::move(job), options_.downloadNotice, cancel_);
        const TWeatherUpdateOutcome outcome = work.Run();
        post_([self = std::move(self), manual, outcome] {
            // The lock fails once the destructor has released self_, so a call still queued then
            // never touches the dead object. This relies on the posted call and the destructor
            // running on the same thread.
            if (const auto alive = self.lock()) {
                (*alive)->Finish(manual, outcome);
            }
        });
    });
    return true;
}

void TWeatherPluginUpdate::Finish(bool manual, const TWeatherUpdateOutcome& outcome)
{
    // Cleared first, so that onFinished_ at the end can already start another update.
    running_ = false;
    if (!outcome.detail.empty()) {
        WriteLog("天气预报插件没有更新: " + outcome.detail,
                 outcome.kind == TWeatherUpdateOutcome::Cancelled ? llInfo : llWarning);
    }
    switch (outcome.kind) {
    case TWeatherUpdateOutcome::NoDescription:
        if (manual) {
            balloon_(kWeatherUpdateOfflineText);
        }
        break;
    case TWeatherUpdateOutcome::UpToDate:
        if (manual) {
            balloon_(kWeatherUpToDateText);
        }
        break;
    case TWeatherUpdateOutcome::DownloadFailed:
        balloon_(kWeatherDownloadFailedText);
        break;
    case TWeatherUpdateOutcome::NotSigned:
        balloon_(kWeatherPackageNotSignedText);
        break;
    case TWeatherUpdateOutcome::Refused:
        balloon_(kWeatherUpdateFailedText);
        break;
    case TWeatherUpdateOutcome::Installed:
        IniWriteString("system", "FDownFile_ver", outcome.version);
        IniWriteString("system", "FDownFile_weathertime", TodayText());
        balloon_(kWeatherUpdateDoneText);
        break;
    case TWeatherUpdateOutcome::Cancelled:
        break;
    }
    if (onFinished_) {
        onFinished_();
    }
}

} // namespace almanest
