// The preferences' city look-up over the city-code lists.
#include "ui/preferences/WeatherCityChoice.h"

#include "foundation/text/StringRoutines.h"
#include "weather/WeatherCityCode.h"

namespace almanest {

// Keeps a copy of each city-code list under its look-up name, filled once at construction. A
// look-up turns the code type into one of these names, searches that copy for suggestions and asks
// GetCityCode for the code.
TWeatherCityChoice::TWeatherCityChoice()
{
    for (const char* source : {kCityCodeSourceWeatherOnline, kCityCodeSourceWeatherCom, kCityCodeSourceQQ})
        lists_[source] = CityCodeListLines(source);
}

std::optional<std::string> TWeatherCityChoice::SourceOfCodeType(const std::string& codeType)
{
    if (codeType == "WeatherOnline" || codeType == "weathercomcn" || codeType == "weatherBrindle")
        return kCityCodeSourceWeatherOnline;
    if (codeType == kCityCodeSourceWeatherCom || codeType == kCityCodeSourceQQ)
        return codeType;
    return std::nullopt;
}

std::optional<TWeatherCityChoice::Lookup> TWeatherCityChoice::Find(const std::string& codeType,
                                                                   const std::string& city) const
{
    const std::optional<std::string> source = SourceOfCodeType(codeType);
    if (!source)
        return std::nullopt;
    // at() finds an entry for each name SourceOfCodeType returns, because the constructor stores
    // even an empty list; a new source has to be added in both places.
    const std::vector<std::string>& lines = lists_.at(*source);
    if (lines.empty())
        return std::nullopt;
    Lookup lookup;
    const std::string typed = AsciiLowerCase(city);
    for (const std::string& line : lines) {
        // The whole line is searched, so text found only after the "=" suggests the name too, and
        // empty text matches each line.
        if (AsciiLowerCase(line).find(typed) != std::string::npos)
            lookup.suggestions.push_back(StrBefore("=", line));
    }
    lookup.code = GetCityCode(city, *source);
    return lookup;
}

} // namespace almanest
