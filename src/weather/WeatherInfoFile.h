// The forecast cache file "WeatherInfo.ini": the last forecast of any source, written by the sources and
// read by the today page and the loader, which moves its days so that the first one is today.
#pragma once

#include "foundation/net/HttpFetch.h"
#include "weather/WeatherInfo.h"

#include <string>

namespace almanest {

inline constexpr const char* kWeatherInfoFileName = kWeatherCacheFileName;

// The cache file in the writable program folder (g_ConfigPath).
std::string WeatherInfoFile();

// Reads a cache file into an existing record; a missing file changes nothing. [system] LastUpdate (default
// 0) and DayNums (default 3) are always taken. [Today] is read only when LastUpdate lies in today. The
// sections "Day<k>" count days from the day of LastUpdate and are moved so that Days[0] is today; days the
// file does not reach keep their contents, and at most ten days are read. Keys that are missing or no number
// read as unknown; an unknown condition name reads as 38. Never raises for bad content.
void LoadWeatherInfo(const std::string& fileName, TWeatherInfo& info);

// Writes the values the record knows into the cache file ([system], [Today] and Day0 .. Day<DayNums - 1>),
// leaving every other key as it was, and replaces the file in one step, so that a reader sees either the
// old or the new forecast. False when the file could not be written.
bool SaveWeatherInfo(const std::string& fileName, const TWeatherInfo& info);

} // namespace almanest
