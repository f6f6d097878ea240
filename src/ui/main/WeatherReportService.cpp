// The weather report of the reminder actions in the running program.
#include "ui/main/WeatherReportService.h"

#include "foundation/net/Connectivity.h"
#include "ui/widgets/MsnMsgForm.h"
#include "weather/NetWeatherReport.h"

namespace almanest {
namespace {

// The message windows of one report.
class ReportWindows final : public INetWeatherMessages {
public:
    // Keeps a reference to the city name, so the caller's string must outlive this object.
    ReportWindows(ILogSink& log, const std::string& cityName) : log_(log), cityName_(cityName) {}

    void Warning(const std::string& text) override
    {
        log_.Error("Weather report of " + cityName_ + " not shown: " + text);
        MsnMsgWarning(QString::fromStdString(text));
    }
    void Report(const std::string& title, const std::string& text) override
    {
        // The window function takes the text first and the title second, the reverse of this
        // method.
        MsnMsgInfoTitled(QString::fromStdString(text), QString::fromStdString(title));
    }

private:
    ILogSink& log_;
    const std::string& cityName_;
};

} // namespace

// The default check can be replaced later through SetOnlineCheck; it is handed on with each
// report.
WeatherReportService::WeatherReportService(ILogSink& log) : log_(log), isOnline_(IsInternetConnected) {}

bool WeatherReportService::ShowNetWeather(const std::string& cityId, const std::string& cityName)
{
    // Lives for this one call, within the life of the `cityName` it refers to.
    ReportWindows windows(log_, cityName);
    return almanest::ShowNetWeather(cityId, cityName, windows, isOnline_);
}

} // namespace almanest
