// The Chinese lunar calendar: conversion between Gregorian and lunar dates, the year table of lunar years
// 1900..2100, and the names of lunar months, days, festivals, zodiac animals and heavenly stems.
//
// One conversion serves the whole program: the year table for 1900-01-31 .. 2100-12-31 and the astronomical
// Chinese date (AstroChineseCalendar.h) outside it. GetLunarMonthDay and SolarToLunar always agree.
// Texts are UTF-8.
#pragma once

#include "foundation/calendar/DateTime.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace almanest {

inline constexpr int kFirstTableLunarYear = 1900;
inline constexpr int kLastTableLunarYear = 2100;

// One word per lunar year 1900..2100 (index year - 1900). Bits 15..4: months 1..12, set = 30 days, clear =
// 29 days. Bits 3..0: the leap month 1..12, 0 or 15 for none. The leap month of year Y has 30 days when the
// low four bits of year Y + 1 are 15, else 29.
extern const std::array<std::uint16_t, 201> LunarYearTable;

// A lunar date: the year is the Gregorian year in which the lunar year begins; isLeap marks a day of a leap
// month, which follows the regular month of the same number.
struct LunarDate {
    int year = 0;
    int month = 0; // 1..12
    int day = 0;   // 1..30
    bool isLeap = false;
    bool operator==(const LunarDate&) const = default;
};

// The month-day number of a lunar date: month * 100 + day, negated in a leap month (正月初一 101, 闰四月初五
// -405). Decode with MonthOfMonthDay / DayOfMonthDay.
inline int ToMonthDay(const LunarDate& date)
{
    const int value = date.month * 100 + date.day;
    return date.isLeap ? -value : value;
}
inline int MonthOfMonthDay(int monthDay)
{
    return (monthDay < 0 ? -monthDay : monthDay) / 100;
}
inline int DayOfMonthDay(int monthDay)
{
    return (monthDay < 0 ? -monthDay : monthDay) % 100;
}

// Table accessors; every one returns 0 for a year outside 1900..2100.
int LunarYearDays(int year);             // 348 + one per 30-day regular month + LeapMonthDays
int LeapMonthDays(int year);             // 0 without a leap month, else 29 or 30
int LunarMonthDays(int year, int month); // a regular month (a month below 2 counts as 1; 0 above 12)
int GetLunarLeapMonth(int year);         // 1..12, or 0 without a leap month

// The lunar date of the day of a date-time value (the time of day is ignored): the year table for
// 1900-01-31 .. 2100-12-31, the astronomical Chinese date elsewhere (its last result is remembered).
// Nothing when the astronomical search finds no answer (days before year 2 or after 9998).
std::optional<LunarDate> SolarToLunar(TDateTime date);

// The month-day number of the day of a date-time value, from SolarToLunar; 0 when there is none.
int GetLunarMonthDay(TDateTime date);

// The Gregorian date (whole day) of a lunar date of the table years 1900..2100; nothing when the month does
// not exist (isLeap for a month that is not that year's leap month) or the day lies beyond its length.
std::optional<TDateTime> LunarToSolar(int year, int month, int day, bool isLeap);

// "正月", "闰四月", "腊月" ... of a date (empty when it has no lunar date).
std::string GetLunarMonthName(TDateTime date);
// "初五", or with festivals the festival of the day: 春节, 元宵节, 端午节, 中秋节, 重阳节 (never in a leap
// month) and 除夕 on the last day before 正月初一.
std::string GetLunarDayName(TDateTime date, bool festivals);
// GetLunarMonthName followed by GetLunarDayName with festivals ("正月春节", "闰四月初八").
std::string GetLunarDateText(TDateTime date);
// Earthly branch and animal ("辰龙") and heavenly stem ("甲") of the lunar year of a date: by the Gregorian
// year, the previous one for dates of January to March still in the 11th or 12th lunar month.
std::string GetZodiacAnimal(TDateTime date);
std::string GetHeavenlyStem(TDateTime date);

// The month calendar's names: "一月" .. "十二月", "闰十一月"; nothing before "月" for a month outside 1..12.
std::string LunarMonthName(int month, bool isLeap);
// "初一" .. "三十"; empty for any other number.
std::string LunarDayName(int day);

} // namespace almanest
