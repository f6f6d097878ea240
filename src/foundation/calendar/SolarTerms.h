// The 24 solar terms (节气) and the sexagenary (干支) counts of months and days. The day of a term, wherever
// it is shown or used, comes from the astronomical moment in China time; the mean-year formula stays
// available as CalcSolarTermTime.
#pragma once

#include "foundation/calendar/DateTime.h"

#include <optional>
#include <string>

namespace almanest {

// Terms numbered k = 1..24 from 立春 (315°) to 大寒 (300°); the Sun's longitude is 15° × ((k + 20) mod 24).
// The name of term k, empty outside 1..24.
std::string GetSolarTermName(int k);

// The moment of term k in China time. With sameYear the 24 terms of the Gregorian year (小寒 and 大寒 in its
// January); without it 小寒 and 大寒 are those of the following January, so that the terms run from 立春 of
// the year to 大寒. 0 for k outside 1..24 or when the moment cannot be found.
TDateTime GetSolarTermTime(int year, int k, bool sameYear);

// Terms numbered i = 0..23 in the order of the Gregorian year: i = 2m - 2 is the first term of month m
// (小寒, 立春, 惊蛰 ...), i = 2m - 1 the second (大寒, 雨水, 春分 ...).
// The China day number (whole days since 1899-12-30) of term i of the year; nothing for i outside 0..23 or
// when the moment cannot be found. Computed once per term and year.
std::optional<int> SolarTermDay(int year, int i);

// The moment of term i by the mean-year formula: fixed minutes from 1900-01-06 02:05 plus the mean year
// (31556925974.7 ms) per year. Its day is off by one for about one term a year; nothing displays from it.
// 0 for i outside 0..23.
TDateTime CalcSolarTermTime(int year, int i);
// The same formula under the month calendar's name.
TDateTime SolarTermDate(int year, int i);

// The name of the solar term that falls on the day of the date, else empty.
std::string SolarTermName(TDateTime date);

// The sexagenary month and day counts of a date; each count mod 10 indexes the stems, mod 12 the branches.
// The month count changes on the day of the month's first term; 1900-01-01 has day count 10 (甲戌).
struct GanZhiCycle {
    int month = 0, day = 0;
    bool operator==(const GanZhiCycle&) const = default;
};
GanZhiCycle GetGanZhiCycle(TDateTime date);

// Stem of (count mod 10) and branch of (count mod 12): 0 gives "甲子", 59 "癸亥".
std::string GetGanZhiName(int count);

} // namespace almanest
