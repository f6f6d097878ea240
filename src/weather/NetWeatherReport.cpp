// The run of the weather report action.
#include "weather/NetWeatherReport.h"

#include "weather/NetWeather.h"
#include "weather/WeatherPhrases.h"

#include <fmt/format.h>

namespace almanest {
namespace {

// Runs one report: ShowNetWeather checks the connection, has TNetWeather read the city's page and
// hands either the two-day text or a warning to the message interface. DayText formats one day,
// low temperature first and each number padded to three places, so 5 and 12 give "  5°C ~  12°C".
std::string DayText(std::string_view dayName, const TDayInfo& day)
{
    return fmt::format("{}{:3d}°C ~ {:3d}°C\r\n白天：{}\r\n晚上：{}", dayName, day.low, day.hi,
                       TranslateWeatherText(day.am.Desc), TranslateWeatherText(day.night.Desc));
}

} // namespace

std::string NetWeatherReportTitle(std::string_view cityName)
{
    return std::string(cityName) + " 近两日天气预报";
}

std::string NetWeatherReportText(const TWeatherInfo& info)
{
    return DayText("今日：", info.Days[0]) + "\r\n\r\n" + DayText("明日：", info.Days[1]);
}

bool ShowNetWeather(const std::string& cityId, const std::string& cityName, INetWeatherMessages& messages,
                    const std::function<bool()>& isOnline)
{
    if (!isOnline()) {
        messages.Warning(SNetWeatherOffline);
        return false;
    }
    TNetWeather weather;
    // Must be set before Get, which builds the page address from CityName and not from the ID.
    weather.CityName = cityName;
    if (!weather.Get(cityId)) {
        messages.Warning(SNetWeatherFailed);
        return false;
    }
    messages.Report(NetWeatherReportTitle(cityName), NetWeatherReportText(weather.Info));
    return true;
}

} // namespace almanest
