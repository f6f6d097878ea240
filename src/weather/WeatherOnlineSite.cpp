// Reading the pages of the HTML weather site into the forecast cache.
#include "weather/WeatherOnlineSite.h"

#include "foundation/net/HttpFetch.h"
#include "foundation/settings/AppPaths.h"
#include "foundation/text/StringRoutines.h"
#include "foundation/text/TextLines.h"
#include "weather/WeatherType.h"

#include <array>
#include <exception>
#include <fmt/format.h>
#include <mutex>
#include <vector>

namespace almanest {
namespace {

// Turns the pages of an HTML weather site into entries of the forecast cache. The region page
// comes first, because its link to the city yields both the forecast address and the session that
// the wind page needs. The pages are scanned line by line without an HTML parser: marker texts
// pick out the cells, and a running cell number alone decides which day and which value a cell
// belongs to. Entries are collected in a TWeatherCacheWrites and stored per page, so a later page
// adds to or replaces what an earlier one stored. The server address is shared by the whole
// program and guarded by a mutex.
constexpr int kSiteDays = 3;
constexpr int kWindCells = 9;
constexpr int kTemperatureCells = 2 * kSiteDays;
constexpr std::array<std::string_view, 3> kParts{"am", "pm", "night"};

std::mutex g_ServerMutex;
// Configuration: the site's root. The placeholder default reaches no site until an option names one.
std::string g_WeatherServer = "http://weather-site.invalid";

struct NamedCode {
    std::string_view name;
    int code;
};

constexpr std::array kSkyCodes{
    NamedCode{"so", 0},  NamedCode{"ms", 1},  NamedCode{"wb", 2},  NamedCode{"bw", 3},  NamedCode{"bd", 5},
    NamedCode{"mo", 31}, NamedCode{"mm", 32}, NamedCode{"mb", 33}, NamedCode{"mw", 34},
};

constexpr std::array kWeatherCodes{
    NamedCode{"r1", 6},   NamedCode{"r2", 7},  NamedCode{"r3", 8},   NamedCode{"s1", 9},
    NamedCode{"s2", 10},  NamedCode{"s3", 11}, NamedCode{"sn1", 20}, NamedCode{"sn2", 21},
    NamedCode{"sn3", 23}, NamedCode{"g1", 12}, NamedCode{"g2", 13},  NamedCode{"g3", 14},
};

// Compares names exactly, including letter case, and returns the first match, so a name should
// occur only once in a table.
template <std::size_t N>
std::optional<int> CodeOf(const std::array<NamedCode, N>& table, std::string_view name)
{
    for (const NamedCode& entry : table) {
        if (entry.name == name) {
            return entry.code;
        }
    }
    return std::nullopt;
}

// The position of a marker in the line without regard to ASCII letter case.
std::size_t FindNoCase(std::string_view line, std::string_view marker)
{
    // Lower-casing ASCII letters does not change the length, so the position found in the copy
    // also fits the original line.
    return AsciiLowerCase(line).find(AsciiLowerCase(marker));
}

std::string DaySection(int day)
{
    return "Day" + std::to_string(day);
}

// Temperature cell 0..5 (the lows of Day0..Day2, then the highs): the 4 characters in front of "&deg;", after
// the first ">" among them.
void TemperatureCell(std::string_view line, int cell, TWeatherCacheWrites& writes)
{
    // A line without "&deg;" stores nothing, yet the caller has already used up its cell number,
    // so the cells after it keep their places.
    const std::size_t degree = FindNoCase(line, "&deg;");
    if (degree == std::string_view::npos || cell >= kTemperatureCells) {
        return;
    }
    const std::size_t start = degree >= 4 ? degree - 4 : 0;
    // For a line with ">12&deg;" after a quote, the four characters are "\">12" and cutting
    // through the ">" leaves "12". A value like "-12" fills the window together with its ">".
    std::string_view text = line.substr(start, degree - start);
    if (const std::size_t close = text.find('>'); close != std::string_view::npos) {
        text.remove_prefix(close + 1);
    }
    // Cell 4 gives 4 % 3 = 1 and is not below 3, so it is the "hi" of Day1.
    writes.Text(DaySection(cell % kSiteDays), cell < kSiteDays ? "low" : "hi", text);
}

// Condition cell 0..8 (am, pm and night of Day0..Day2): the icon name in front of ".gif" and the text of its
// title.
void ConditionCell(std::string_view line, int cell, TWeatherCacheWrites& writes)
{
    // A title line that comes among the first six cells arrives here with a negative number and is
    // dropped. The upper bound also keeps the index into kParts valid.
    if (cell < 0 || cell >= static_cast<int>(kParts.size()) * kSiteDays) {
        return;
    }
    const std::size_t gif = FindNoCase(line, ".gif");
    // At most six characters are taken, fewer when ".gif" stands nearer to the start of the line,
    // which keeps the subtraction from wrapping around.
    const std::string_view icon = gif == std::string_view::npos
                                      ? std::string_view()
                                      : line.substr(gif >= 6 ? gif - 6 : 0, std::min<std::size_t>(gif, 6));
    // The search runs on the lower-cased line so that "TITLE=" matches too; the stored text is
    // lower case as a result.
    const std::string title = StrBetween(AsciiLowerCase(line), "title=\"", "\"");
    const std::string section = DaySection(cell % kSiteDays);
    // The cells run through the days first and then the parts: cell 4 is 4 % 3 = 1 and 4 / 3 = 1,
    // the pm of Day1.
    const std::string part(kParts[static_cast<std::size_t>(cell / kSiteDays)]);
    writes.Text(section, part + "_wType", WeatherOnlineIconToName(TrimIconName(icon)));
    writes.Text(section, part + "_desc", title);
}

std::string RegionAddress(std::string_view cityCode)
{
    return fmt::format("{}//cgi-bin/region?PRG=citybild&CONT=cncn&CREG=hkch&LAND=CI&LANG=cn&WMO={}",
                       WeatherServer(), cityCode);
}

std::string WindAddress(std::string_view cityCode, std::string_view session)
{
    return fmt::format("{}//cgi-bin/citywind?WMO={}&LANG=cn&PROVIDER=anwendung&SID={}w", WeatherServer(),
                       cityCode, session);
}

TWeatherReadResult StoreWrites(const TWeatherCacheWrites& writes, const std::string& fileName)
{
    return writes.Store(fileName) ? TWeatherReadResult::Success()
                                  : TWeatherReadResult::Failure("无法写入天气缓存文件: " + fileName);
}

// The run after the options have been read; `result` holds what was reached when an exception ends it.
void ReadSite(const std::string& aParams, const std::string& fileName, TWeatherReadResult& result)
{
    const std::string cityCode = GetStrValue(aParams, "CityCode", ";");
    const std::string regionAddress = RegionAddress(cityCode);
    const std::string region = GetIDHTTPStrNoThread(regionAddress, aParams);
    if (region.empty()) {
        result = TWeatherReadResult::Failure("没有收到天气网站的地区页: " + regionAddress);
        return;
    }
    const std::string cityAddress = WeatherOnlineCityLink(region);
    const std::string session = WeatherOnlineSessionId(cityAddress);
    // Without the link there is neither a forecast address nor a session, so the run ends before
    // anything is stored.
    if (cityAddress.empty() || session.empty()) {
        result = TWeatherReadResult::Failure("天气网站的地区页中没有城市的链接: " + regionAddress);
        return;
    }
    // The region page is read as a forecast page as well. Its result stands if the forecast page
    // below turns out empty or unreadable.
    result = WeatherOnlinePageToIni(region, fileName);
    const std::string forecast = GetIDHTTPStrNoThread(cityAddress + "&PROVIDER=anwendung",
                                                      aParams + ";CustomHeaders=" + regionAddress);
    if (!forecast.empty()) {
        // A readable forecast page decides the result, while a failed one replaces it only if the
        // region page had failed too.
        if (const TWeatherReadResult page = WeatherOnlinePageToIni(forecast, fileName); page.Ok) {
            result = page;
        } else if (!result.Ok) {
            result = page;
        }
    } else if (!result.Ok) {
        result = TWeatherReadResult::Failure("没有收到天气网站的预报页: " + cityAddress);
    }
    const std::string wind = GetIDHTTPStrNoThread(WindAddress(cityCode, session),
                                                  aParams + ";CustomHeaders=Cookie:" + cityAddress);
    // Wind is an extra: a failure, including an empty answer, is only logged and leaves the result
    // alone.
    if (const TWeatherReadResult windResult = WeatherOnlineWindToIni(wind, fileName); !windResult.Ok) {
        WriteLog("天气网站的风力页未能读取: " + windResult.Error, llInfo);
    }
}

} // namespace

std::string WeatherServer()
{
    // The copy is made while the lock is held, so the caller's string is not affected by a later
    // SetWeatherServer.
    const std::lock_guard lock(g_ServerMutex);
    return g_WeatherServer;
}

void SetWeatherServer(std::string root)
{
    const std::lock_guard lock(g_ServerMutex);
    g_WeatherServer = std::move(root);
}

std::string TrimIconName(std::string_view text)
{
    if (!text.empty()) {
        // The last character goes first and the underscores after it: "so___d" becomes "so___" and
        // then "so", while "so_r1d" becomes "so_r1".
        text.remove_suffix(1);
    }
    while (!text.empty() && text.back() == '_') {
        text.remove_suffix(1);
    }
    return std::string(text);
}

std::string WeatherOnlineIconToName(std::string_view icon)
{
    if (IsBlank(icon)) {
        return WeatherTypeToStr(wtNA);
    }
    // The min keeps substr from throwing on a one-character name. For "so_r1" the rest is "_r1",
    // then "r1", which gives code 6; for "so" nothing is left and the sky table gives 0.
    std::string_view weather = icon.substr(std::min<std::size_t>(2, icon.size()));
    while (!weather.empty() && weather.front() == '_') {
        weather.remove_prefix(1);
    }
    if (const std::optional<int> code = CodeOf(kWeatherCodes, weather)) {
        return WeatherTypeToStr(*code);
    }
    return WeatherTypeToStr(CodeOf(kSkyCodes, icon.substr(0, 2)).value_or(wtNA));
}

std::string WeatherOnlineCityLink(std::string_view page)
{
    constexpr std::string_view kLink = "/cgi-bin/citybild?";
    for (const std::string_view line : TextLines(page)) {
        const std::size_t at = line.find(kLink);
        if (at == std::string_view::npos) {
            continue;
        }
        // From the link to the line's second-to-last character, cut before its first double quote.
        std::string_view link = line.substr(at, line.size() - 1 - at);
        // Without a double quote find returns npos, and substr then keeps the whole link.
        link = link.substr(0, link.find('"'));
        return WeatherServer() + std::string(link);
    }
    return {};
}

std::string WeatherOnlineSessionId(std::string_view address)
{
    const std::size_t at = address.find("SID");
    // "SID" and the character after it take four places. An address that ends right behind them
    // passes the check and gives an empty session, which ReadSite treats as missing.
    if (at == std::string_view::npos || at + 4 > address.size()) {
        return {};
    }
    return std::string(address.substr(at + 4));
}

TWeatherReadResult WeatherOnlinePageToIni(std::string_view page, const std::string& fileName)
{
    if (IsBlank(page)) {
        return TWeatherReadResult::Failure("天气网站的页面为空");
    }
    TWeatherCacheWrites writes;
    // The time stamp and day count are only collected at this point. When no cell is found the
    // function returns without Store, so the file does not look updated.
    writes.Stamp(kSiteDays);
    // Every matching line moves the cell number on, whichever kind it is: cells 0..5 are temperatures,
    // cells 6..14 conditions.
    int cell = 0;
    for (const std::string_view line : TextLines(page)) {
        if (FindNoCase(line, "<font color") != std::string_view::npos) {
            // A line with both markers counts once, as a temperature. Handing over the old number
            // and then counting up gives the first cell number 0.
            TemperatureCell(line, cell++, writes);
        } else if (FindNoCase(line, "title=") != std::string_view::npos) {
            ConditionCell(line, cell++ - kTemperatureCells, writes);
        }
    }
    if (cell == 0) {
        return TWeatherReadResult::Failure("天气网站的页面中没有预报");
    }
    return StoreWrites(writes, fileName);
}

TWeatherReadResult WeatherOnlineWindToIni(std::string_view page, const std::string& fileName)
{
    if (IsBlank(page)) {
        return TWeatherReadResult::Failure("天气网站的风力页为空");
    }
    TWeatherCacheWrites writes;
    int cell = 0;
    for (const std::string_view line : TextLines(page)) {
        // Stops after nine cells, which also keeps cell / kSiteDays within the three entries of
        // kParts.
        if (cell == kWindCells) {
            break;
        }
        if (line.find("<td><font face=") == std::string_view::npos) {
            continue;
        }
        const std::string text = StrBetween(line, "<b>", "</b>");
        const std::string section = DaySection(cell % kSiteDays);
        const std::string part(kParts[static_cast<std::size_t>(cell / kSiteDays)]);
        // Cell 7 is 7 % 3 = 1 and 7 / 3 = 2, the night of Day1. No Stamp is made for wind, so
        // LastUpdate and DayNums stay as the forecast page left them.
        writes.Text(section, part + "_Wind_Direction", StrBefore("&nbsp;", text));
        writes.Text(section, part + "_Wind_Level", StrAfter("&nbsp;", text));
        ++cell;
    }
    if (cell == 0) {
        return TWeatherReadResult::Failure("天气网站的风力页中没有风力");
    }
    return StoreWrites(writes, fileName);
}

TWeatherReadResult GetWeatherOnlinePlugins(const std::string& aParams)
{
    TWeatherReadResult result = TWeatherReadResult::Failure("天气网站未能读取");
    try {
        std::string error;
        const std::optional<std::string> fileName = CacheFileFromOptions(aParams, error);
        if (!fileName) {
            result = TWeatherReadResult::Failure(error);
        } else {
            if (const std::string server = GetStrValue(aParams, "WeatherServer", ";"); !server.empty()) {
                // Has to happen before ReadSite, which builds its addresses from this root. It
                // stays in force for later calls without the option.
                SetWeatherServer(server);
            }
            ReadSite(aParams, *fileName, result);
        }
    } catch (const std::exception& e) {
        // ReadSite fills result as it goes, so an exception in a later request does not undo a
        // page that has already been stored.
        if (!result.Ok) {
            result = TWeatherReadResult::Failure(e.what());
        }
    }
    if (!result.Ok) {
        WriteLog("天气网站读取失败: " + result.Error, llWarning);
    }
    return result;
}

} // namespace almanest
