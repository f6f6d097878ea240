// The city of this computer as the maker's web service sees it, for the weather settings when no city is set.
#pragma once

#include <atomic>
#include <chrono>
#include <string>

namespace almanest {

// The city when the service cannot tell.
inline constexpr char kDefaultWeatherCity[] = "北京";
// How long the service is given to answer.
inline constexpr std::chrono::milliseconds kCityByIPTimeLimit{15000};

// Fetches the service's weather page and reads the city from the line after the one that shows the
// computer's address. kDefaultWeatherCity for a blank address, a failed or cancelled request, one that has
// not ended within `timeLimit`, or a page without that line; empty when the line after it has no city field.
// Blocks the caller: windows ask through TCityByIPLookup.
std::string GetCityByIP(const std::string& pageUrl, const std::atomic<bool>* cancel = nullptr,
                        std::chrono::milliseconds timeLimit = kCityByIPTimeLimit);

} // namespace almanest
