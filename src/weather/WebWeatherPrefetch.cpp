// The once-per-run read of the weather service's fixed page.
#include "weather/WebWeatherPrefetch.h"

#include "foundation/net/HttpFetch.h"
#include "foundation/settings/IniKeys.h"
#include "weather/WebWeatherPage.h"

#include <filesystem>

namespace almanest {

std::string PrefetchPageUrl()
{
    return IniReadString("WeatherInfo", "WeathercomcnServer", kDefaultWeathercomcnServer) + kPrefetchPagePath;
}

std::string PrefetchCacheFile()
{
    // The program folder may be read-only; the plug-ins keep their files in the writable weather folder.
    return WeatherWriteFolder() + "test.ini";
}

bool TWebWeatherPrefetch::PrefetchWebWeather()
{
    if (!pending_)
        return false;
    pending_ = false;
    if (WeatherWriteFolder().empty())
        return false;
    std::error_code error;
    std::filesystem::create_directories(WeatherWriteFolder(), error);
    return FetchWebWeather(PrefetchPageUrl(), PrefetchCacheFile());
}

} // namespace almanest
