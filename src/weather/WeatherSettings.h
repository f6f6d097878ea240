// The [WeatherInfo] section of the program-wide settings file: the forecast city, its code, the plug-in and
// the two switches of the weather section.
#pragma once

#include "weather/WeatherInfo.h"

#include <functional>
#include <string>

namespace almanest {

inline constexpr char kWeatherSettingsSection[] = "WeatherInfo";

struct TWeatherSettings {
    std::string CityName;                    // empty: the city found from the network address
    std::string CityCode;                    // empty: the code of the city from the city-code list
    std::string CodeType = "weathercomcn";   // the kind of code the plug-in expects
    std::string PluginName = "Weathercomcn"; // the plug-in script
    bool OnlyShowOneDay = false;             // the weather section shows today only
    bool AutoUpdate = true;                  // update the weather plug-ins after start-up
};

// The settings of a settings file (empty: g_IniFile), through the one-call helpers; missing keys give the
// defaults.
TWeatherSettings ReadWeatherSettings(const std::string& fileName = "");
// Writes the six keys, the switches as "1" or "0"; an empty plug-in name (none chosen) leaves the stored
// one. False when the file could not be written.
bool WriteWeatherSettings(const TWeatherSettings& settings, const std::string& fileName = "");

// The settings with an empty city replaced by the one `cityByIP` finds and an empty code by that city's code
// in the plain city-code list.
TWeatherSettings WithDefaultCity(TWeatherSettings settings, const std::function<std::string()>& cityByIP);

// The city part of a forecast record as the settings name it.
TCityInfo CityInfoOf(const TWeatherSettings& settings);

} // namespace almanest
