// The weather condition codes: one byte per condition, carried by name in files and scripts; the names are
// also the keys of the icon sets.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace almanest {

// A condition code 0..38; 38 ("NA") means unknown.
using TWeatherType = std::uint8_t;

inline constexpr TWeatherType wtSunny = 0;
inline constexpr TWeatherType wtNA = 38;

// The name of a code; "NA" for any value outside 0..38.
std::string WeatherTypeToStr(int code);
// The code of a name, compared exactly (letter case counts); 38 for any other text, the empty text included.
TWeatherType StrToWeatherType(std::string_view name);

} // namespace almanest
