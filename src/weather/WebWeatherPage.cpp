// Reading the weather service's city page into the forecast cache.
#include "weather/WebWeatherPage.h"

#include "foundation/net/XmlHttpRequest.h"
#include "foundation/text/LibraryError.h"
#include "foundation/text/StringList.h"
#include "foundation/text/StringRoutines.h"

#include <array>
#include <climits>
#include <optional>

namespace almanest {
namespace {

// Reads a city page line by line and turns it into key writes for the forecast cache.
// FetchWebWeather gets the page, ReadWebWeatherPage looks for lines with the icon marker, and
// ReadDay takes each such line as the anchor of one day, finding wind and temperatures at fixed
// distances below it. The writes are collected first and stored only when at least one day was
// found, so a failed read leaves the cache file alone.
struct IconRow {
    const char* day;
    const char* night;
    const char* text;
};

// The position of a row is the icon number of the page, so rows must not be reordered or removed.
// Names and texts may repeat, as different numbers can show the same condition.
constexpr std::array<IconRow, 29> kIconRows = {{
    {"Sunny", "Night_Clear", "Fair"},
    {"CloudyPartly", "Night_CloudyPartly", "Mostly Cloudy"},
    {"Cloudy", "Night_CloudyMostly", "Cloudy"},
    {"LighteningLight", "Night_Thunderstorms", "Thunder"},
    {"Lightening", "Night_Thunderstorms", "Thundershowers"},
    {"Thunderstorms", "Night_Thunderstorms", "Thunderstorm"},
    {"SnowRainMix", "Night_Snow", "Sleet"},
    {"RainLight", "Night_Rain", "Light Rain"},
    {"Rain", "Night_Rain", "Rain"},
    {"RainHeavy", "Night_Rain", "Heavy Rain"},
    {"ShowerLight", "Night_Rain", "Showers"},
    {"Shower", "Night_Rain", "Showers"},
    {"ShowerHeavy", "Night_Rain", "Heavy Showers"},
    {"SnowWindy", "Night_Snow", "Snow Shower"},
    {"SnowLight", "Night_Snow", "Light Snow"},
    {"Snow", "Night_Snow", "Snow"},
    {"SnowHeavy", "Night_Snow", "Heavy Snow"},
    {"Snowflakes", "Night_Snow", "Heavy Snow"},
    {"Fog", "NA", "Fog"},
    {"Hail", "Night_Snow", "Haze"},
    {"Dust", "NA", "Haze"},
    {"RainLight", "Night_Rain", "小雨-中雨"},
    {"Rain", "Night_Rain", "中雨-大雨"},
    {"RainHeavy", "Night_Rain", "大雨-暴雨"},
    {"RainIcy", "Night_Rain", "RainIcy"},
    {"RainIcyHeavy", "Night_Rain", "RainIcyHeavy"},
    {"SnowLight", "Night_Snow", "Flurries"},
    {"Snow", "Night_Snow", "Snow"},
    {"SnowHeavy", "Night_Snow", "Heavy Snow"},
}};

// The marker both identifies a day's line and, followed by "d" or "n", leads to the number of the
// day or night picture.
constexpr char kIconMarker[] = "/m/i/icon_weather/42x30/";
constexpr char kNoWind[] = "无风向";

// The integer a text denotes, when it is one.
std::optional<int> IntegerOf(std::string_view text)
{
    // The text is parsed twice with different fallbacks. A number gives the same result both
    // times, while a text that is none gives INT_MIN and then INT_MAX, so no real value, 0
    // included, has to serve as the error sign.
    const int low = StrToIntSafe(text, INT_MIN);
    return low == StrToIntSafe(text, INT_MAX) ? std::optional<int>(low) : std::nullopt;
}

// The page's lines; a line beyond the end reads as empty.
class PageLines {
public:
    explicit PageLines(std::string_view page)
    {
        // Splitting at "\n" leaves the "\r" of a CRLF page at the end of each line, which is
        // removed here.
        StrToStringList(page, "\n", lines_);
        for (auto& line : lines_) {
            if (!line.Text.empty() && line.Text.back() == '\r')
                line.Text.pop_back();
        }
    }
    std::size_t Count() const { return lines_.Count(); }
    std::string_view operator[](std::size_t index) const
    {
        // ReadDay looks up to four lines below an icon line, which may pass the end of the page;
        // the empty line then simply yields no values.
        return index < lines_.Count() ? std::string_view(lines_.Text(index)) : std::string_view();
    }

private:
    StringList lines_;
};

std::string WindText(std::string text)
{
    // The no-wind text stays when it is the whole wind, and is cut out when other text accompanies
    // it: 无风向微风 becomes 微风.
    return text == kNoWind ? text : DbcsReplaceAll(text, kNoWind, "", true);
}

// One day of the page from its icon line `i`; day 0 has a layout of its own.
void ReadDay(const PageLines& lines, std::size_t i, int n, TWeatherCacheWrites& writes)
{
    const std::string section = "Day" + std::to_string(n);
    const std::string iconPath = std::string(kIconMarker);
    // An icon line with "d1.gif" after the marker gives the number 1, hence "CloudyPartly" and
    // "Mostly Cloudy". The one day picture serves both morning and afternoon.
    const TWebWeatherName day = WebIconToWeatherName(StrBetween(lines[i], iconPath + "d", ".gif"), false);
    const TWebWeatherName night = WebIconToWeatherName(StrBetween(lines[i], iconPath + "n", ".gif"), true);
    writes.Text(section, "am_wType", day.Name);
    writes.Text(section, "pm_wType", day.Name);
    writes.Text(section, "am_desc", day.Desc);
    writes.Text(section, "pm_desc", day.Desc);
    writes.Text(section, "night_wType", night.Name);
    writes.Text(section, "night_desc", night.Desc);

    // Day 0 has its wind three lines below the icon and both temperatures on the second line.
    // Later days have the high on the second line, the low on the third and the wind on the
    // fourth.
    const std::string wind = WindText(n == 0 ? StrBetween(lines[i + 3], "<em>", "</em>")
                                             : StrBetween(lines[i + 4], "\"temp03_dn\">", "</h4>"));
    writes.Text(section, "am_Wind_Direction", wind);
    writes.Text(section, "pm_Wind_Direction", wind);
    // The levels are written as empty texts because storing keeps keys that are not written; a
    // level from an earlier read would otherwise stay beside the new wind.
    writes.Text(section, "am_Wind_Level", "");
    writes.Text(section, "pm_Wind_Level", "");
    writes.Text(section, "night_Wind_Level", "");

    std::optional<int> hi = IntegerOf(n == 0 ? StrBetween(lines[i + 2], "\"no_today\">", "℃/ ")
                                             : StrBetween(lines[i + 2], "高温：", "℃<"));
    std::optional<int> low = IntegerOf(n == 0 ? StrBetween(lines[i + 2], "℃/ ", "℃</em>")
                                              : StrBetween(lines[i + 3], "低温：", "℃<"));
    // Only a complete pair is ordered: a high of 3 with a low of 9 is stored as 9 and 3. A
    // temperature that was not a number is left unwritten instead of becoming 0.
    if (hi && low && *hi < *low)
        std::swap(hi, low);
    if (hi)
        writes.Number(section, "hi", *hi);
    if (low)
        writes.Number(section, "low", *low);
}

} // namespace

TWebWeatherName WebIconToWeatherName(std::string_view icon, bool night)
{
    const std::optional<int> number = IntegerOf(icon);
    // The range test must come before the cast to an index; "29" or an empty text gives "NA".
    if (!number || *number < 0 || *number >= static_cast<int>(kIconRows.size()))
        return {"NA", ""};
    const IconRow& row = kIconRows[static_cast<std::size_t>(*number)];
    return {night ? row.night : row.day, row.text};
}

TWeatherCacheWrites ReadWebWeatherPage(std::string_view page)
{
    const PageLines lines(page);
    TWeatherCacheWrites writes;
    // The day count in the stamp is the fixed constant, not the number of days found below.
    writes.Stamp(kWebWeatherDayNums);
    int n = 0;
    for (std::size_t i = 0; i < lines.Count() && n < kWebWeatherMaxDays; ++i) {
        // The old value of `n` is passed on, so sections run from Day0 to at most Day7.
        if (lines[i].find(kIconMarker) != std::string_view::npos)
            ReadDay(lines, i, n++, writes);
    }
    // `writes` already carries the stamp, so an empty record is returned to let the caller see
    // that no day was found.
    return n == 0 ? TWeatherCacheWrites() : writes;
}

bool FetchWebWeather(const std::string& url, const std::string& fileName)
{
    if (IsBlank(url))
        return false;
    std::string page;
    try {
        // Failure arrives in two ways, as an ElkError or as the error document in place of a page,
        // and both must be checked.
        page = SendURL22(url);
    } catch (const ElkError&) {
        return false;
    }
    if (page == kXmlHttpErrorDocument)
        return false;
    const TWeatherCacheWrites writes = ReadWebWeatherPage(page);
    return !writes.Empty() && writes.Store(fileName);
}

} // namespace almanest
