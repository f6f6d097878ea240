// The Chinese calendar date of any day by the astronomical rules (Reingold and Dershowitz, "Calendrical
// Calculations"): China time, the days of new moons and major solar terms, leap months.
#pragma once

#include "foundation/calendar/DateTime.h"

#include <optional>

namespace almanest {

// An astronomical Chinese date.
struct TAstroLunarDate {
    int cycle = 0;     // number of the sixty-year cycle
    int year = 0;      // year in the cycle, 1..60
    int epochYear = 0; // years since the calendar's epoch (2637 BC)
    int month = 0;     // 1..12
    bool isLeapMonth = false;
    bool isLeapYear = false; // the lunar year has thirteen months
    int day = 0;             // 1..30
    bool operator==(const TAstroLunarDate&) const = default;

    // The Gregorian year in which this lunar year begins.
    int LunarYear() const { return epochYear - 2637; }
};

// China time of a universal moment: plus 8 hours from 1929 on, before that plus the mean solar time of
// longitude 116°25' E (7 h 45 min 40 s). UniversalFromChinaTime is its inverse.
TDateTime ChinaTime(TDateTime universal);
TDateTime UniversalFromChinaTime(TDateTime china);

// China time of a moment in dynamical time, as the astronomical routines give them: ΔT is taken off first.
// DynamicalFromChinaTime is its inverse.
TDateTime ChinaTimeOfDynamical(TDateTime dynamical);
TDateTime DynamicalFromChinaTime(TDateTime china);

// China day numbers (whole days in China time) of new moons and major solar terms (multiples of 30°).
// Nothing when a bounded search finds none.
std::optional<int> NewMoonBefore(int chinaDay);    // last new moon at or before the start of the day
std::optional<int> NewMoonOnOrAfter(int chinaDay); // first new moon at or after the start of the day
std::optional<int> MajorTermOnOrAfter(int chinaDay);
std::optional<int> MajorTermBefore(int chinaDay);

// The Chinese date of the day of a date-time value; nothing when a search fails or the day lies too close to
// the ends of the date range (years 1 and 9999). The months from one winter solstice to the next (their first
// days, numbers and the leap month) are computed at the first request for a day among them and kept for the
// whole process; safe to call from several threads.
std::optional<TAstroLunarDate> AstroChineseDate(TDateTime value);

// Forgets every remembered year of months (for measurements of the first computation).
void ClearSolsticeYearCache();

} // namespace almanest
