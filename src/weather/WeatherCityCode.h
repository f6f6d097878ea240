// The city codes of the weather report action: a city's code from a city-code settings file.
#pragma once

#include <string>

namespace almanest {

// The value of the city in the "[stations]" section of the file; empty when the city or the file is missing.
std::string CityNameToID(const std::string& cityName, const std::string& fileName);

} // namespace almanest
