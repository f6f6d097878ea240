// Readable test output for lunar date records.
#pragma once

#include "foundation/calendar/AstroChineseCalendar.h"
#include "foundation/calendar/LunarCalendar.h"

#include <ostream>

namespace almanest {

// Lets GoogleTest show lunar dates field by field when an assertion fails; a leap month 2 of 2023,
// day 1, reads "2023/leap 2/1".
inline void PrintTo(const LunarDate& date, std::ostream* os)
{
    *os << date.year << "/" << (date.isLeap ? "leap " : "") << date.month << "/" << date.day;
}

// Leap month and leap year are separate flags, so each adds its own words.
inline void PrintTo(const TAstroLunarDate& date, std::ostream* os)
{
    *os << "cycle " << date.cycle << " year " << date.year << " epoch " << date.epochYear << " month "
        << date.month << (date.isLeapMonth ? " (leap)" : "") << " day " << date.day
        << (date.isLeapYear ? " in a leap year" : "");
}

} // namespace almanest
