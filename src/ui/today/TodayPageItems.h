// What the today page lists, worked out without widgets: today's and overdue reminder captions, today's
// holidays and the weather days of the forecast cache.
#pragma once

#include "foundation/calendar/DateTime.h"
#include "foundation/reminders/DynamicLink.h"
#include "foundation/reminders/ScheduleInfo.h"
#include "foundation/text/StringList.h"

#include <string>
#include <vector>

namespace almanest {

// The item that ends a section holding more entries than it shows.
inline constexpr char kTodayMoreItem[] = "...";
inline constexpr int kMaxTodayReminders = 17;
inline constexpr int kMaxOverdueReminders = 16;

// "周一" .. "周六" for Monday to Saturday, "周日" otherwise.
std::string WeekdayText(TDateTime date);

// The captions of today's list in list order; after the 17th the more item ends the list.
std::vector<std::string> TodayReminderCaptions(const TlkDynamicLink& todayList);

// The captions of the reminders that wait for a confirmation (isOverdueRemind) and whose next alert lies
// before the start of `today`; after the 16th the more item ends the list.
std::vector<std::string> OverdueReminderCaptions(const std::vector<TScheduleInfo>& reminders,
                                                 TDateTime today);

// Today's enabled solar holidays (key "month.day"), then the lunar ones (key of the lunar month and day).
// A holiday with a StartYear (DayLineStartYear) before this year gets " --- (<years>周年)"; one from this
// year or later is left out.
std::vector<std::string> TodayHolidayTexts(const StringList& solar, const StringList& lunar, TDateTime today);

// 0 (the day pictures) from 05:00 to 18:59, else 1 (the night pictures).
int WeatherIconSetAt(TDateTime now);

struct TodayWeatherItem {
    std::string Caption;
    std::string DayIconFile;   // the morning condition's picture
    std::string NightIconFile; // the night condition's picture
};

struct TodayWeather {
    std::string GroupCaption;
    std::vector<TodayWeatherItem> Days;
};

struct TodayWeatherSource {
    std::string CacheFile;  // the forecast cache "WeatherInfo.ini"; a missing file reads as empty
    std::string IconFolder; // the picture set, ending with "/"
    std::string CityName;
    bool OnlyOneDay = false; // the setting that shows today only
};

// The weather days of the cache: [system] DayNums days (default 3; one when `collapsed` or OnlyOneDay) read
// from the sections "Day0" on and labelled from `today` on. A value of -9999 (unknown) reads as blank.
TodayWeather ReadTodayWeather(const TodayWeatherSource& source, bool collapsed, TDateTime today);

} // namespace almanest
