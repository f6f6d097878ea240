// The run of the weather report action: reads a city's forecast page and shows today's and tomorrow's
// temperatures and conditions in an information window, or a warning when that is not possible.
#pragma once

#include "weather/WeatherInfo.h"

#include <functional>
#include <string>
#include <string_view>

namespace almanest {

inline constexpr char SNetWeatherOffline[] = "网络未连接！";
inline constexpr char SNetWeatherFailed[] = "读取天气预报失败！";

// The message windows of the report.
class INetWeatherMessages {
public:
    virtual ~INetWeatherMessages() = default;
    virtual void Warning(const std::string& text) = 0;
    virtual void Report(const std::string& title, const std::string& text) = 0;
};

// "<city> 近两日天气预报".
std::string NetWeatherReportTitle(std::string_view cityName);
// Today's block, an empty line and tomorrow's block: each "今日：low°C ~ hi°C" (or "明日："), then "白天："
// and "晚上：" with the display texts of the morning and night conditions; lines end with CR LF. Unknown
// temperatures show as -9999.
std::string NetWeatherReportText(const TWeatherInfo& info);

// Shows the forecast of the city (its page is chosen by name; the ID must not be blank), or the warning
// "网络未连接！" when `isOnline` says no, or "读取天气预报失败！" when the page could not be read. The
// page is fetched on a worker thread while the calling thread keeps processing window messages, for at most
// the HTTP time limit. True when the forecast was shown.
bool ShowNetWeather(const std::string& cityId, const std::string& cityName, INetWeatherMessages& messages,
                    const std::function<bool()>& isOnline);

} // namespace almanest
