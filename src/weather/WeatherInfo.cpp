// The forecast record: resetting it to unknown values and merging what a source knows.
#include "weather/WeatherInfo.h"

#include <algorithm>

namespace almanest {

// Resets forecast records to unknown and lays one record over another, so that gaps in a source
// mostly leave the older values standing. The two halves depend on each other: the merge tells a
// gap from a value by the markers that the Init functions set. A default-constructed record holds
// 0 and wtSunny instead, which most fields take for known values, so a source record needs
// InitWeatherInfo before it is filled and merged. The merge then descends from the record to its
// days and their parts.
TWeatherInfo g_WeatherInfo;

namespace {

bool Known(std::int32_t value)
{
    return value != DEF_NULLVALUE;
}

void MergeKnown(std::int32_t& target, std::int32_t source)
{
    if (Known(source)) {
        target = source;
    }
}

void MergeText(std::string& target, const std::string& source)
{
    if (!source.empty()) {
        target = source;
    }
}

void MergeType(TWeatherType& target, TWeatherType source)
{
    if (source != wtNA) {
        target = source;
    }
}

// A wind counts as given when it says anything; then all three members are taken together.
void MergeWind(TWind& target, const TWind& source)
{
    // Neither 0 nor -9999 in Speed makes a wind given by itself. Once a text does, gaps are copied
    // too: {"N", "", -9999} over {"S", "3", 12} leaves an empty level and an unknown speed.
    if (!source.Direction.empty() || !source.Level.empty() || source.Speed > 0) {
        target = source;
    }
}

void MergeDayPart(TDayPartInfo& target, const TDayPartInfo& source)
{
    MergeType(target.wType, source.wType);
    MergeText(target.Desc, source.Desc);
    MergeWind(target.Wind, source.Wind);
    MergeKnown(target.ppcp, source.ppcp);
    MergeKnown(target.hmid, source.hmid);
}

void MergeDay(TDayInfo& target, const TDayInfo& source)
{
    MergeKnown(target.hi, source.hi);
    MergeKnown(target.low, source.low);
    MergeDayPart(target.am, source.am);
    MergeDayPart(target.pm, source.pm);
    MergeDayPart(target.night, source.night);
}

void MergeToday(TTodayInfo& target, const TTodayInfo& source)
{
    MergeText(target.Lsup, source.Lsup);
    MergeText(target.desc, source.desc);
    // The temperature and the felt temperature belong together.
    if (Known(source.Tmp) && Known(source.flik)) {
        // A source with Tmp 12 but flik -9999 changes neither value, so a new temperature never
        // stands beside an older felt one.
        target.Tmp = source.Tmp;
        target.flik = source.flik;
    }
    MergeType(target.wType, source.wType);
    MergeText(target.bar.Value, source.bar.Value);
    MergeText(target.bar.Desc, source.bar.Desc);
    MergeWind(target.Wind, source.Wind);
    MergeKnown(target.hmid, source.hmid);
    MergeKnown(target.dewp, source.dewp);
    if (source.vis != DEF_NULLFLOAT) {
        target.vis = source.vis;
    }
    // An index of 0 is treated like an unknown one here and does not replace an older, higher
    // index.
    if (source.uv.Value > 0) {
        target.uv.Value = source.uv.Value;
    }
    MergeText(target.uv.Desc, source.uv.Desc);
}

} // namespace

void InitDayPartInfo(TDayPartInfo& part)
{
    part.wType = wtNA;
    part.Desc.clear();
    part.Wind = TWind{"", "", DEF_NULLVALUE};
    part.ppcp = DEF_NULLVALUE;
    part.hmid = DEF_NULLVALUE;
}

void InitDayInfo(TDayInfo& day)
{
    day.hi = DEF_NULLVALUE;
    day.low = DEF_NULLVALUE;
    InitDayPartInfo(day.am);
    InitDayPartInfo(day.pm);
    InitDayPartInfo(day.night);
}

void InitTodayInfo(TTodayInfo& today)
{
    // The assignment empties the texts but leaves the numbers at 0 and the type at wtSunny, so the
    // markers have to be set after it.
    today = TTodayInfo{};
    today.Tmp = DEF_NULLVALUE;
    today.flik = DEF_NULLVALUE;
    today.wType = wtNA;
    today.Wind.Speed = DEF_NULLVALUE;
    today.hmid = DEF_NULLVALUE;
    today.vis = DEF_NULLFLOAT;
    today.uv.Value = DEF_NULLVALUE;
    today.dewp = DEF_NULLVALUE;
}

void InitWeatherInfo(TWeatherInfo& info)
{
    info.LastUpdate = 0;
    InitTodayInfo(info.Today);
    for (TDayInfo& day : info.Days) {
        InitDayInfo(day);
    }
}

void MergeWeatherInfo(TWeatherInfo& target, const TWeatherInfo& source)
{
    if (source.LastUpdate != 0) {
        target.LastUpdate = source.LastUpdate;
    }
    MergeToday(target.Today, source.Today);
    // Keeps the loop inside the Days array: a DayNums of 12 merges ten days, a negative one merges
    // none.
    const int days = std::clamp(source.DayNums, 0, kWeatherDays);
    for (int i = 0; i < days; ++i) {
        MergeDay(target.Days[static_cast<std::size_t>(i)], source.Days[static_cast<std::size_t>(i)]);
    }
    // The larger count is stored without the limit of ten, so code that walks Days by DayNums has
    // to bound it itself.
    target.DayNums = std::max(target.DayNums, source.DayNums);
}

} // namespace almanest
