// The forecast page reader of the weather report action: fetches a city's detail page from the built-in
// weather site and reads up to eight days of temperatures, conditions and wind from it.
#pragma once

#include "foundation/net/HttpFetch.h"
#include "weather/WeatherInfo.h"

#include <chrono>
#include <string>
#include <string_view>

namespace almanest {

// The program-wide setting that holds the site's root address, and its built-in value. The site must
// serve the page "detail.php?city=<city name>" below it.
inline constexpr char kNetWeatherRootSection[] = "system";
inline constexpr char kNetWeatherRootKey[] = "NetWeatherRoot";
inline constexpr char kDefaultNetWeatherRoot[] = "http://weather-report.invalid/";

// The site's root address from the program-wide settings, always ending with "/".
std::string NetWeatherRoot();

// The condition of a site icon number ("7" of the icon file "d7.gif") into the part: the day or night code
// of the site's 29 icons and its English text. A text that is no number from 0 to 28 sets the unknown
// code and leaves the text as it was.
void WeatherIconToCondition(std::string_view icon, bool night, TDayPartInfo& part);

// One reading of a city's forecast page.
class TNetWeather {
public:
    // `root` ends with "/"; a fetch gives up after `timeLimit`.
    explicit TNetWeather(std::string root = NetWeatherRoot(),
                         std::chrono::milliseconds timeLimit = kHttpTimeLimit);

    // Fetches the page of CityName (the city ID only has to be present) and reads it into Info; Info
    // then counts seven days. False for a blank city ID, a page that could not be had and a page without
    // any day row.
    bool Get(const std::string& cityId);
    // Reads the day rows of the page into Info; false when it has none.
    bool ParsePage(std::string_view page);

    // The page's address for the city: the root, "detail.php?city=" and the city's GBK bytes
    // percent-encoded.
    std::string PageAddress() const;

    std::string Root;
    std::string CityName;
    std::string CityID;
    std::string Page;
    TWeatherInfo Info;

private:
    std::chrono::milliseconds timeLimit_;
};

} // namespace almanest
