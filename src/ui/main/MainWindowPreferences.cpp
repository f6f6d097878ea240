// The main window's preferences command: the dialog on the session's settings files, and what it chose put
// to use in the running session at once: the session reads the user's settings again, the number clock is
// shown or closed, the icon position applied and the active page refreshed.
#include "platform/session/AutostartAndProxy.h"
#include "store/accounts/SessionPaths.h"
#include "ui/main/MainWindow.h"
#include "ui/numberclock/NumberClockWindow.h"
#include "ui/preferences/PreferencesDialog.h"
#include "weather/WeatherInfo.h"
#include "weather/plugins/WeatherPlugin.h"

namespace almanest {

void TFrmAlmanest3::actTools_PreferencesExecute()
{
    PreferencesContext context;
    context.files = {g_SettingFile, g_IniFile, DefaultAutoRunPlace(true)};
    context.hotKey = &activeHotKey_;
    context.trayIcons = {windowIcon()};
    context.weatherPluginFolder = QString::fromStdString(WeatherPluginFolder());
    context.forecastCity = g_WeatherInfo.City.CityName;
    context.weatherChosen = [this](const TWeatherSettings& weather) { ApplyWeatherSettings(weather); };
    context.configureAction = [this](std::string_view kind, std::string& params) {
        return manager_.DoAction(kind, TScheduleInfo{}, amConfig, params);
    };
    if (!ShowPreferences(this, context))
        return;
    ReadSessionSettings(false);
    // The clock's command shows or closes it, and checks itself accordingly.
    if (settings_.StartShowNumberClock != (FrmNumberClock() != nullptr))
        Action(QStringLiteral("actTools_NumberClock"))->trigger();
    ApplyIconPosition();
    RefreshActivePage();
}

void TFrmAlmanest3::ApplyWeatherSettings(const TWeatherSettings& weather)
{
    TCityInfo city = CityInfoOf(weather);
    // Without a chosen plug-in the one in use stays.
    if (city.PluginName.empty())
        city.PluginName = g_WeatherInfo.City.PluginName;
    g_WeatherInfo.City = city;
    RunWeatherPlugin();
    RefreshActivePage();
}

} // namespace almanest
