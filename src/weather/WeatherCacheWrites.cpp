// Collecting and storing the cache keys of a feed reader.
#include "weather/WeatherCacheWrites.h"

#include "foundation/calendar/DateTime.h"
#include "foundation/net/HttpFetch.h"
#include "foundation/settings/IniFile.h"
#include "foundation/text/StringRoutines.h"

namespace almanest {

void TWeatherCacheWrites::Text(std::string_view section, std::string_view key, std::string_view value)
{
    writes_.push_back({std::string(section), std::string(key), std::string(value)});
}

void TWeatherCacheWrites::Number(std::string_view section, std::string_view key, int value)
{
    Text(section, key, std::to_string(value));
}

void TWeatherCacheWrites::Stamp(int dayNums)
{
    Text("system", "LastUpdate", FloatToText(Now()));
    Number("system", "DayNums", dayNums);
}

bool TWeatherCacheWrites::Store(const std::string& fileName) const
{
    IniFile ini{std::filesystem::path(fileName)};
    for (const Write& write : writes_) {
        // A value with a line break cannot be stored; it is left out rather than failing the whole page.
        ini.WriteString(write.section, write.key, write.value);
    }
    return ini.Save();
}

std::optional<std::string> CacheFileFromOptions(std::string_view aParams, std::string& error)
{
    const std::string name = GetStrValue(aParams, "WeatherInfoFile", ";");
    if (IsBlank(name)) {
        error = "选项中没有天气缓存文件 (WeatherInfoFile)";
        return std::nullopt;
    }
    const std::optional<std::filesystem::path> target = WeatherWriteTarget(name);
    if (!target) {
        error = "天气缓存文件不在程序的天气文件夹内: " + name;
        return std::nullopt;
    }
    return target->string();
}

} // namespace almanest
