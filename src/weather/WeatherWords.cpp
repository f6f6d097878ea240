// The table of Chinese condition words and the split of a "turning into" text.
#include "weather/WeatherWords.h"

#include <array>

namespace almanest {
namespace {

// Turns Chinese condition words into code names by a linear search of one table whose rows hold a
// day and a night name. DescToWeatherTypeStr cuts a text at the turning word and sends each half
// through WeatherWordsToName, or sends the whole text through it twice. The names must be spelled
// as in the table of condition codes, otherwise they read back as unknown.
struct WordNames {
    std::string_view words;
    std::string_view day;
    std::string_view night;
};

// Rows are compared as whole texts, so 雨 does not catch 小雨 and the order of rows is free, as long
// as no word appears twice; the first row would win. Several words may share a name, as 雨 and 中雨
// do.
constexpr std::array kWordNames{
    WordNames{"晴", "Sunny", "Night_Clear"},
    WordNames{"薄云", "CloudyLightPartly", "Night_CloudyLightPartly"},
    WordNames{"晴间多云", "CloudyLightPartly", "Night_CloudyLightPartly"},
    WordNames{"少云", "CloudyPartly", "Night_CloudyPartly"},
    WordNames{"多云间晴", "CloudyPartly", "Night_CloudyPartly"},
    WordNames{"多云", "CloudyMostly", "Night_CloudyMostly"},
    WordNames{"阴", "Cloudy", "Night_CloudyMostly"},
    WordNames{"小雨", "RainLight", "RainLight"},
    WordNames{"雨", "Rain", "Rain"},
    WordNames{"中雨", "Rain", "Rain"},
    WordNames{"小雨-中雨", "Rain", "Rain"},
    WordNames{"大雨", "RainHeavy", "RainHeavy"},
    WordNames{"小阵雨", "ShowerLight", "Night_Thunderstorms"},
    WordNames{"阵雨", "Shower", "Night_Thunderstorms"},
    WordNames{"大阵雨", "ShowerHeavy", "Night_Thunderstorms"},
    WordNames{"小雷雨", "LighteningLight", "Night_Thunderstorms"},
    WordNames{"雷雨", "Lightening", "Night_Thunderstorms"},
    WordNames{"暴雨", "Lightening", "Night_Thunderstorms"},
    WordNames{"大雨-暴雨", "Lightening", "Night_Thunderstorms"},
    WordNames{"雷暴", "Thunderstorms", "Night_Thunderstorms"},
    WordNames{"大雷雨", "Thunderstorms", "Night_Thunderstorms"},
    WordNames{"暴雨-大暴雨", "Thunderstorms", "Night_Thunderstorms"},
    WordNames{"小冰雨", "RainIcyLight", "Night_Rain"},
    WordNames{"中冰雨", "RainIcy", "Night_Rain"},
    WordNames{"冰雨", "RainIcy", "Night_Rain"},
    WordNames{"大冰雨", "RainIcyHeavy", "Night_Rain"},
    WordNames{"冰雹", "Hail", "Night_Snow"},
    WordNames{"雨加雪", "SnowRainMix", "Night_Snow"},
    WordNames{"小雪", "SnowLight", "Night_Snow"},
    WordNames{"雪", "Snow", "Night_Snow"},
    WordNames{"中雪", "Snow", "Night_Snow"},
    WordNames{"雪花", "Snowflakes", "Night_Snow"},
    WordNames{"大雪", "SnowHeavy", "Night_Snow"},
    WordNames{"风雪", "SnowWindy", "Night_Snow"},
    WordNames{"尘", "Dust", "Night_CloudyMostly"},
    WordNames{"雾", "Fog", "Night_CloudyMostly"},
    WordNames{"薄雾", "Haze", "Night_CloudyMostly"},
    WordNames{"烟", "Smoke", "Night_CloudyMostly"},
    WordNames{"风", "Windy", "Night_Clear"},
    WordNames{"寒冷", "Frigid", "Night_Snow"},
};

constexpr std::string_view kTurningInto = "转";

} // namespace

std::string WeatherWordsToName(std::string_view words, bool night)
{
    for (const WordNames& entry : kWordNames) {
        if (entry.words == words) {
            return std::string(night ? entry.night : entry.day);
        }
    }
    return {};
}

void DescToWeatherTypeStr(std::string_view value, std::string& day, std::string& night)
{
    // The first turning word decides. For 多云转小雨 the day is "CloudyMostly" from 多云 and the night is
    // "RainLight" from 小雨. With two turning words, as in 晴转多云转阴, the night half is 多云转阴, which
    // matches no row and gives an empty night name.
    const std::size_t turn = value.find(kTurningInto);
    if (turn == std::string_view::npos) {
        // `value` must not be a view into `day`, which is overwritten before the night is looked
        // up.
        day = WeatherWordsToName(value, false);
        night = WeatherWordsToName(value, true);
        return;
    }
    day = WeatherWordsToName(value.substr(0, turn), false);
    // The turning word takes several bytes, so its size is skipped rather than one character.
    night = WeatherWordsToName(value.substr(turn + kTurningInto.size()), true);
}

} // namespace almanest
