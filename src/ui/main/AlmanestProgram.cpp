// The running program: its services, main window and login.
#include "ui/main/AlmanestProgram.h"

#include "foundation/settings/IniKeys.h"
#include "store/accounts/SessionPaths.h"
#include "ui/accounts/UserLogin.h"
#include "ui/importexport/WebServiceAddress.h"
#include "ui/main/SplashWindow.h"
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
    // A city without a code gets the one of the city-code list; without a city the web service is asked.
    const TWeatherSettings weather = ReadWeatherSettings();
    g_WeatherInfo.City = CityInfoOf(weather.CityName.empty() ? weather : WithDefaultCity(weather, {}));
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
    if (g_WeatherInfo.City.CityName.empty())
        AskForWeatherCity();
}

void TAlmanestProgram::AskForWeatherCity()
{
    const std::string pageUrl = WeatherPageUrl(ReadWebServiceSettings());
    // Without the service there is nothing to wait for.
    if (pageUrl.empty()) {
        UseWeatherCity(kDefaultWeatherCity);
        return;
    }
    TFrmAlmanest3* window = mainWindow_.get();
    cityLookup_ = std::make_unique<TCityByIPLookup>(
        pageUrl,
        [window](std::function<void()> call) {
            QMetaObject::invokeMethod(window, std::move(call), Qt::QueuedConnection);
        },
        [this](const std::string& city) { UseWeatherCity(city); });
}

void TAlmanestProgram::UseWeatherCity(const std::string& city)
{
    // A city the user chose meanwhile stays.
    if (!g_WeatherInfo.City.CityName.empty())
        return;
    g_WeatherInfo.City = CityInfoOf(WithDefaultCity(ReadWeatherSettings(), [&city] { return city; }));
    // Before the login the weather run of start-up is still to come.
    if (loggedIn_)
        mainWindow_->RunWeatherScriptAtStart();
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
    loggedIn_ = true;
    // The weather run and the update check wait until the window is up.
    QTimer::singleShot(0, mainWindow_.get(), [this] { mainWindow_->RunWeatherScriptAtStart(); });
    QTimer::singleShot(0, mainWindow_.get(), [this] { mainWindow_->CheckForUpdateAtStart(); });
    if (!parts_.GlobalHotKeyAvailable)
        services_.Messages().MsnMsgInfo(kHotKeyUnavailable);
    return true;
}

} // namespace almanest
