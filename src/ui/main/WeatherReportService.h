// The weather report of the reminder actions in the running program: the forecast or its warning in the
// slide-in message windows, every failure also in the log.
#pragma once

#include "actions/ActionServices.h"

#include <functional>

namespace almanest {

class WeatherReportService final : public IWeatherReport {
public:
    explicit WeatherReportService(ILogSink& log);

    bool ShowNetWeather(const std::string& cityId, const std::string& cityName) override;
    // Replaces the check whether the machine is online (its network interfaces by default).
    void SetOnlineCheck(std::function<bool()> isOnline) { isOnline_ = std::move(isOnline); }

private:
    ILogSink& log_;
    std::function<bool()> isOnline_;
};

} // namespace almanest
