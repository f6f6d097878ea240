// The built-in reader of the HTML weather site: fetches a city's region page, its forecast page and its wind
// page and writes three forecast days into a forecast cache file. Offered to plug-in scripts as a complete
// weather source.
#pragma once

#include "weather/WeatherCacheWrites.h"

#include <string>
#include <string_view>

namespace almanest {

// The site's root address (scheme and host, no trailing "/"): a built-in default until an option
// WeatherServer replaces it for the rest of the program run.
std::string WeatherServer();
void SetWeatherServer(std::string root);

// Reads the options WeatherInfoFile, CityCode and WeatherServer, fetches the region page, the city's
// forecast page and its wind page on the calling thread and stores what they give in the cache file. Ok
// when the region page or the forecast page was read.
TWeatherReadResult GetWeatherOnlinePlugins(const std::string& aParams);

// Stores the temperatures and conditions of a forecast page: [system] LastUpdate and DayNums = 3, then
// "low", "hi" and the am, pm and night conditions of Day0..Day2 in page order. A page without any such
// cell changes nothing.
TWeatherReadResult WeatherOnlinePageToIni(std::string_view page, const std::string& fileName);
// Stores the wind directions and forces of the wind page (at most nine cells: am, pm and night of
// Day0..Day2). A page without any wind cell changes nothing.
TWeatherReadResult WeatherOnlineWindToIni(std::string_view page, const std::string& fileName);

// The address of the city's forecast page linked from a region page; empty when the page has no link.
std::string WeatherOnlineCityLink(std::string_view page);
// The session of a city address: the text after "SID" and the one character that follows it; empty when
// there is no "SID".
std::string WeatherOnlineSessionId(std::string_view address);
// The condition name of a site icon name: the first two characters name the sky, the rest (after any "_")
// the weather, which wins when it is a known one. Blank: "NA".
std::string WeatherOnlineIconToName(std::string_view icon);
// The text without its last character and then without the "_" at its end.
std::string TrimIconName(std::string_view text);

} // namespace almanest
