// The one read of the weather service's fixed city page per program run that the "Weathercomcn" plug-in
// expects before it runs: the page goes into "test.ini" of the weather folder.
#pragma once

#include <string>

namespace almanest {

// The plug-in the read is made for.
inline constexpr char kPrefetchPluginName[] = "Weathercomcn";
// The page, below the service address of that plug-in ([WeatherInfo] WeathercomcnServer).
inline constexpr char kPrefetchPagePath[] = "/html/weather/101120601.shtml";
inline constexpr char kDefaultWeathercomcnServer[] = "http://www.weather.com.cn";

// The page's address from the settings.
std::string PrefetchPageUrl();
// The file the page is read into.
std::string PrefetchCacheFile();

class TWebWeatherPrefetch {
public:
    // The first call reads the page; later calls do nothing. True when this call stored the page.
    bool PrefetchWebWeather();

private:
    bool pending_ = true;
};

} // namespace almanest
