// Reading and writing the weather settings of the program-wide settings file.
#include "weather/WeatherSettings.h"

#include "foundation/settings/IniKeys.h"

namespace almanest {
namespace {

constexpr char kCityNameKey[] = "NetWeatherCityName";
constexpr char kCityCodeKey[] = "NetWeatherCityCode";
constexpr char kCodeTypeKey[] = "NetWeatherCodeType";
constexpr char kPluginKey[] = "NetWeatherPlugins";
constexpr char kOnlyShowOneDayKey[] = "OnlyShowOneDayNetWeather";
constexpr char kAutoUpdateKey[] = "SysAutoUpdateWeather";

} // namespace

TWeatherSettings ReadWeatherSettings(const std::string& fileName)
{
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
    return text(kCityNameKey, settings.CityName) && text(kCityCodeKey, settings.CityCode) &&
           text(kCodeTypeKey, settings.CodeType) && text(kPluginKey, settings.PluginName) &&
           flag(kOnlyShowOneDayKey, settings.OnlyShowOneDay) && flag(kAutoUpdateKey, settings.AutoUpdate);
}

TCityInfo CityInfoOf(const TWeatherSettings& settings)
{
    return {settings.CityName, settings.CityCode, settings.CodeType, settings.PluginName};
}

} // namespace almanest
