// Speed of the lunar calendar: a year of solar-to-lunar conversions, the solar term days of a year and the
// astronomical Chinese date of a day outside the year table.
#include "foundation/calendar/AstroChineseCalendar.h"
#include "foundation/calendar/LunarCalendar.h"
#include "foundation/calendar/SolarTermCache.h"
#include "foundation/calendar/SolarTerms.h"

#include <benchmark/benchmark.h>

namespace almanest {
namespace {

void BM_SolarToLunarEveryDayOfAYear(benchmark::State& state)
{
    const TDateTime first = EncodeDate(2024, 1, 1);
    for (auto _ : state) {
        for (int day = 0; day < 366; ++day) {
            benchmark::DoNotOptimize(SolarToLunar(first + day));
        }
    }
    state.SetItemsProcessed(state.iterations() * 366);
}
BENCHMARK(BM_SolarToLunarEveryDayOfAYear);

void TermDaysOfYear(int year)
{
    for (int i = 0; i < 24; ++i) {
        benchmark::DoNotOptimize(SolarTermDay(year, i));
    }
}

void BM_SolarTermDaysOfAYearFirstCall(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        ClearSolarTermCache();
        state.ResumeTiming();
        TermDaysOfYear(2024);
    }
}
BENCHMARK(BM_SolarTermDaysOfAYearFirstCall)->Unit(benchmark::kMillisecond);

void BM_SolarTermDaysOfAYearCached(benchmark::State& state)
{
    TermDaysOfYear(2024);
    for (auto _ : state) {
        TermDaysOfYear(2024);
    }
}
BENCHMARK(BM_SolarTermDaysOfAYearCached);

// With both caches emptied first: every Sun position and every new moon of the year is computed.
void BM_AstroChineseDateOutsideTheTableFirstCall(benchmark::State& state)
{
    const TDateTime day = EncodeDate(2150, 6, 15);
    for (auto _ : state) {
        state.PauseTiming();
        ClearSolarTermCache();
        ClearSolsticeYearCache();
        state.ResumeTiming();
        benchmark::DoNotOptimize(AstroChineseDate(day));
    }
}
BENCHMARK(BM_AstroChineseDateOutsideTheTableFirstCall)->Unit(benchmark::kMillisecond);

// With the term moments of the years around it remembered: the new moons and months of the year.
void BM_AstroChineseDateOutsideTheTableTermsCached(benchmark::State& state)
{
    const TDateTime day = EncodeDate(2150, 6, 15);
    benchmark::DoNotOptimize(AstroChineseDate(day));
    for (auto _ : state) {
        state.PauseTiming();
        ClearSolsticeYearCache();
        state.ResumeTiming();
        benchmark::DoNotOptimize(AstroChineseDate(day));
    }
}
BENCHMARK(BM_AstroChineseDateOutsideTheTableTermsCached)->Unit(benchmark::kMicrosecond);

// Every day of a year outside the table once its terms and months are remembered: the solstices and the
// month of each day are looked up.
void BM_AstroChineseDateEveryDayOfAYearOutsideTheTable(benchmark::State& state)
{
    const TDateTime first = EncodeDate(2150, 1, 1);
    for (int day = 0; day < 365; ++day) {
        benchmark::DoNotOptimize(AstroChineseDate(first + day));
    }
    for (auto _ : state) {
        for (int day = 0; day < 365; ++day) {
            benchmark::DoNotOptimize(AstroChineseDate(first + day));
        }
    }
    state.SetItemsProcessed(state.iterations() * 365);
}
BENCHMARK(BM_AstroChineseDateEveryDayOfAYearOutsideTheTable);

// The same day asked again through the month-day conversion: the last answer is remembered.
void BM_GetLunarMonthDayOutsideTheTableRepeated(benchmark::State& state)
{
    const TDateTime day = EncodeDate(2150, 6, 15);
    for (auto _ : state) {
        benchmark::DoNotOptimize(GetLunarMonthDay(day));
    }
}
BENCHMARK(BM_GetLunarMonthDayOutsideTheTableRepeated);

} // namespace
} // namespace almanest
