// Reading and writing the weather settings of the program-wide settings file.
#include "weather/WeatherSettings.h"

#include "foundation/settings/IniKeys.h"
#include "weather/WeatherCityCode.h"

namespace almanest {
namespace {

// Maps the six keys of one settings section to TWeatherSettings and back, and completes a record
// whose city is blank. Reading and writing share the key constants below, so a renamed key changes
// both directions at once and orphans the values already stored. WithDefaultCity works on a copy
// and stores nothing; a caller that wants the found city kept has to write the result itself.
constexpr char kCityNameKey[] = "NetWeatherCityName";
constexpr char kCityCodeKey[] = "NetWeatherCityCode";
constexpr char kCodeTypeKey[] = "NetWeatherCodeType";
constexpr char kPluginKey[] = "NetWeatherPlugins";
constexpr char kOnlyShowOneDayKey[] = "OnlyShowOneDayNetWeather";
constexpr char kAutoUpdateKey[] = "SysAutoUpdateWeather";

} // namespace

TWeatherSettings ReadWeatherSettings(const std::string& fileName)
{
    // The fallbacks come from the member initialisers of a fresh record, so a default is changed
    // in the struct and nowhere here.
    const TWeatherSettings defaults;
    const auto text = [&](const char* key, const std::string& defaultValue) {
        return IniReadString(kWeatherSettingsSection, key, defaultValue, fileName);
    };
    const auto flag = [&](const char* key, bool defaultValue) {
        return IniReadBool(kWeatherSettingsSection, key, defaultValue, fileName);
    };
    TWeatherSettings settings;
    settings.CityName = text(kCityNameKey, defaults.CityName);
    settings.CityCode = text(kCityCodeKey, defaults.CityCode);
    settings.CodeType = text(kCodeTypeKey, defaults.CodeType);
    settings.PluginName = text(kPluginKey, defaults.PluginName);
    settings.OnlyShowOneDay = flag(kOnlyShowOneDayKey, defaults.OnlyShowOneDay);
    settings.AutoUpdate = flag(kAutoUpdateKey, defaults.AutoUpdate);
    return settings;
}

bool WriteWeatherSettings(const TWeatherSettings& settings, const std::string& fileName)
{
    const auto text = [&](const char* key, const std::string& value) {
        return IniWriteString(kWeatherSettingsSection, key, value, fileName);
    };
    const auto flag = [&](const char* key, bool value) {
        return IniWriteBool(kWeatherSettingsSection, key, value, fileName);
    };
    // Without a plug-in the stored choice stays.
    const bool plugin = settings.PluginName.empty() || text(kPluginKey, settings.PluginName);
    // The chain stops at the first failed write, leaving the later keys with their old values. The
    // plug-in was already written above; if that failed, the city keys are still written but the
    // two switches are not.
    return text(kCityNameKey, settings.CityName) && text(kCityCodeKey, settings.CityCode) &&
           text(kCodeTypeKey, settings.CodeType) && plugin &&
           flag(kOnlyShowOneDayKey, settings.OnlyShowOneDay) && flag(kAutoUpdateKey, settings.AutoUpdate);
}

TCityInfo CityInfoOf(const TWeatherSettings& settings)
{
    return {settings.CityName, settings.CityCode, settings.CodeType, settings.PluginName};
}

TWeatherSettings WithDefaultCity(TWeatherSettings settings, const std::function<std::string()>& cityByIP)
{
    // The city must be settled before the code, because the code is looked up by city name. With a
    // stored city `cityByIP` is not called, and a stored code is kept without checking that it
    // belongs to the city.
    if (settings.CityName.empty())
        settings.CityName = cityByIP();
    if (settings.CityCode.empty())
        settings.CityCode = GetCityCode(settings.CityName, kCityCodeSourceWeatherOnline);
    return settings;
}

} // namespace almanest
