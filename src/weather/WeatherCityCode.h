// City codes: weather services name a city by a code of their own, looked up by the city's name in the
// city-code lists of the program folder's "Plugins/" (a plain settings file and two enciphered lists).
#pragma once

#include <string>
#include <vector>

namespace almanest {

// The look-up names of the lists; any other name means the plain list.
inline constexpr char kCityCodeSourceWeatherCom[] = "WeatherCom";
inline constexpr char kCityCodeSourceQQ[] = "QQ";
inline constexpr char kCityCodeSourceWeatherOnline[] = "WeatherOnline";

// The list files in the plug-in folder.
inline constexpr char kWeatherCityCodeIni[] = "WeatherCityCode.ini";
inline constexpr char kWeatherComCityCodeDat[] = "WeatherCOMCityCode.dat";
inline constexpr char kQQCityCodeDat[] = "QQCityCode.dat";

// "Plugins/" in the program folder.
std::string CityCodeListFolder();
// The full name of the list a look-up name reads.
std::string CityCodeListFile(const std::string& source);

// The code of the city in the list of that look-up name; empty for a blank name, a missing list or a city
// the list does not have.
std::string GetCityCode(const std::string& CityName, const std::string& Source);
// The "[stations]" value of the city in that settings file; empty when the city or the file is missing.
std::string GetCityCodeFromIni(const std::string& CityName, const std::string& FileName);
// The value of the city's "name=code" line in the enciphered list (the city-code list pass phrase); empty
// when the file is missing, cannot be deciphered or has no such line.
std::string GetCityCodeFromDat(const std::string& CityName, const std::string& FileName);

// The "name=code" lines of the list of that look-up name: the "[stations]" pairs of the plain list, the
// deciphered lines of an enciphered one. Empty when the list is missing or cannot be deciphered.
std::vector<std::string> CityCodeListLines(const std::string& source);

// The weather report action's look-up: GetCityCodeFromIni.
std::string CityNameToID(const std::string& cityName, const std::string& fileName);

} // namespace almanest
