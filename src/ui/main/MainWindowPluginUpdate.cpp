// The main window's part of the weather plug-in package update: the download component it owns, the
// delayed start that updates automatically, and the balloons that tell the outcome.
#include "foundation/net/FileDownload.h"
#include "store/accounts/SessionPaths.h"
#include "ui/main/MainWindow.h"
#include "ui/services/MessageBoxService.h"
#include "weather/WeatherSettings.h"
#include "weather/update/WeatherPluginUpdate.h"

#include <QApplication>

namespace almanest {

namespace {

constexpr int kDelayedStartMs = 10000;

// The hour-glass for as long as it lives.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

void TFrmAlmanest3::CreateWeatherPluginUpdate()
{
    downFile_ = std::make_unique<TDownFile>([this](const std::string& text, const std::string& caption) {
        MessageRequest request;
        request.owner = this;
        request.title = QString::fromStdString(caption);
        request.text = QString::fromStdString(text);
        request.icon = QMessageBox::Information;
        MessageBoxes().show(request);
    });
    TWeatherPluginUpdate::Options options;
    options.isOnline = [this] { return isOnline_(); };
    weatherUpdate_ = std::make_unique<TWeatherPluginUpdate>(
        *downFile_,
        [this](const std::string& text) {
            ShowBalloon(QString::fromUtf8(kWeatherUpdateBalloonTitle), QString::fromStdString(text));
        },
        options);
    tmrDelayedStart_.setSingleShot(true);
    tmrDelayedStart_.setInterval(kDelayedStartMs);
    connect(&tmrDelayedStart_, &QTimer::timeout, this, &TFrmAlmanest3::tmrDelayedStartTimer);
    tmrDelayedStart_.start();
}

void TFrmAlmanest3::UpdateWeatherPlugin(bool manual)
{
    const WaitCursor busy; // the download and the unpacking keep the window busy
    weatherUpdate_->UpdateWeatherPlugin(manual, g_DownFileVer);
}

void TFrmAlmanest3::tmrDelayedStartTimer()
{
    tmrDelayedStart_.stop();
    if (ReadWeatherSettings().AutoUpdate && isOnline_())
        UpdateWeatherPlugin(false);
}

} // namespace almanest
