// The forecast record that every weather source fills: the current weather, ten forecast days of three parts
// each, the city, and the values that stand for "the source did not say".
#pragma once

#include "foundation/calendar/DateTime.h"
#include "weather/WeatherType.h"

#include <array>
#include <cstdint>
#include <string>

namespace almanest {

// The unknown integer (also a script constant) and the unknown floating-point value.
inline constexpr std::int32_t DEF_NULLVALUE = -9999;
inline constexpr double DEF_NULLFLOAT = -9999.0;
// The number of forecast days a record holds.
inline constexpr int kWeatherDays = 10;

struct TWind {
    std::string Direction; // as the source gives it
    std::string Level;     // the wind force text
    std::int32_t Speed = 0;

    bool operator==(const TWind&) const = default;
};

struct TBarometer {
    std::string Value;
    std::string Desc;

    bool operator==(const TBarometer&) const = default;
};

struct TUltraviolet {
    std::int32_t Value = 0; // the index
    std::string Desc;

    bool operator==(const TUltraviolet&) const = default;
};

// Morning, afternoon or night of a forecast day.
struct TDayPartInfo {
    TWeatherType wType = wtSunny;
    std::string Desc; // the condition text as the source gives it
    TWind Wind;
    std::int32_t ppcp = 0; // chance of precipitation
    std::int32_t hmid = 0; // humidity

    bool operator==(const TDayPartInfo&) const = default;
};

struct TDayInfo {
    std::int32_t hi = 0; // highest temperature, degrees Celsius
    std::int32_t low = 0;
    TDayPartInfo am;
    TDayPartInfo pm;
    TDayPartInfo night;

    bool operator==(const TDayInfo&) const = default;
};

// The current conditions.
struct TTodayInfo {
    std::string Lsup; // the time of the observation as the source gives it
    std::int32_t Tmp = 0;
    std::int32_t flik = 0; // felt temperature
    std::string desc;
    TWeatherType wType = wtSunny;
    TBarometer bar;
    TWind Wind;
    std::int32_t hmid = 0;
    double vis = 0; // visibility
    TUltraviolet uv;
    std::int32_t dewp = 0; // dew point

    bool operator==(const TTodayInfo&) const = default;
};

struct TCityInfo {
    std::string CityName;
    std::string CityCode;
    std::string CodeType;   // the kind of city code the plug-in expects
    std::string PluginName; // the plug-in script

    bool operator==(const TCityInfo&) const = default;
};

// One forecast. After loading, Days[0] is today.
struct TWeatherInfo {
    TCityInfo City;
    TDateTime LastUpdate = 0; // when the forecast was written
    TTodayInfo Today;
    std::array<TDayInfo, kWeatherDays> Days{};
    std::int32_t DayNums = 0; // the number of days the source gave

    bool operator==(const TWeatherInfo&) const = default;
};

// The program's forecast: zero-filled at start, its City from the settings, its forecast merged in after
// every successful source run. Main thread only.
extern TWeatherInfo g_WeatherInfo;

// Set every value to unknown.
void InitDayPartInfo(TDayPartInfo& part);
void InitDayInfo(TDayInfo& day);
void InitTodayInfo(TTodayInfo& today);
// LastUpdate 0, Today and all days unknown; City and DayNums are kept.
void InitWeatherInfo(TWeatherInfo& info);

// Copies the values that `source` knows over `target`, field by field; City is not touched and DayNums
// only grows. At most the record's ten days are merged.
void MergeWeatherInfo(TWeatherInfo& target, const TWeatherInfo& source);

} // namespace almanest
