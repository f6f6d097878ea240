// The running program: its services, main window and login.
#include "ui/main/AlmanestProgram.h"

#include "foundation/net/XmlHttpRequest.h"
#include "foundation/settings/IniKeys.h"
#include "store/accounts/SessionPaths.h"
#include "ui/accounts/UserLogin.h"
#include "ui/importexport/WebServiceAddress.h"
#include "ui/main/SplashWindow.h"
#include "weather/CityByIP.h"
#include "weather/WeatherSettings.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QTimer>
#include <string>

namespace almanest {
namespace {

constexpr char kHotKeyUnavailable[] = "此桌面是没有 X 服务器的 Wayland 会话，全局热键不可用。";

} // namespace

TAlmanestProgram::TAlmanestProgram(TProgramParts parts)
    : parts_(std::move(parts)), services_(std::move(parts_.Power), std::move(parts_.Launcher)),
      accounts_("", parts_.Schema), endSignals_([this](int signal) {
          services_.Log().Info("End on signal " + std::to_string(signal));
          if (mainWindow_)
              mainWindow_->ExitProgram();
      })
{
    SetProgramDataPaths();
    std::unique_ptr<TFrmSplash> splash;
    if (IniReadBool("system", "ShowSplashForm", true)) {
        splash = std::make_unique<TFrmSplash>();
        splash->ShowNow();
    }
    g_DefaultUser = IniReadString("system", "DefaultUser", "");
    g_DownFileVer = IniReadString("system", "FDownFile_ver", "0");
    // The city guess asks the maker's web service through the program-wide request object.
    InitXmlHttp();
    g_WeatherInfo.City = CityInfoOf(WithDefaultCity(
        ReadWeatherSettings(), [] { return GetCityByIP(WeatherPageUrl(ReadWebServiceSettings())); }));
    mainWindow_ = std::make_unique<TFrmAlmanest3>(
        TMainWindowServices{parts_.Schema, services_.Services(g_SoundsPath), services_.Password(),
                            services_.Password(), restorePassword_, services_.Messages(), services_.Log(),
                            *parts_.HotKey, services_.Player(), *parts_.Tray});
    services_.AttachReminderStore(mainWindow_->RemindDB(), mainWindow_->ActionManager());
    mainWindow_->SetAccounts(accounts_);
    mainWindow_->SetLogin([this] { return UserLogin(*mainWindow_, accounts_, false); });
    // The desktop session asks its programs to store their data before it ends.
    QObject::connect(qGuiApp, &QGuiApplication::commitDataRequest, mainWindow_.get(),
                     [this](QSessionManager&) {
                         services_.Log().Info("End with the desktop session");
                         mainWindow_->ExitProgram();
                     });
    if (!parts_.GlobalHotKeyAvailable)
        services_.Log().Info(kHotKeyUnavailable);
}

TAlmanestProgram::~TAlmanestProgram() = default;

void TAlmanestProgram::ListenTo(TSingleInstance& instance)
{
    QObject::connect(&instance, &TSingleInstance::CommandReceived, mainWindow_.get(),
                     &TFrmAlmanest3::HandleInstanceCommand);
}

bool TAlmanestProgram::Login()
{
    if (!UserLogin(*mainWindow_, accounts_, true))
        return false;
    mainWindow_->ShowAfterLogin();
    // The weather run and the update check wait until the window is up.
    QTimer::singleShot(0, mainWindow_.get(), [this] { mainWindow_->RunWeatherScriptAtStart(); });
    QTimer::singleShot(0, mainWindow_.get(), [this] { mainWindow_->CheckForUpdateAtStart(); });
    if (!parts_.GlobalHotKeyAvailable)
        services_.Messages().MsnMsgInfo(kHotKeyUnavailable);
    return true;
}

} // namespace almanest
