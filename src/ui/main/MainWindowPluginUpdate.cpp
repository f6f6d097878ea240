// The main window's part of the weather plug-in package update: the update it owns, the delayed start that
// updates automatically, the window that says a manual update runs and cancels it, and the balloons that
// tell the outcome.
#include "store/accounts/SessionPaths.h"
#include "ui/main/MainWindow.h"
#include "ui/services/MessageBoxService.h"
#include "weather/WeatherSettings.h"
#include "weather/update/WeatherPluginUpdate.h"

#include <QProgressDialog>

namespace almanest {

namespace {

constexpr int kDelayedStartMs = 10000;

} // namespace

void TFrmAlmanest3::CreateWeatherPluginUpdate()
{
    TWeatherPluginUpdate::Options options;
    options.isOnline = [this] { return isOnline_(); };
    // The download tells from the worker; the message box opens on the main thread.
    options.downloadNotice = [this](const std::string& text, const std::string& caption) {
        QMetaObject::invokeMethod(
            this,
            [this, text, caption] {
                MessageRequest request;
                request.owner = this;
                request.title = QString::fromStdString(caption);
                request.text = QString::fromStdString(text);
                request.icon = QMessageBox::Information;
                MessageBoxes().show(request);
            },
            Qt::QueuedConnection);
    };
    weatherUpdate_ = std::make_unique<TWeatherPluginUpdate>(
        [this](const std::string& text) {
            ShowBalloon(QString::fromUtf8(kWeatherUpdateBalloonTitle), QString::fromStdString(text));
        },
        [this](std::function<void()> call) {
            QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
        },
        options);
    weatherUpdate_->SetOnFinished([this] {
        if (weatherUpdateProgress_)
            weatherUpdateProgress_->close();
    });
    tmrDelayedStart_.setSingleShot(true);
    tmrDelayedStart_.setInterval(kDelayedStartMs);
    connect(&tmrDelayedStart_, &QTimer::timeout, this, &TFrmAlmanest3::tmrDelayedStartTimer);
    tmrDelayedStart_.start();
}

void TFrmAlmanest3::UpdateWeatherPlugin(bool manual)
{
    const bool running =
        weatherUpdate_->IsRunning() || weatherUpdate_->UpdateWeatherPlugin(manual, g_DownFileVer);
    if (running && manual)
        ShowWeatherUpdateProgress();
}

void TFrmAlmanest3::ShowWeatherUpdateProgress()
{
    if (!weatherUpdateProgress_) {
        // Not modal: the window stays usable while the update runs.
        auto* progress = new QProgressDialog(QStringLiteral("正在更新天气预报插件，请稍候……"),
                                             QStringLiteral("取消"), 0, 0, this);
        progress->setWindowTitle(QStringLiteral("更新天气预报插件"));
        progress->setWindowModality(Qt::NonModal);
        progress->setAttribute(Qt::WA_DeleteOnClose);
        progress->setAutoReset(false);
        progress->setAutoClose(false);
        progress->setMinimumDuration(0);
        connect(progress, &QProgressDialog::canceled, this, [this, progress] {
            weatherUpdate_->Cancel();
            progress->close();
        });
        weatherUpdateProgress_ = progress;
    }
    weatherUpdateProgress_->show();
    weatherUpdateProgress_->raise();
}

void TFrmAlmanest3::tmrDelayedStartTimer()
{
    tmrDelayedStart_.stop();
    if (ReadWeatherSettings().AutoUpdate && isOnline_())
        UpdateWeatherPlugin(false);
}

} // namespace almanest
