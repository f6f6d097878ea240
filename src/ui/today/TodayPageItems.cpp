// What the today page lists, worked out without widgets.
#include "ui/today/TodayPageItems.h"

#include "foundation/calendar/CalendarDayLine.h"
#include "foundation/calendar/LunarCalendar.h"
#include "foundation/settings/IniFile.h"
#include "foundation/text/StringRoutines.h"
#include "weather/WeatherIconFile.h"
#include "weather/WeatherInfo.h"
#include "weather/WeatherPhrases.h"
#include "weather/WeatherType.h"
#include "weather/WindText.h"

#include <optional>

namespace almanest {

namespace {

// Builds the texts and icon paths of the today page from data the caller hands in: reminder lists,
// holiday lines and a forecast cache. Nothing is kept between calls, and the date or time comes in
// as a parameter, so the same input gives the same result. Holidays pass from TodayHolidayTexts
// through AddHolidayTexts to HolidayText, which judges one line at a time. The forecast goes from
// ReadTodayWeather to WeatherDay, which joins the label of DayLabel with values cleaned by
// CacheText.
constexpr int kDefaultWeatherDays = 3;
constexpr int kDayIconSetFirstHour = 5;
constexpr int kNightIconSetFirstHour = 19;

// The holiday text of a line whose name is `key`; empty when the line is another day's, off, or starts in
// this year or later.
std::string HolidayText(const std::string& line, const std::string& key, int year)
{
    // The whole name before '=' has to equal the key, so key "1.1" does not pick up a line named
    // "1.10" or "11.1". Blanks or padding zeros in the name also prevent a match.
    const auto equals = line.find('=');
    if (equals == std::string::npos || line.compare(0, equals, key) != 0)
        return {};
    if (DayLineValue(line, "Enabled") == "0")
        return {};
    std::string text = DayLineValue(line, "Caption");
    if (const auto startYear = DayLineStartYear(line)) {
        // Start year 2000 gives " --- (24周年)" in 2024; in 2000 itself the count would be 0, so the
        // line is dropped.
        if (*startYear >= year)
            return {};
        text += " --- (" + std::to_string(year - *startYear) + "周年)";
    }
    return text;
}

void AddHolidayTexts(const StringList& lines, const std::string& key, int year,
                     std::vector<std::string>& texts)
{
    for (const auto& line : lines) {
        std::string text = HolidayText(line.Text, key, year);
        // Drops both the empty result of a line that does not apply and a caption made of blanks
        // and tabs.
        if (text.find_first_not_of(" \t") != std::string::npos)
            texts.push_back(std::move(text));
    }
}

std::string DayLabel(TDateTime today, int index)
{
    // Adding whole days carries over month ends: index 2 from 30 January is labelled as 1
    // February.
    const TDateTime date = today + index;
    const std::string weekday = "（" + WeekdayText(date) + "）";
    if (index == 0)
        return "今天" + weekday;
    if (index == 1)
        return "明天" + weekday;
    return FormatDateTime("m月d日", date) + weekday;
}

// A cache value as text; the unknown value reads as blank.
std::string CacheText(const IniFile& ini, const std::string& section, std::string_view key)
{
    std::string value = ini.ReadString(section, key, "");
    // The comparison is on text, so a missing key and the stored unknown value both end up blank.
    return value == std::to_string(DEF_NULLVALUE) ? std::string() : value;
}

TodayWeatherItem WeatherDay(const IniFile& ini, const TodayWeatherSource& source, TDateTime today, int index)
{
    const std::string section = "Day" + std::to_string(index);
    const auto text = [&](std::string_view key) { return CacheText(ini, section, key); };
    const std::string dayText = TranslateWeatherDesc(text("am_Desc"));
    const std::string nightText = TranslateWeatherDesc(text("night_Desc"));
    std::string caption = DayLabel(today, index) + dayText;
    // Compared after translation, so two descriptions that translate to the same phrase show it
    // once; 晴 by day and 多云 by night give "晴转多云".
    if (nightText != dayText)
        caption += "转" + nightText;
    caption += " " + text("low") + "~" + text("hi") + "℃ " +
               FormatWindText(text("am_Wind_Direction"), text("am_Wind_Level"));
    return {caption, GetWeatherIconFile(StrToWeatherType(text("am_wType")), source.IconFolder),
            GetWeatherIconFile(StrToWeatherType(text("night_wType")), source.IconFolder)};
}

} // namespace

std::string WeekdayText(TDateTime date)
{
    static const char* const kNames[] = {"周一", "周二", "周三", "周四", "周五", "周六"};
    const int day = DayOfTheWeek(date);
    // Day 3 takes kNames[2], "周三"; a value outside 1 to 6 never reaches the array.
    return day >= 1 && day <= 6 ? kNames[day - 1] : "周日";
}

std::vector<std::string> TodayReminderCaptions(const TlkDynamicLink& todayList)
{
    std::vector<std::string> captions;
    for (const RScheduleInfo* entry = todayList.First(); entry != nullptr; entry = entry->Next()) {
        // Tested before adding, so exactly 17 entries show without the more item and an 18th
        // brings it.
        if (static_cast<int>(captions.size()) == kMaxTodayReminders) {
            captions.emplace_back(kTodayMoreItem);
            break;
        }
        captions.push_back(entry->Caption);
    }
    return captions;
}

std::vector<std::string> OverdueReminderCaptions(const std::vector<TScheduleInfo>& reminders, TDateTime today)
{
    std::vector<std::string> captions;
    const TDateTime dayStart = DateOf(today);
    for (const TScheduleInfo& info : reminders) {
        if (!info.isOverdueRemind || info.NextAdvanceTrigger >= dayStart)
            continue;
        // Comes after the filter, so skipped reminders do not use up the limit.
        if (static_cast<int>(captions.size()) == kMaxOverdueReminders) {
            captions.emplace_back(kTodayMoreItem);
            break;
        }
        captions.push_back(info.Caption);
    }
    return captions;
}

std::vector<std::string> TodayHolidayTexts(const StringList& solar, const StringList& lunar, TDateTime today)
{
    int year = 0, month = 0, day = 0;
    DecodeDate(today, year, month, day);
    std::vector<std::string> texts;
    AddHolidayTexts(solar, std::to_string(month) + "." + std::to_string(day), year, texts);
    if (const auto lunarDate = SolarToLunar(today)) {
        // The key uses the lunar month and day, but years are still counted with the solar year of
        // `today`.
        const std::string key = std::to_string(lunarDate->month) + "." + std::to_string(lunarDate->day);
        AddHolidayTexts(lunar, key, year, texts);
    }
    return texts;
}

int WeatherIconSetAt(TDateTime now)
{
    int hour = 0, minute = 0, second = 0, msec = 0;
    DecodeTime(now, hour, minute, second, msec);
    return hour >= kDayIconSetFirstHour && hour < kNightIconSetFirstHour ? 0 : 1;
}

TodayWeather ReadTodayWeather(const TodayWeatherSource& source, bool collapsed, TDateTime today)
{
    const IniFile ini{std::filesystem::path(source.CacheFile)};
    int days = ini.ReadInteger("system", "DayNums", kDefaultWeatherDays);
    // Replaces the cached count even when that is 0; otherwise a count of 0 or less gives an empty
    // day list, and kWeatherDays caps a large one.
    if (collapsed || source.OnlyOneDay)
        days = 1;
    TodayWeather weather;
    weather.GroupCaption = (collapsed ? "⊿天气预报 → " : "▽天气预报 → ") + source.CityName;
    for (int index = 0; index < days && index < kWeatherDays; ++index)
        weather.Days.push_back(WeatherDay(ini, source, DateOf(today), index));
    return weather;
}

} // namespace almanest
