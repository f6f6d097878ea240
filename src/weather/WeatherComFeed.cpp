// Reading the XML weather feed into the forecast cache.
#include "weather/WeatherComFeed.h"

#include "foundation/calendar/DateTime.h"
#include "foundation/net/HttpFetch.h"
#include "foundation/settings/AppPaths.h"
#include "foundation/text/StringRoutines.h"
#include "weather/WeatherType.h"
#include "weather/WindText.h"

#include <array>
#include <exception>
#include <fmt/format.h>
#include <mutex>
#include <pugixml.hpp>
#include <random>

namespace almanest {
namespace {

// Turns the answer of an XML weather feed into keys of a forecast cache file. GetWeatherComPlugins
// takes the target file and the city code from the option text, fetches the answer and passes it
// to WeatherComXmlToIni. That parses it and lets TodayToIni and DaysToIni gather keys in one
// TWeatherCacheWrites, which is stored only after both have run. Missing elements travel through
// the helpers as null nodes that read as empty text. The feed host is the one state shared between
// threads, guarded by a mutex.
constexpr int kFeedDays = 10;
// Stands for a number that is absent or unreadable. It lies outside the day and icon ranges, so
// their range checks reject it without a separate test.
constexpr int kUnknownNumber = -1;
constexpr char kTodaySection[] = "Today";

// The condition code of each feed icon number 0..47.
constexpr std::array<int, 48> kIconCodes{
    11, 10, 10, 11, 11, 19, 18, 16, 15, 6,  17, 7,  8, 20, 21, 22, 23, 11, 18, 25, 26, 27, 28, 29,
    29, 30, 5,  34, 3,  33, 2,  31, 0,  31, 1,  11, 4, 13, 13, 8,  8,  23, 23, 24, 2,  35, 37, 36,
};

std::mutex g_FeedHostMutex;
// Configuration: the feed service's host. The placeholder default reaches no service until it is set.
std::string g_WeatherFeedHost = "http://weather-feed.invalid";

bool SameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && AsciiLowerCase(a) == AsciiLowerCase(b);
}

// The first child element of that name; the feed's names are compared without regard to letter case.
pugi::xml_node Child(const pugi::xml_node& node, std::string_view name)
{
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() == pugi::node_element && SameName(child.name(), name)) {
            return child;
        }
    }
    // A null node has no children, so calling Child on this result gives a null node again and
    // look-ups can be chained without checks.
    return {};
}

std::string ChildText(const pugi::xml_node& node, std::string_view name)
{
    return Child(node, name).text().get();
}

int ChildNumber(const pugi::xml_node& node, std::string_view name)
{
    return StrToIntSafe(ChildText(node, name), kUnknownNumber);
}

bool IsNotAvailable(std::string_view text)
{
    return AsciiLowerCase(text) == "n/a";
}

int RandomRequestNumber()
{
    // One generator per thread, seeded on first use, so fetches on several threads share no
    // generator state and need no lock.
    thread_local std::mt19937 generator{std::random_device{}()};
    return std::uniform_int_distribution<int>(0, 9999)(generator);
}

// A temperature: its integer, or the empty text when the feed says "N/A".
void WriteTemperature(TWeatherCacheWrites& writes, const pugi::xml_node& cc, std::string_view name)
{
    const std::string text = ChildText(cc, name);
    // Three cases: "21" is stored as "21", "N/A" as an empty text, and an absent element as "-1",
    // because its empty text is not "N/A".
    writes.Text(kTodaySection, name,
                text == "N/A" ? std::string() : std::to_string(StrToIntSafe(text, kUnknownNumber)));
}

void WriteTodayWind(TWeatherCacheWrites& writes, const pugi::xml_node& wind)
{
    const int speed = ChildNumber(wind, "s");
    writes.Number(kTodaySection, "Wind_Speed", speed);
    // The speed above is stored even when it is -1; the level is left out unless it is above 0.
    if (const int level = MilePerHourToWindLevel(speed); level > 0) {
        writes.Number(kTodaySection, "Wind_Level", level);
    }
    if (const std::string direction = ChildText(wind, "t"); !IsNotAvailable(direction)) {
        writes.Text(kTodaySection, "Wind_Direction", direction);
    }
}

