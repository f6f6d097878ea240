// The weather condition codes and their names.
#include "weather/WeatherType.h"

#include <algorithm>
#include <array>

namespace almanest {
namespace {

// Translates between condition codes and names through one array in which a name's position is its
// code, so "Sunny" is 0 and "NA" is 38. Inserting or moving a name shifts the codes after it. A
// surplus name does not compile, while a missing one would leave an empty entry at the end.
constexpr std::array<std::string_view, wtNA + 1> kWeatherTypeNames = {
    "Sunny",
    "CloudyLightPartly",
    "CloudyPartly",
    "CloudyMostly",
    "SunnyHot",
    "Cloudy",
    "RainLight",
    "Rain",
    "RainHeavy",
    "ShowerLight",
    "Shower",
    "ShowerHeavy",
    "LighteningLight",
    "Lightening",
    "Thunderstorms",
    "RainIcyLight",
    "RainIcy",
    "RainIcyHeavy",
    "Hail",
    "SnowRainMix",
    "SnowLight",
    "Snow",
    "Snowflakes",
    "SnowHeavy",
    "SnowWindy",
    "Dust",
    "Fog",
    "Haze",
    "Smoke",
    "Windy",
    "Frigid",
    "Night_Clear",
    "Night_CloudyLightPartly",
    "Night_CloudyPartly",
    "Night_CloudyMostly",
    "Night_Rain",
    "Night_Thunderstorms",
    "Night_Snow",
    "NA",
};

} // namespace

std::string WeatherTypeToStr(int code)
{
    // The range check precedes the cast, since a negative code would become a huge index; -1 and
    // 39 both end at "NA".
    if (code < 0 || code > wtNA) {
        code = wtNA;
    }
    return std::string(kWeatherTypeNames[static_cast<std::size_t>(code)]);
}

TWeatherType StrToWeatherType(std::string_view name)
{
    const auto found = std::find(kWeatherTypeNames.begin(), kWeatherTypeNames.end(), name);
    // The distance from the start of the array is the code: "Cloudy" is found at position 5 and
    // gives 5.
    return found == kWeatherTypeNames.end() ? wtNA
                                            : static_cast<TWeatherType>(found - kWeatherTypeNames.begin());
}

} // namespace almanest
