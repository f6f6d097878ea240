// The main window's weather plug-in runs: started at start-up and by the preferences, run on the plug-in
// worker, their outcome shown on the main thread.
#include "foundation/settings/AppPaths.h"
#include "foundation/text/StringRoutines.h"
#include "ui/main/MainWindow.h"
#include "ui/today/TodayPage.h"
#include "weather/WeatherInfo.h"
#include "weather/WeatherInfoFile.h"
#include "weather/plugins/WeatherPlugin.h"
#include "weather/plugins/WeatherScriptRunner.h"

#include <exception>
#include <filesystem>
#include <stdexcept>

namespace almanest {

void TFrmAlmanest3::RunWeatherScript(const std::string& City, const std::string& CityCode)
{
    if (IsBlank(CityCode))
        return;
    const std::optional<std::string> params = WeatherScriptParams(City, CityCode);
    if (!params) {
        WriteLog("天气城市或代码含有 \";\" 或 \"=\"，不运行天气插件", llWarning);
        return;
    }
    const std::optional<std::filesystem::path> script = FindWeatherScript(g_WeatherInfo.City.PluginName);
    if (!script)
        return;
    if (!weatherRunner_) {
        // The runner drops its delivery before the window goes, so `this` is alive whenever it is called.
        weatherRunner_ = std::make_shared<TWeatherScriptRunner>([this](const TWeatherScriptOutcome& outcome) {
            QMetaObject::invokeMethod(
                this, [this, outcome] { ShowWeatherScriptOutcome(outcome); }, Qt::QueuedConnection);
        });
    }
    try {
        weatherRunner_->Start(*script, *params);
    } catch (const std::runtime_error& error) {
        WriteLog(error.what(), llError);
    }
}

void TFrmAlmanest3::RunWeatherScriptAtStart()
{
    std::error_code error;
    if (!std::filesystem::exists(WeatherInfoFile(), error))
        RunWeatherPlugin();
}

void TFrmAlmanest3::RunWeatherPlugin()
{
    // The page is read only for a run that starts.
    if (IsBlank(g_WeatherInfo.City.CityCode))
        return;
    if (g_WeatherInfo.City.PluginName == kPrefetchPluginName)
        weatherPrefetch_.PrefetchWebWeather();
    RunWeatherScript(g_WeatherInfo.City.CityName, g_WeatherInfo.City.CityCode);
}

void TFrmAlmanest3::ShowWeatherScriptOutcome(const TWeatherScriptOutcome& outcome)
{
    if (outcome.kind != TWeatherScriptOutcome::Updated) {
        ShowBalloon(QString::fromStdString(outcome.title), QString::fromStdString(outcome.text));
        return;
    }
    try {
        UpdateTodayPageSources();
        todayPage_->ShowWeatherForecastByHour();
        TWeatherInfo fresh;
        InitWeatherInfo(fresh);
        LoadWeatherInfo(WeatherInfoFile(), fresh);
        MergeWeatherInfo(g_WeatherInfo, fresh);
    } catch (const std::exception& error) {
        WriteLog(std::string("天气预报显示失败: ") + error.what(), llWarning);
    }
}

} // namespace almanest