// The current conditions. A visibility that is no number ends the section there: the keys found before it
// are kept and the rest is left out.
void TodayToIni(const pugi::xml_node& cc, TWeatherCacheWrites& writes)
{
    writes.Text(kTodaySection, "lsup", ChildText(cc, "lsup"));
    WriteTemperature(writes, cc, "Tmp");
    WriteTemperature(writes, cc, "Flik");
    // A key that is skipped here keeps the value the cache file already has, since Store only sets
    // the keys it was given.
    if (const std::string desc = ChildText(cc, "t"); !IsNotAvailable(desc)) {
        writes.Text(kTodaySection, "Desc", desc);
    }
    writes.Text(kTodaySection, "wType", WeatherComIconToName(ChildText(cc, "Icon")));
    if (const pugi::xml_node bar = Child(cc, "bar")) {
        writes.Text(kTodaySection, "bar_Value", ChildText(bar, "r"));
        writes.Text(kTodaySection, "bar_Desc", ChildText(bar, "d"));
    }
    if (const pugi::xml_node wind = Child(cc, "wind")) {
        WriteTodayWind(writes, wind);
    }
    writes.Number(kTodaySection, "hmid", ChildNumber(cc, "hmid"));
    const std::optional<double> visibility = TextToFloat(ChildText(cc, "Vis"));
    // Order matters from here on: vis, both uv keys and dewp depend on a readable visibility, so a
    // key that must always be stored belongs above this test.
    if (!visibility) {
        return;
    }
    writes.Text(kTodaySection, "vis", FloatToText(*visibility));
    if (const pugi::xml_node uv = Child(cc, "uv")) {
        writes.Number(kTodaySection, "uv_value", ChildNumber(uv, "i"));
        writes.Text(kTodaySection, "uv_Desc", ChildText(uv, "t"));
    }
    writes.Number(kTodaySection, "dewp", ChildNumber(cc, "dewp"));
}

// The day part (written under "am_" and "pm_", numbers only when the feed gives them) or the night part
// (written under "night_", numbers always, -1 when absent).
void PartToIni(const pugi::xml_node& part, bool night, const std::string& section,
               TWeatherCacheWrites& writes)
{
    // The cache splits the day into two halves but the feed gives one day part, so each value is
    // written twice, as in "am_wType" and "pm_wType".
    const std::vector<std::string> prefixes =
        night ? std::vector<std::string>{"night_"} : std::vector<std::string>{"am_", "pm_"};
    const auto write = [&](std::string_view key, const std::string& value) {
        for (const std::string& prefix : prefixes) {
            writes.Text(section, prefix + std::string(key), value);
        }
    };
    write("wType", WeatherComIconToName(ChildText(part, "icon")));
    if (const std::string desc = ChildText(part, "t"); !IsNotAvailable(desc)) {
        write("desc", desc);
    }
    const pugi::xml_node wind = Child(part, "wind");
    // Without a "wind" element the node is null and the speed becomes -1, which the night part
    // stores and the day part leaves out.
    const int speed = ChildNumber(wind, "s");
    const int level = MilePerHourToWindLevel(speed);
    // A day speed of 0 is left out just like an absent one, while a night speed of 0 is stored.
    if (night || speed > 0) {
        write("Wind_Speed", std::to_string(speed));
    }
    if (const std::string direction = ChildText(wind, "t"); !IsNotAvailable(direction)) {
        // Stored in lower case here, whereas the direction under [Today] keeps the feed's
        // spelling.
        write("Wind_Direction", AsciiLowerCase(direction));
    }
    if (night || level > 0) {
        write("Wind_Level", std::to_string(level));
    }
    for (const char* key : {"ppcp", "hmid"}) {
        // Unlike the wind speed, a day value of 0 is stored here; only a negative number counts as
        // absent.
        if (const int value = ChildNumber(part, key); night || value >= 0) {
            write(key, std::to_string(value));
        }
    }
}

void WeatherComDayToIni(const pugi::xml_node& day, int k, TWeatherCacheWrites& writes)
{
    const std::string section = "Day" + std::to_string(k);
    // Only the exact text "N/A" is skipped. An absent "hi" reads as an empty text and is stored
    // empty, and "low" is stored as it comes.
    if (const std::string hi = ChildText(day, "hi"); hi != "N/A") {
        writes.Text(section, "hi", hi);
    }
    writes.Text(section, "low", ChildText(day, "low"));
    for (const pugi::xml_node& part : day.children()) {
        if (part.type() != pugi::node_element || !SameName(part.name(), "part")) {
            continue;
        }
        // The attribute's name is not looked at, only its value: "d" selects the day part and "n"
        // the night part, in lower case only.
        for (const pugi::xml_attribute& attribute : part.attributes()) {
            const std::string_view value = attribute.value();
            if (value == "d" || value == "n") {
                PartToIni(part, value == "n", section, writes);
            }
        }
    }
}

