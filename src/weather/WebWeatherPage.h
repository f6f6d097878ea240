// The weather web page reader: the icon numbers of the weather service's city page as condition names, and
// the page's days read into the forecast cache file layout.
#pragma once

#include "weather/WeatherCacheWrites.h"

#include <string>
#include <string_view>

namespace almanest {

// The most days read from one page.
inline constexpr int kWebWeatherMaxDays = 8;
// The day count the cache file gets from a page.
inline constexpr int kWebWeatherDayNums = 7;

struct TWebWeatherName {
    std::string Name; // the condition name ("Sunny", "Night_Rain", ...); "NA" for an unknown icon
    std::string Desc; // the English text; empty for an unknown icon
};

// The condition of an icon number of the page (0..28), for the day or the night pictures.
TWebWeatherName WebIconToWeatherName(std::string_view icon, bool night);

// The cache keys of a page: [system] LastUpdate and DayNums, then one "Day<n>" section for each icon line,
// at most kWebWeatherMaxDays. Nothing at all when the page has no icon line.
TWeatherCacheWrites ReadWebWeatherPage(std::string_view page);

// Fetches the page (the program-wide request object) and stores its days in the cache file `fileName`,
// keeping the file's other keys. A blank address, a failed request or a page without days stores nothing
// and gives false.
bool FetchWebWeather(const std::string& url, const std::string& fileName);

} // namespace almanest
