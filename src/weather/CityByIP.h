// The city of this computer as the maker's web service sees it, for the weather settings when no city is set.
#pragma once

#include <string>

namespace almanest {

// The city when the service cannot tell.
inline constexpr char kDefaultWeatherCity[] = "北京";

// Fetches the service's weather page (the program-wide request object) and reads the city from the line
// after the one that shows the computer's address. kDefaultWeatherCity for a blank address, a failed request
// or a page without that line; empty when the line after it has no city field.
std::string GetCityByIP(const std::string& pageUrl);

} // namespace almanest