// Every "day" element of "dayf", under each of its attributes whose value is a day number 0..9.
void DaysToIni(const pugi::xml_node& dayf, TWeatherCacheWrites& writes)
{
    for (const pugi::xml_node& day : dayf.children()) {
        if (day.type() != pugi::node_element || !SameName(day.name(), "day")) {
            continue;
        }
        for (const pugi::xml_attribute& attribute : day.attributes()) {
            // Attribute names are not compared, so a day with the values "0" and "Monday" is
            // stored once, as Day0, because "Monday" reads as -1. A second attribute with a number
            // from 0 to 9 would write the same element to another section too.
            const int k = StrToIntSafe(attribute.value(), kUnknownNumber);
            if (k >= 0 && k < kFeedDays) {
                WeatherComDayToIni(day, k, writes);
            }
        }
    }
}

} // namespace

std::string WeatherFeedHost()
{
    const std::lock_guard lock(g_FeedHostMutex);
    // Returns a copy made under the lock, so the caller's text stays valid when another thread
    // sets a new host.
    return g_WeatherFeedHost;
}

void SetWeatherFeedHost(std::string host)
{
    const std::lock_guard lock(g_FeedHostMutex);
    g_WeatherFeedHost = std::move(host);
}

std::string WeatherComAddress(std::string_view cityCode, int requestNumber)
{
    return WeatherFeedHost() + fmt::format("/weather/local/{}?cc=*&dayf=10&par={}&prod=xoap&key={}&unit=m",
                                           cityCode, requestNumber, requestNumber);
}

std::string WeatherComIconToName(std::string_view icon)
{
    const int number = StrToIntSafe(icon, kUnknownNumber);
    // Must come before the table access: -1 and 48 both end here, while "5" passes and picks code
    // 19.
    if (number < 0 || number >= static_cast<int>(kIconCodes.size())) {
        return WeatherTypeToStr(wtNA);
    }
    return WeatherTypeToStr(kIconCodes[static_cast<std::size_t>(number)]);
}

TWeatherReadResult WeatherComXmlToIni(std::string_view xml, const std::string& fileName)
{
    if (IsBlank(xml)) {
        return TWeatherReadResult::Failure("天气数据为空");
    }
    pugi::xml_document document;
    // pugixml parses a copy of its own, so the text needs no terminating null. The encoding is
    // fixed as UTF-8 instead of being detected.
    const pugi::xml_parse_result parsed =
        document.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        return TWeatherReadResult::Failure(
            fmt::format("天气数据不是有效的 XML: {} (位置 {})", parsed.description(), parsed.offset));
    }
    const pugi::xml_node root = document.document_element();
    const pugi::xml_node cc = Child(root, "cc");
    const pugi::xml_node dayf = Child(root, "dayf");
    // One of the two is enough. The section of the missing one then keeps what the cache file
    // already holds.
    if (!cc && !dayf) {
        return TWeatherReadResult::Failure("天气数据中既没有当前天气 (cc) 也没有预报 (dayf)");
    }
    TWeatherCacheWrites writes;
    // DayNums is 10 however many day elements the answer has. The time is taken now, but it
    // reaches the file only if Store below succeeds.
    writes.Stamp(kFeedDays);
    if (cc) {
        TodayToIni(cc, writes);
    }
    if (dayf) {
        DaysToIni(dayf, writes);
    }
    if (!writes.Store(fileName)) {
        return TWeatherReadResult::Failure("无法写入天气缓存文件: " + fileName);
    }
    return TWeatherReadResult::Success();
}

TWeatherReadResult GetWeatherComPlugins(const std::string& aParams)
{
    TWeatherReadResult result;
    try {
        std::string error;
        // The target is settled before the fetch, so options without an acceptable cache file
        // cause no request.
        const std::optional<std::string> fileName = CacheFileFromOptions(aParams, error);
        if (!fileName) {
            result = TWeatherReadResult::Failure(error);
        } else {
            const std::string address =
                WeatherComAddress(GetStrValue(aParams, "CityCode", ";"), RandomRequestNumber());
            const std::string answer = GetIDHTTPStrNoThread(address, aParams);
            result = answer.empty() ? TWeatherReadResult::Failure("没有收到天气数据: " + address)
                                    : WeatherComXmlToIni(answer, *fileName);
        }
    } catch (const std::exception& e) {
        // Exceptions from the options, the fetch or the parsing become a failed result, so a
        // caller handles them like any other failure.
        result = TWeatherReadResult::Failure(e.what());
    }
    // Failures from every branch above meet here, returned or caught, so each is logged in one
    // place.
    if (!result.Ok) {
        WriteLog("天气数据读取失败: " + result.Error, llWarning);
    }
    return result;
}

} // namespace almanest
