// The built-in reader of the XML weather feed: fetches the current conditions and ten forecast days of a
// city and writes them into a forecast cache file. Offered to plug-in scripts as a complete weather source.
#pragma once

#include "weather/WeatherCacheWrites.h"

#include <string>
#include <string_view>

namespace almanest {

// The feed's host (scheme and host, no trailing "/"). Set before the first fetch (configuration; tests
// point it at a loopback server).
std::string WeatherFeedHost();
void SetWeatherFeedHost(std::string host);

// The feed's address for a city code and a request number.
std::string WeatherComAddress(std::string_view cityCode, int requestNumber);

// Reads the options WeatherInfoFile and CityCode, fetches the feed on the calling thread (the whole option
// text is passed on as fetch options, so the proxy items apply) and stores the answer in the cache file.
TWeatherReadResult GetWeatherComPlugins(const std::string& aParams);

// Stores a feed answer in the cache file: [system] LastUpdate and DayNums = 10, [Today] from the element
// "cc" and Day0..Day9 from the "day" elements of "dayf". A text that is no feed answer (blank, not XML,
// neither "cc" nor "dayf") changes nothing.
TWeatherReadResult WeatherComXmlToIni(std::string_view xml, const std::string& fileName);

// The condition name of a feed icon number; "NA" for a number outside 0..47 or a text that is no number.
std::string WeatherComIconToName(std::string_view icon);

} // namespace almanest
