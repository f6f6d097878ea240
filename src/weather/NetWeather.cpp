// Reading the weather report site's forecast page of a city.
#include "weather/NetWeather.h"

#include "foundation/net/Connectivity.h"
#include "foundation/settings/IniKeys.h"
#include "foundation/text/StringRoutines.h"
#include "foundation/text/TextEncoding.h"
#include "foundation/text/TextLines.h"

#include <array>
#include <exception>
#include <utility>
#include <vector>

namespace almanest {
namespace {

struct IconCondition {
    TWeatherType day;
    TWeatherType night;
    std::string_view text;
};

// The site's icons 0..28.
constexpr std::array<IconCondition, 29> kIconConditions{{
    {0, 31, "Fair"},           {2, 33, "Partly Sunny"},    {5, 34, "Mostly Cloudy"},
    {12, 36, "Thunder"},       {13, 36, "Thundershowers"}, {14, 36, "Thunderstorm"},
    {19, 37, "Sleet"},         {6, 35, "Light Rain"},      {7, 35, "Rain"},
    {8, 35, "Heavy Rain"},     {9, 35, "Showers"},         {10, 35, "Showers"},
    {11, 35, "Heavy Showers"}, {24, 37, "Snow Shower"},    {20, 37, "Light Snow"},
    {21, 37, "Snow"},          {23, 37, "Heavy Snow"},     {22, 37, "Heavy Snow"},
    {26, 38, "Fog"},           {18, 37, "Haze"},           {25, 38, "Haze"},
    {15, 35, "RainIcyLight"},  {16, 35, "RainIcy"},        {17, 35, "RainIcyHeavy"},
    {16, 35, "RainIcy"},       {17, 35, "RainIcyHeavy"},   {20, 37, "Flurries"},
    {21, 37, "Snow"},          {23, 37, "Heavy Snow"},
}};

constexpr char kDegrees[] = "℃";
constexpr char kNoWindDirection[] = "无风向";
// The page shows at most this many days.
constexpr int kPageDays = 8;
// The first days have a wider row layout than the later ones.
constexpr int kWideRowDays = 3;

struct RowLayout {
    std::string_view highStart; // the highest temperature follows this text
    std::size_t iconsAbove; // the morning icon's line lies this far above the day row, the night's below it
    std::size_t windBelow;  // the wind's line lies this far below the day row
};

constexpr RowLayout kWideRow{"-cn\">", 6, 5};
constexpr RowLayout kNarrowRow{"\"wendu\">", 2, 1};

// The number of an icon line: the icon file's name between "../images/" and ".gif" without its first
// character.
std::string IconNumber(std::string_view line)
{
    const std::string name = StrBetween(line, "../images/", ".gif");
    return name.empty() ? name : name.substr(1);
}

TDayPartInfo PartOfIconLine(std::string_view line, bool night)
{
    TDayPartInfo part;
    InitDayPartInfo(part);
    WeatherIconToCondition(IconNumber(line), night, part);
    return part;
}

// The wind text of a wind line; a leading "no direction" is dropped unless it is all there is.
std::string WindText(std::string_view line)
{
    std::string wind = StrBetween(line, "<span class=\"cn\">", "</span></td>");
    if (wind != kNoWindDirection) {
        if (const std::size_t at = wind.find(kNoWindDirection); at != std::string::npos) {
            wind.erase(at, std::string_view(kNoWindDirection).size());
        }
    }
    return wind;
}

void ReadDayRow(const std::vector<std::string_view>& lines, std::size_t row, const RowLayout& layout,
                TDayInfo& day)
{
    const std::string_view line = lines[row];
    day.hi = StrToIntSafe(StrBetween(line, layout.highStart, std::string(kDegrees) + " /"), DEF_NULLVALUE);
    day.low = StrToIntSafe(StrBetween(line, "/ ", kDegrees), DEF_NULLVALUE);
    if (day.hi != DEF_NULLVALUE && day.low != DEF_NULLVALUE && day.low > day.hi) {
        std::swap(day.hi, day.low);
    }
    if (row > layout.iconsAbove) {
        day.am = PartOfIconLine(lines[row - layout.iconsAbove], false);
        day.night = PartOfIconLine(lines[row - layout.iconsAbove + 1], true);
    }
    if (row + layout.windBelow < lines.size()) {
        day.am.Wind.Direction = WindText(lines[row + layout.windBelow]);
    }
    day.pm = day.am;
}

} // namespace

std::string NetWeatherRoot()
{
    std::string root = IniReadString(kNetWeatherRootSection, kNetWeatherRootKey, kDefaultNetWeatherRoot);
    if (IsBlank(root)) {
        root = kDefaultNetWeatherRoot;
    }
    if (root.back() != '/') {
        root += '/';
    }
    return root;
}

void WeatherIconToCondition(std::string_view icon, bool night, TDayPartInfo& part)
{
    const std::int32_t number = StrToIntSafe(icon, -1);
    if (number < 0 || number >= static_cast<std::int32_t>(kIconConditions.size())) {
        part.wType = wtNA;
        return;
    }
    const IconCondition& condition = kIconConditions[static_cast<std::size_t>(number)];
    part.wType = night ? condition.night : condition.day;
    part.Desc = condition.text;
}

TNetWeather::TNetWeather(std::string root, std::chrono::milliseconds timeLimit)
    : Root(std::move(root)), timeLimit_(timeLimit)
{
    InitWeatherInfo(Info);
}

std::string TNetWeather::PageAddress() const
{
    return Root + "detail.php?city=" + PercentEncoded(Utf8ToGb18030(CityName));
}

bool TNetWeather::Get(const std::string& cityId)
{
    if (IsBlank(cityId)) {
        return false;
    }
    CityID = cityId;
    try {
        Page = GetIDHTTPStr(PageAddress(), "", timeLimit_);
        if (IsBlank(Page) || !ParsePage(Page)) {
            return false;
        }
    } catch (const std::exception&) {
        return false;
    }
    Info.DayNums = 7;
    return true;
}

bool TNetWeather::ParsePage(std::string_view page)
{
    const std::vector<std::string_view> lines = TextLines(page);
    int day = 0;
    for (std::size_t row = 0; row < lines.size() && day < kPageDays; ++row) {
        if (lines[row].find(kDegrees) == std::string_view::npos) {
            continue;
        }
        ReadDayRow(lines, row, day < kWideRowDays ? kWideRow : kNarrowRow,
                   Info.Days[static_cast<std::size_t>(day)]);
        ++day;
    }
    // A page without any day row is not the forecast page (an error page, a changed site).
    return day > 0;
}

} // namespace almanest
